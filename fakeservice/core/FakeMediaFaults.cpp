/*
 * Merges the live rules added for a family and path, oldest first, into the one fault that shapes
 * the next answer, with a mutex over the rule list.
 */
#include "fakeservice/core/FakeMediaFaults.h"

void FakeMediaFaults::Add(FakeFamily family, const QString& urlPath, FakeMediaFileFault fault)
{
    std::scoped_lock lock(_mutex);
    _rules.push_back({family, urlPath, std::move(fault), 0});
}

FakeMediaFileFault FakeMediaFaults::Take(FakeFamily family, const QString& urlPath)
{
    std::scoped_lock lock(_mutex);
    FakeMediaFileFault effective;
    bool dropTaken = false;
    bool statusTaken = false;
    for (Rule& rule : _rules) {
        if (rule.family != family || rule.urlPath != urlPath)
            continue;
        const FakeMediaFileFault& fault = rule.fault;
        // Zero times never lapses; with times 2, a rule is live at answered 0 and 1 and skipped
        // from 2 on.
        const bool live = fault.times == 0 || rule.answered < fault.times;
        if (!live)
            continue;
        bool used = false;
        if (fault.bytesPerSecond > 0 && effective.bytesPerSecond == 0) {
            effective.bytesPerSecond = fault.bytesPerSecond;
            used = true;
        }
        if (fault.ignoreRanges) {
            effective.ignoreRanges = true;
            used = true;
        }
        if (fault.dropAfterBytes >= 0 && !dropTaken) {
            effective.dropAfterBytes = fault.dropAfterBytes;
            effective.afterDrop = fault.afterDrop;
            dropTaken = used = true;
        }
        if (fault.status != 0 && !statusTaken) {
            effective.status = fault.status;
            statusTaken = used = true;
        }
        // Only a rule that contributed is counted, so a second plain drop behind a live first one
        // keeps its answers until the first lapses.
        if (used)
            ++rule.answered;
    }
    return effective;
}

void FakeMediaFaults::Clear()
{
    std::scoped_lock lock(_mutex);
    _rules.clear();
}
