#pragma once
// The answer a handler (or a scripted fault) gives. An empty reason means the standard
// phrase of the status; a reason given is sent on the status line as it stands.
#include "fakeservice/core/FakeRequest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

struct FakeResponse
{
    int status = 200;
    QByteArray reason;
    FakeHeaders headers;
    QByteArray body;
    QByteArray contentType;

    void SetStatus(int code, QByteArray reasonPhrase = {});
    void SetBody(QByteArray bytes, QByteArray type);
    void SetText(const QString& text);
    void SetJson(const QJsonObject& object);
    void SetJson(const QJsonArray& array);
    // Any JSON value, the bare literal null included.
    void SetJson(const QJsonValue& value);
    void SetJsonNull();
    // Replaces a header of the same name (ignoring case).
    void SetHeader(const QByteArray& name, const QByteArray& value);
    QByteArray Header(QByteArrayView name) const;

    // The reason that goes on the status line: the one given or the standard one.
    QByteArray ReasonPhrase() const;
    static QByteArray StandardReasonPhrase(int code);

    static inline const QByteArray JSON_TYPE = "application/json; charset=utf-8";
    static inline const QByteArray TEXT_TYPE = "text/plain; charset=utf-8";
};
