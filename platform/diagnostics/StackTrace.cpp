/*
 * Captures the calling thread's return addresses with backtrace and prints each as a line with its
 * C++ name made readable where possible.
 */
#include "platform/diagnostics/StackTrace.h"

#include <QStringList>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>

namespace {
// Deeper stacks lose their outermost frames; skipped frames count towards this limit.
constexpr int MAX_FRAMES = 64;

// "binary(mangled+0x1f) [0x...]" with the name readable.
QString Demangle(const char* symbol)
{
    QString line = QString::fromLocal8Bit(symbol);
    const int open = line.indexOf(QLatin1Char('('));
    const int plus = line.indexOf(QLatin1Char('+'), open);
    // A frame without a symbol, such as "app(+0x1f)", has nothing between the bracket and the plus
    // and stays as it is.
    if (open < 0 || plus <= open + 1)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLatin1();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    // Plain C names such as main do not demangle, and their line is kept unchanged.
    if (status == 0 && readable) {
        line.replace(open + 1, plus - open - 1, QString::fromLatin1(readable));
    }
    std::free(readable);
    return line;
}
} // namespace

QString StackTrace::Current(int skipFrames)
{
    void* frames[MAX_FRAMES];
    const int count = backtrace(frames, MAX_FRAMES);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QStringList lines;
    // Frame 0 is this function. Negative counts act as 0, and skipping past the last frame gives
    // an empty text.
    for (int i = qMax(0, skipFrames); i < count; ++i)
        lines.append(QStringLiteral("   at ") + Demangle(symbols[i]));
    // The strings lie in the same allocation as the array, so one free releases them.
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}
