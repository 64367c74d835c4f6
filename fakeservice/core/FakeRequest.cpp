/*
 * Answers questions about a request from its stored wire bytes, working them out anew on each call
 * and caching nothing. Query and form reading share one path: SplitPairs cuts the raw bytes at "&"
 * and "=", and only then does Decode run on each piece, so an escaped "&" or "=" inside a value
 * cannot split it. Lookups of a single header, query or form value take the first match in wire
 * order. For query, form and route values, null means absent and empty means present without
 * content.
 */
#include "fakeservice/core/FakeRequest.h"

QString FakeRequest::Path() const
{
    return Decode(rawPath, false);
}

bool FakeRequest::HasHeader(QByteArrayView name) const
{
    for (const auto& header : headers) {
        if (name.compare(header.first, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray FakeRequest::Header(QByteArrayView name) const
{
    for (const auto& header : headers) {
        if (name.compare(header.first, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

QList<QByteArray> FakeRequest::HeaderValues(QByteArrayView name) const
{
    QList<QByteArray> values;
    for (const auto& header : headers) {
        if (name.compare(header.first, Qt::CaseInsensitive) == 0)
            values.append(header.second);
    }
    return values;
}

QList<QPair<QByteArray, QByteArray>> FakeRequest::RawQueryItems() const
{
    return SplitPairs(rawQuery);
}

bool FakeRequest::HasQueryItem(QByteArrayView name) const
{
    for (const auto& item : RawQueryItems()) {
        // Accepts the name in raw or decoded form, while RawQueryValue compares raw names only.
        // For "a%20b=1", asking for "a b" is true here, yet RawQueryValue("a b") is null and
        // QueryValue("a b") gives "1".
        if (name == item.first || name == Decode(item.first, true).toUtf8())
            return true;
    }
    return false;
}

QByteArray FakeRequest::RawQueryValue(QByteArrayView name) const
{
    for (const auto& item : RawQueryItems()) {
        // A pair without "=" has a null value from SplitPairs; it becomes empty here because null
        // is the answer for an absent name.
        if (name == item.first)
            return item.second.isNull() ? QByteArray("") : item.second;
    }
    return {};
}

QString FakeRequest::QueryValue(const QString& name) const
{
    for (const auto& item : RawQueryItems()) {
        if (Decode(item.first, true) == name) {
            const QString value = Decode(item.second, true);
            return value.isNull() ? QString(QLatin1String("")) : value;
        }
    }
    return {};
}

QByteArray FakeRequest::RawParam(const QString& name) const
{
    return rawParams.value(name);
}

QString FakeRequest::Param(const QString& name) const
{
    const auto it = rawParams.constFind(name);
    if (it == rawParams.constEnd())
        return {};
    // A "{name*}" placeholder may match nothing, so an empty value must stay distinct from an
    // unknown name.
    const QString value = Decode(*it, false);
    return value.isNull() ? QString(QLatin1String("")) : value;
}

QList<QPair<QString, QString>> FakeRequest::FormFields() const
{
    QList<QPair<QString, QString>> fields;
    // The content type is not looked at. "a=1+2&b" gives ("a", "1 2") and ("b", null); FormField
    // turns that null into an empty string.
    for (const auto& pair : SplitPairs(body))
        fields.append({Decode(pair.first, true), Decode(pair.second, true)});
    return fields;
}

QString FakeRequest::FormField(const QString& name) const
{
    for (const auto& field : FormFields()) {
        if (field.first == name)
            return field.second.isNull() ? QString(QLatin1String("")) : field.second;
    }
    return {};
}

QJsonDocument FakeRequest::Json(QJsonParseError* error) const
{
    // An empty or malformed body gives a null document; only the error argument tells why.
    return QJsonDocument::fromJson(body, error);
}

QString FakeRequest::Decode(const QByteArray& raw, bool plusIsSpace)
{
    // Keeps null and empty apart, which the accessors above rely on.
    if (raw.isEmpty())
        return raw.isNull() ? QString() : QString(QLatin1String(""));
    QByteArray text = raw;
    // A literal plus arrives as "%2B", so turning "+" into a space first is safe.
    if (plusIsSpace)
        text.replace('+', ' ');
    // Escapes are resolved to bytes before UTF-8 is read, since one character may span several:
    // "%C3%A9" is two bytes but one letter.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QList<QPair<QByteArray, QByteArray>> FakeRequest::SplitPairs(const QByteArray& raw)
{
    QList<QPair<QByteArray, QByteArray>> pairs;
    if (raw.isEmpty())
        return pairs;
    for (const QByteArray& piece : raw.split('&')) {
        // Stray separators give no pair: "a=1&&b=2&" yields two.
        if (piece.isEmpty())
            continue;
        // Only the first "=" divides, so "a=b=c" gives "a" and "b=c".
        const qsizetype equals = piece.indexOf('=');
        if (equals < 0)
            pairs.append({piece, QByteArray()});
        else
            pairs.append({piece.left(equals), piece.mid(equals + 1)});
    }
    return pairs;
}
