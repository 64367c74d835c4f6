/*
 * Turns the bytes of a subtitle file into cues. Parse() evens out the line endings and gathers the
 * lines between blank ones into blocks, and ReadBlock() makes a cue of each or rejects it without
 * affecting the others.
 */
#include "platform/media/SrtParser.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace {
using std::chrono::milliseconds;

const QRegularExpression& TimingLine()
{
    // Groups 1 to 4 are the start and 5 to 8 the end, each as hours, minutes, seconds and
    // fraction. Text after the end time is allowed if a space separates it.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{1,3}):(\d{2}):(\d{2})[,.](\d{1,3})\s*-->\s*(\d{1,3}):(\d{2}):(\d{2})[,.](\d{1,3})(?:\s.*)?$)"));
    return pattern;
}

std::optional<milliseconds> Time(const QRegularExpressionMatch& match, int first)
{
    const int hours = match.captured(first).toInt();
    const int minutes = match.captured(first + 1).toInt();
    const int seconds = match.captured(first + 2).toInt();
    QString fraction = match.captured(first + 3);
    if (minutes > 59 || seconds > 59)
        return std::nullopt;
    // "5" after the separator is half a second, as players read it.
    while (fraction.size() < 3)
        fraction.append(QLatin1Char('0'));
    // For "01:02:03,5" the fraction becomes "500", and the result is 3723 * 1000 + 500 = 3723500
    // ms.
    return milliseconds((static_cast<qint64>(hours) * 3600 + minutes * 60 + seconds) * 1000 + fraction.toInt());
}

std::optional<TimedTextCue> ReadBlock(const QStringList& lines)
{
    int timing = 0;
    // The counter line is optional: the timing is the first or the second line.
    if (!TimingLine().match(lines.at(0)).hasMatch())
        timing = 1;
    if (timing >= lines.size())
        return std::nullopt;
    const QRegularExpressionMatch match = TimingLine().match(lines.at(timing));
    if (!match.hasMatch())
        return std::nullopt;
    const auto start = Time(match, 1);
    const auto end = Time(match, 5);
    // An end equal to the start is accepted and gives a cue of zero duration.
    if (!start || !end || *end < *start)
        return std::nullopt;
    TimedTextCue cue;
    cue.StartTime = *start;
    cue.Duration = *end - *start;
    cue.Text = lines.mid(timing + 1).join(QLatin1Char('\n'));
    return cue;
}
} // namespace

QList<TimedTextCue> SrtParser::Parse(const QByteArray& content)
{
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The pairs go first: replacing a lone CR before them would make two line ends of each CRLF,
    // and the blank line between would cut the blocks apart.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QList<TimedTextCue> cues;
    QStringList block;
    const auto flush = [&] {
        // ReadBlock() reads the first line unchecked, so it must not get an empty block, as
        // several blank lines in a row would give.
        if (!block.isEmpty()) {
            if (auto cue = ReadBlock(block))
                cues.append(*cue);
            block.clear();
        }
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            flush();
        else
            block.append(line);
    }
    // The last block may have no blank line after it.
    flush();
    return cues;
}
