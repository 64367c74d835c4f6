#pragma once
// The request a client operation must send, compared with what the local service received.
// The comparisons are Qt Test checks: after CompareRequest, the caller returns when
// QTest::currentTestFailed().
#include "fakeservice/core/FakeRequest.h"
#include "tests/support/FakeServiceFixture.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QTest>
#include <functional>

struct ExpectedRequest
{
    QByteArray method;
    // Raw path and query, byte for byte.
    QByteArray target;
    // A JSON body is compared as JSON (key order carries no meaning), any other byte for byte.
    QByteArray body;
    // Null when the request must carry no content.
    QByteArray contentType;
};

inline void CompareRequest(const FakeRequest& received, const ExpectedRequest& expected)
{
    QCOMPARE(received.method, expected.method);
    QCOMPARE(received.rawTarget, expected.target);
    QCOMPARE(received.Header("Content-Type"), expected.contentType);
    QCOMPARE(received.HasHeader("Content-Type"), !expected.contentType.isNull());
    if (expected.contentType.startsWith("application/json")) {
        QJsonParseError error;
        const QJsonDocument body = QJsonDocument::fromJson(received.body, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(body, QJsonDocument::fromJson(expected.body));
    } else {
        QCOMPARE(received.body, expected.body);
    }
}

// Runs the call, which must not throw, then checks that it was the one request the main API
// received and that it is the expected one; `received` is that request. As with
// CompareRequest, the caller returns when QTest::currentTestFailed().
inline void CallAndCompareRequest(FakeServiceFixture& fixture, const std::function<void()>& call,
                                  const ExpectedRequest& expected, FakeRequest& received)
{
    try {
        call();
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
    QCOMPARE(fixture.Log().Count(), 1);
    received = *fixture.Log().Last(FakeFamily::MainApi);
    CompareRequest(received, expected);
}
