/*
 * Fills in the status, headers and body of an answer. The text and JSON setters all end in
 * SetBody, which replaces the bytes and the content type together, so the last one called decides
 * both. Status and headers are independent of the body and may be set before or after it.
 */
#include "fakeservice/core/FakeResponse.h"

#include <QMap>

void FakeResponse::SetStatus(int code, QByteArray reasonPhrase)
{
    status = code;
    // Calling this without a phrase clears an earlier one, so ReasonPhrase falls back to the
    // standard text for the new code.
    reason = std::move(reasonPhrase);
}

void FakeResponse::SetBody(QByteArray bytes, QByteArray type)
{
    body = std::move(bytes);
    contentType = std::move(type);
    // A file body takes precedence over the bytes, so one left from an earlier step would hide the
    // body just set.
    fileBody.reset();
}

void FakeResponse::SetText(const QString& text)
{
    SetBody(text.toUtf8(), TEXT_TYPE);
}

void FakeResponse::SetJson(const QJsonObject& object)
{
    SetBody(QJsonDocument(object).toJson(QJsonDocument::Compact), JSON_TYPE);
}

void FakeResponse::SetJson(const QJsonArray& array)
{
    SetBody(QJsonDocument(array).toJson(QJsonDocument::Compact), JSON_TYPE);
}

void FakeResponse::SetJson(const QJsonValue& value)
{
    if (value.isObject()) {
        SetJson(value.toObject());
    } else if (value.isArray()) {
        SetJson(value.toArray());
    } else if (value.isNull() || value.isUndefined()) {
        // An undefined value, such as a lookup of a missing key gives, is sent as the literal null
        // rather than as an empty body.
        SetJsonNull();
    } else {
        // A document holds only objects and arrays: write the value inside one and unwrap it.
        QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Drops the enclosing brackets: the number 5 is written as "[5]", size 3, and mid(1, 1)
        // leaves "5". This relies on the compact form, which adds no blanks or line ends.
        SetBody(text.mid(1, text.size() - 2), JSON_TYPE);
    }
}

void FakeResponse::SetJsonNull()
{
    SetBody("null", JSON_TYPE);
}

void FakeResponse::SetHeader(const QByteArray& name, const QByteArray& value)
{
    // An existing header keeps its position and the spelling of its name; only the value changes.
    // To send one name several times, append to the headers list directly; Header then returns the
    // first.
    for (auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray FakeResponse::Header(QByteArrayView name) const
{
    for (const auto& header : headers) {
        if (name.compare(header.first, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

QByteArray FakeResponse::ReasonPhrase() const
{
    return reason.isEmpty() ? StandardReasonPhrase(status) : reason;
}

QByteArray FakeResponse::StandardReasonPhrase(int code)
{
    // Built once on first use and only read afterwards, so threads can share it.
    static const QMap<int, QByteArray> PHRASES = {
        {100, "Continue"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {206, "Partial Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {413, "Content Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {422, "Unprocessable Content"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    // A code not in the table, such as 418, gives an empty phrase.
    return PHRASES.value(code);
}
