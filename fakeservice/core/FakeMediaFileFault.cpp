/*
 * Builds each fault from the defaults with one effect set, and lets Times and ThenRun refine it in
 * a chain by returning the same object.
 */
#include "fakeservice/core/FakeMediaFileFault.h"

FakeMediaFileFault FakeMediaFileFault::RateLimit(qint64 bytesPerSecond)
{
    FakeMediaFileFault fault;
    fault.bytesPerSecond = bytesPerSecond;
    // Zero keeps the limit for every answer; the default of 1 would end it after the first.
    fault.times = 0;
    return fault;
}

FakeMediaFileFault FakeMediaFileFault::DropAfter(qint64 bytes)
{
    FakeMediaFileFault fault;
    fault.dropAfterBytes = bytes;
    return fault;
}

FakeMediaFileFault FakeMediaFileFault::IgnoreRanges()
{
    FakeMediaFileFault fault;
    fault.ignoreRanges = true;
    fault.times = 0;
    return fault;
}

FakeMediaFileFault FakeMediaFileFault::Status(int status)
{
    FakeMediaFileFault fault;
    fault.status = status;
    return fault;
}

FakeMediaFileFault& FakeMediaFileFault::Times(int answers)
{
    times = answers;
    return *this;
}

FakeMediaFileFault& FakeMediaFileFault::ThenRun(std::function<void()> action)
{
    afterDrop = std::move(action);
    return *this;
}
