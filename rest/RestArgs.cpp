#include "rest/RestArgs.h"

#include "platform/system/Errors.h"

#include <cstring>

namespace RestArgs {

namespace {

bool IsAlphanumeric(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
}

// Every UTF-8 byte that is neither alphanumeric nor one of `kept` as "%XX", upper-case hex.
QString PercentEncode(const QString& text, const char* kept)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (IsAlphanumeric(b) || (b != 0 && std::strchr(kept, c) != nullptr)) {
            out += QChar(b);
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0xF]);
        }
    }
    return out;
}

void RejectDotSegment(const QString& text)
{
    // Escaping cannot help here: "%2E" is a dot again once the address is normalised.
    if (text == QLatin1String(".") || text == QLatin1String(".."))
        throw ArgumentException(QStringLiteral("'%1' cannot be sent as a path segment.").arg(text));
}

} // namespace

QString Escape(const QString& text)
{
    return PercentEncode(text, "-._~");
}

QString EscapeSegment(const QString& text)
{
    RejectDotSegment(text);
    return Escape(text);
}

QString PathSegment(const QString& text)
{
    RejectDotSegment(text);
    return PercentEncode(text, "-._~!$&'()*+,;=:@");
}

QString Guid(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

QString Int(qint64 value)
{
    return QString::number(value);
}

QString Format(const QString& pathTemplate, const QStringList& args)
{
    QString out;
    out.reserve(pathTemplate.size() + 32);
    for (qsizetype i = 0; i < pathTemplate.size(); ++i) {
        const QChar c = pathTemplate.at(i);
        if (c == QLatin1Char('{')) {
            if (i + 1 < pathTemplate.size() && pathTemplate.at(i + 1) == QLatin1Char('{')) {
                out += c;
                ++i;
                continue;
            }
            const qsizetype close = pathTemplate.indexOf(QLatin1Char('}'), i);
            bool ok = false;
            const int index = close > i ? pathTemplate.mid(i + 1, close - i - 1).toInt(&ok) : -1;
            if (!ok || index < 0 || index >= args.size())
                throw FormatException(
                    QStringLiteral("Index (zero based) must be greater than or equal to zero and "
                                   "less than the size of the argument list."));
            out += args.at(index);
            i = close;
        } else if (c == QLatin1Char('}')) {
            if (i + 1 < pathTemplate.size() && pathTemplate.at(i + 1) == QLatin1Char('}'))
                ++i;
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

QString WithVersion(const QString& apiVersion, const QString& pathTemplate)
{
    return pathTemplate.startsWith(QLatin1Char('/')) ? apiVersion + pathTemplate : pathTemplate;
}

QByteArray FormEncode(const FormFields& fields)
{
    QStringList pairs;
    pairs.reserve(fields.size());
    for (const auto& [name, value] : fields)
        pairs << Escape(name).replace(QStringLiteral("%20"), QStringLiteral("+")) + QLatin1Char('=') +
                     Escape(value).replace(QStringLiteral("%20"), QStringLiteral("+"));
    return pairs.join(QLatin1Char('&')).toLatin1();
}

} // namespace RestArgs
