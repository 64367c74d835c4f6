#pragma once
// A scripted misbehaviour of one route. A fault either answers in place of the handler
// (status, body, JSON null), drops the connection without an answer, or only delays the
// normal answer. Which calls it hits is a range of the calls that match its route, counted
// from 1 since the fault was added.
//
//     FakeFault::Status(503, "Busy Right Now")
//     FakeFault::Status(400).WithBody(R"({"error":"invalid_grant"})", FakeResponse::JSON_TYPE)
//     FakeFault::JsonNull()
//     FakeFault::Delay(200ms)                 // then the normal handler answers
//     FakeFault::Drop().OnlyCall(2)
//     FakeFault::Status(500).FromCall(3)
#include "fakeservice/core/FakeResponse.h"

#include <chrono>
#include <optional>

class FakeFault
{
public:
    static FakeFault Status(int status, QByteArray reason = {});
    static FakeFault Body(QByteArray body, QByteArray contentType);
    static FakeFault JsonNull();
    static FakeFault Delay(std::chrono::milliseconds delay);
    static FakeFault Drop();

    FakeFault& WithStatus(int status, QByteArray reason = {});
    FakeFault& WithBody(QByteArray body, QByteArray contentType);
    FakeFault& WithHeader(QByteArray name, QByteArray value);
    // Waits this long before the fault's own answer, or before the drop.
    FakeFault& After(std::chrono::milliseconds delay);
    FakeFault& OnlyCall(int call);
    FakeFault& FromCall(int call);
    // Calls first..last (last 0: no end).
    FakeFault& Calls(int first, int last);

    bool AppliesToCall(int call) const;
    // True when the fault gives the answer (or drops) instead of the handler.
    bool ReplacesAnswer() const { return _drop || _status.has_value() || _body.has_value(); }
    bool DropsConnection() const { return _drop; }
    std::chrono::milliseconds DelayBeforeAnswer() const { return _delay; }
    // The answer of a fault that replaces it.
    FakeResponse Response() const;

private:
    FakeFault() = default;

    std::optional<int> _status;
    QByteArray _reason;
    std::optional<QByteArray> _body;
    QByteArray _contentType;
    FakeHeaders _headers;
    std::chrono::milliseconds _delay{0};
    bool _drop = false;
    int _firstCall = 1;
    int _lastCall = 0;
};
