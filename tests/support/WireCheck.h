#pragma once
// Checks of what a client put on the wire and what it made of the answer. Each returns an
// empty text when the check holds, else what is wrong, for QVERIFY2.
//
//     const QString headers = WireCheck::Headers(received, {{"Authorization", "Bearer abc"}});
//     QVERIFY2(headers.isEmpty(), qPrintable(headers));
#include "fakeservice/core/FakeRequest.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

namespace WireCheck {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// Every expected header is there once, with exactly that value, and in the order given; no
// header other than these and the transport's own (Host, Connection, Accept-Encoding,
// Accept-Language, User-Agent, Content-Length, Content-Type) was sent. A value is compared
// as the header line holds it after the colon, so "Bearer " shows as "Bearer".
QString Headers(const FakeRequest& request, const HeaderList& expected);

// Every key of an expected object is in the actual one with a matching value; arrays match
// element by element and have the same length; other values are equal (numbers as numbers).
QString JsonSubset(const QJsonValue& actual, const QJsonValue& expected,
                   const QString& path = QStringLiteral("$"));

// The JSON text as a value (a bare scalar included); an invalid text is a test failure.
QJsonValue Json(const QByteArray& text);

} // namespace WireCheck
