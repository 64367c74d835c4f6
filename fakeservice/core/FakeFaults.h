#pragma once
// The scripted faults of every family. Each fault counts the requests that match its
// family, method ("*" for any) and route pattern; the first fault whose call range holds
// its count applies.
#include "fakeservice/core/FakeFamily.h"
#include "fakeservice/core/FakeFault.h"
#include "fakeservice/core/FakeRoutePattern.h"

#include <mutex>
#include <optional>
#include <vector>

class FakeFaults
{
public:
    // Throws std::invalid_argument for a bad pattern.
    void Add(FakeFamily family, const QByteArray& method, const QString& pattern, FakeFault fault);
    // Counts the request against every matching fault; the fault that applies, if any.
    std::optional<FakeFault> Take(FakeFamily family, const QByteArray& method, const QByteArray& rawPath);
    void Clear();

private:
    struct Rule
    {
        FakeFamily family;
        QByteArray method;
        FakeRoutePattern pattern;
        FakeFault fault;
        int calls = 0;
    };

    std::mutex _mutex;
    std::vector<Rule> _rules;
};
