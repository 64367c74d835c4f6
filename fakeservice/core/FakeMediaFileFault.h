#pragma once
// A scripted misbehaviour of one media file the service serves from disk (ServeFile). Unlike
// route faults it acts on the body: it slows it, cuts it, or changes the file under a
// client that resumes.
//
//     FakeMediaFileFault::RateLimit(4 << 20)                    // 4 MiB/s
//     FakeMediaFileFault::DropAfter(65536).Times(2)             // the next two answers stop short
//     FakeMediaFileFault::DropAfter(65536).ThenRun([&] { rewrite the file; })
//     FakeMediaFileFault::IgnoreRanges()                        // 200 and the whole file to "Range"
//     FakeMediaFileFault::Status(500)
#include <QtGlobal>
#include <functional>

struct FakeMediaFileFault
{
    static FakeMediaFileFault RateLimit(qint64 bytesPerSecond);
    static FakeMediaFileFault DropAfter(qint64 bytes);
    static FakeMediaFileFault IgnoreRanges();
    static FakeMediaFileFault Status(int status);

    // How many answers the drop or the status hits (default 1; 0: every answer).
    FakeMediaFileFault& Times(int answers);
    // Runs on the server thread after a drop, before the connection closes: a test changes
    // the file there, so a client that resumes finds a new validator.
    FakeMediaFileFault& ThenRun(std::function<void()> action);

    // 0: no limit.
    qint64 bytesPerSecond = 0;
    // Negative: the body is sent whole.
    qint64 dropAfterBytes = -1;
    bool ignoreRanges = false;
    // 0: the file's own answer.
    int status = 0;
    int times = 1;
    std::function<void()> afterDrop;
};
