/*
 * Builds scripted faults and turns them into answers. The static makers start from a default
 * fault, which covers every call without delay; the chained methods then change that same object
 * and return it. AppliesToCall tests a call number against the stored range, and Response builds
 * the answer from whatever parts were set.
 */
#include "fakeservice/core/FakeFault.h"

FakeFault FakeFault::Status(int status, QByteArray reason)
{
    FakeFault fault;
    fault.WithStatus(status, std::move(reason));
    return fault;
}

FakeFault FakeFault::Body(QByteArray body, QByteArray contentType)
{
    FakeFault fault;
    fault.WithBody(std::move(body), std::move(contentType));
    return fault;
}

FakeFault FakeFault::JsonNull()
{
    return Body("null", FakeResponse::JSON_TYPE);
}

FakeFault FakeFault::Delay(std::chrono::milliseconds delay)
{
    FakeFault fault;
    fault._delay = delay;
    return fault;
}

FakeFault FakeFault::Drop()
{
    FakeFault fault;
    fault._drop = true;
    return fault;
}

FakeFault& FakeFault::WithStatus(int status, QByteArray reason)
{
    _status = status;
    _reason = std::move(reason);
    return *this;
}

FakeFault& FakeFault::WithBody(QByteArray body, QByteArray contentType)
{
    _body = std::move(body);
    _contentType = std::move(contentType);
    return *this;
}

FakeFault& FakeFault::WithHeader(QByteArray name, QByteArray value)
{
    _headers.append({std::move(name), std::move(value)});
    return *this;
}

FakeFault& FakeFault::After(std::chrono::milliseconds delay)
{
    _delay = delay;
    return *this;
}

FakeFault& FakeFault::OnlyCall(int call)
{
    return Calls(call, call);
}

FakeFault& FakeFault::FromCall(int call)
{
    return Calls(call, 0);
}

FakeFault& FakeFault::Calls(int first, int last)
{
    // Both ends are replaced together, so the last range method in a chain wins.
    _firstCall = first;
    _lastCall = last;
    return *this;
}

bool FakeFault::AppliesToCall(int call) const
{
    // A last call of 0 leaves the range open: FromCall(3) stores 3 and 0, so call 2 is passed over
    // and calls 3, 4 and later are hit.
    return call >= _firstCall && (_lastCall == 0 || call <= _lastCall);
}

FakeResponse FakeFault::Response() const
{
    FakeResponse response;
    // A fault that sets only a body, such as JsonNull, answers 200.
    response.status = _status.value_or(200);
    response.reason = _reason;
    if (_body)
        response.SetBody(*_body, _contentType);
    response.headers = _headers;
    return response;
}
