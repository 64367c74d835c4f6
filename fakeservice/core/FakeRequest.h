#pragma once
// One request as the service received it. The raw forms (target, path, query, header block)
// are the bytes of the wire, before any decoding, so tests can assert exact escaping; the
// decoded accessors are for handlers. The same record is what the request log keeps.
#include "fakeservice/core/FakeFamily.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <chrono>

using FakeHeaders = QList<QPair<QByteArray, QByteArray>>;

struct FakeRequest
{
    struct Part
    {
        QByteArray name;
        QByteArray fileName;
        QByteArray contentType;
        QByteArray content;
    };

    FakeFamily family = FakeFamily::MainApi;
    QByteArray method;
    // The request target exactly as sent, e.g. "/v1/users/logins?username=a%2Bb%40c".
    QByteArray rawTarget;
    QByteArray rawPath;
    // Without the "?"; empty when there is none (hasQuery tells "?" with nothing after it).
    QByteArray rawQuery;
    bool hasQuery = false;
    // Names as sent, in the order sent; values without the surrounding blanks.
    FakeHeaders headers;
    // The request line and header block as read, up to and including the empty line.
    QByteArray rawHead;
    // The body after transfer decoding (chunks joined), nothing else done to it.
    QByteArray body;
    QList<Part> parts;
    std::chrono::steady_clock::time_point received;
    // Ordinal of the request in the service's life, counted from 1.
    quint64 sequence = 0;
    // The status answered, 0 while unanswered or when the connection was dropped.
    int answerStatus = 0;

    // Filled by routing: named placeholders of a route template (raw), or regex groups.
    QMap<QString, QByteArray> rawParams;
    QList<QByteArray> matches;

    // The path percent-decoded as UTF-8 ("+" stays "+").
    QString Path() const;

    bool HasHeader(QByteArrayView name) const;
    // The first value of the header (name matched ignoring case), or a null array.
    QByteArray Header(QByteArrayView name) const;
    QList<QByteArray> HeaderValues(QByteArrayView name) const;

    // Query pairs as sent, in order.
    QList<QPair<QByteArray, QByteArray>> RawQueryItems() const;
    bool HasQueryItem(QByteArrayView name) const;
    // The raw value of the first pair whose raw name equals the name.
    QByteArray RawQueryValue(QByteArrayView name) const;
    // Decoded the way a form is ("+" is a space), by decoded name; null when absent.
    QString QueryValue(const QString& name) const;

    // A route placeholder, raw and percent-decoded ("+" stays "+").
    QByteArray RawParam(const QString& name) const;
    QString Param(const QString& name) const;

    // The body read as "application/x-www-form-urlencoded", decoded, in order.
    QList<QPair<QString, QString>> FormFields() const;
    QString FormField(const QString& name) const;

    QJsonDocument Json(QJsonParseError* error = nullptr) const;

    // Percent-decoding as UTF-8; with plusIsSpace, "+" means a space (forms and queries).
    static QString Decode(const QByteArray& raw, bool plusIsSpace);
    // Splits "a=1&b=&c" into raw pairs.
    static QList<QPair<QByteArray, QByteArray>> SplitPairs(const QByteArray& raw);
};
