#pragma once
// The calling thread's stack as text, one frame per line, for crash reports.
#include <QString>

class StackTrace
{
public:
    static QString Current(int skipFrames = 1);
};
