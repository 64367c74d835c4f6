/*
 * Holds one answer while a handler fills it: status, reason, headers, body and content type. The
 * text and JSON setters all end in SetBody, so the last one called decides both the bytes and
 * their type. Headers are matched by name in any case, and the reason phrase is worked out only
 * when it is read.
 */
#include "fakeservice/FakeResponse.h"

void FakeResponse::SetStatus(int code, QByteArray reasonPhrase)
{
    // An empty reason is kept as it is; ReasonPhrase then supplies the standard one for the code.
    status = code;
    reason = std::move(reasonPhrase);
}

void FakeResponse::SetBody(QByteArray bytes, QByteArray type)
{
    body = std::move(bytes);
    contentType = std::move(type);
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
    // Objects and arrays go to their own overloads; an undefined value, which JSON cannot express,
    // is written as null.
    if (value.isObject()) {
        SetJson(value.toObject());
    } else if (value.isArray()) {
        SetJson(value.toArray());
    } else if (value.isNull() || value.isUndefined()) {
        SetJsonNull();
    } else {
        // A document holds only objects and arrays: write the value inside one and unwrap it.
        QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Cuts off the brackets of the one-element array: 5 is written as "[5]", three characters,
        // and mid(1, 1) leaves "5".
        SetBody(text.mid(1, text.size() - 2), JSON_TYPE);
    }
}

void FakeResponse::SetJsonNull()
{
    SetBody("null", JSON_TYPE);
}

void FakeResponse::SetHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : headers) {
        // Setting a name again replaces the value in place, so setting "allow" after "Allow" keeps
        // one entry, spelt the first way.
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
    switch (code) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 422: return "Unprocessable Content";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // An unlisted code gets an empty phrase, which ReasonPhrase passes on as it is.
    default: return {};
    }
}
