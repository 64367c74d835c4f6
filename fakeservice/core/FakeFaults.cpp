/*
 * Keeps the fault rules in the order they were added and picks at most one for a request, handing
 * back a copy. One mutex guards the list and its counters.
 */
#include "fakeservice/core/FakeFaults.h"

void FakeFaults::Add(FakeFamily family, const QByteArray& method, const QString& pattern, FakeFault fault)
{
    // Built before the lock, so a bad pattern throws with the list unchanged.
    Rule rule{family, method.toUpper(), FakeRoutePattern(pattern), std::move(fault)};
    std::scoped_lock lock(_mutex);
    _rules.push_back(std::move(rule));
}

std::optional<FakeFault> FakeFaults::Take(FakeFamily family, const QByteArray& method,
                                          const QByteArray& rawPath)
{
    std::scoped_lock lock(_mutex);
    std::optional<FakeFault> applied;
    for (auto& rule : _rules) {
        if (rule.family != family || (rule.method != "*" && rule.method != method) ||
            !rule.pattern.Match(rawPath))
            continue;
        // Counting goes on after a fault is chosen: with OnlyCall(1) and then OnlyCall(2) on one
        // route, the second request is call 2 for both and gets the second fault.
        ++rule.calls;
        if (!applied && rule.fault.AppliesToCall(rule.calls))
            applied = rule.fault;
    }
    return applied;
}

void FakeFaults::Clear()
{
    std::scoped_lock lock(_mutex);
    _rules.clear();
}
