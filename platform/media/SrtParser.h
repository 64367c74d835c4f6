#pragma once
// Reads SubRip subtitles: blocks separated by blank lines, each an optional counter line, a
// timing line "HH:MM:SS,mmm --> HH:MM:SS,mmm" ("." accepted before the milliseconds) and
// the cue's text lines. A UTF-8 byte-order mark is skipped; lines may end in CRLF, CR or LF.
// A block without a readable timing line, or ending before it starts, is skipped; the
// others are kept in file order. The text is kept as written: markup in it is not read.
#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>

struct TimedTextCue
{
    std::chrono::milliseconds StartTime{0};
    std::chrono::milliseconds Duration{0};
    QString Text;

    std::chrono::milliseconds EndTime() const { return StartTime + Duration; }
    bool operator==(const TimedTextCue&) const = default;
};

namespace SrtParser {
QList<TimedTextCue> Parse(const QByteArray& content);
}
