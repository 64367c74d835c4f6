#pragma once
// The media-file faults of the served files, by family and exact path. A rate limit and
// ignored ranges last; a drop or a status hits its number of answers, then lapses.
#include "fakeservice/core/FakeFamily.h"
#include "fakeservice/core/FakeMediaFileFault.h"

#include <QString>
#include <mutex>
#include <vector>

class FakeMediaFaults
{
public:
    void Add(FakeFamily family, const QString& urlPath, FakeMediaFileFault fault);
    // What shapes the next answer for the file (nothing set: a plain answer); counts it.
    FakeMediaFileFault Take(FakeFamily family, const QString& urlPath);
    void Clear();

private:
    struct Rule
    {
        FakeFamily family;
        QString urlPath;
        FakeMediaFileFault fault;
        int answered = 0;
    };

    std::mutex _mutex;
    std::vector<Rule> _rules;
};
