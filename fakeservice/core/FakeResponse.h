#pragma once
// The answer a handler (or a scripted fault) gives. An empty reason means the standard
// phrase of the status; a reason given is sent on the status line as it stands.
#include "fakeservice/core/FakeRequest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <chrono>
#include <functional>
#include <optional>

// A body sent from a file as it is written to the wire, so large media never sit in memory.
struct FakeFileBody
{
    QString filePath;
    qint64 offset = 0;
    qint64 length = 0;
    // 0: as fast as the client reads.
    qint64 bytesPerSecond = 0;
    // Negative: the whole length is sent; otherwise the connection closes after this many.
    qint64 dropAfterBytes = -1;
    // Runs after such a drop.
    std::function<void()> afterDrop;
};

struct FakeResponse
{
    int status = 200;
    QByteArray reason;
    FakeHeaders headers;
    QByteArray body;
    QByteArray contentType;
    // When set, the body comes from the file instead of `body`.
    std::optional<FakeFileBody> fileBody;
    // How long the answer is held back once the handler has given it (without the state lock).
    std::chrono::milliseconds delay{0};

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
