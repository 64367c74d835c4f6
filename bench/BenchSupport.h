#pragma once
// What the network benchmarks share: their command line and the socket choice.
//
// Repetitions run interleaved in random order by default, since on a loaded machine the
// order of the benchmarks skews the ratio between them. PEMBERLUX_BENCH_NAGLE=1 runs them
// with Nagle's algorithm on, as Qt leaves it, to show what LowDelaySockets gains.
#include "platform/system/LowDelaySockets.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace BenchSupport {

// Initializes Google Benchmark with the defaults above; false for an unknown argument.
inline bool Initialize(int argc, char** argv)
{
    static std::vector<std::string> texts;
    static std::vector<char*> arguments;
    texts.assign(argv, argv + argc);
    bool chosen = false;
    for (const std::string& text : texts)
        chosen = chosen || text.rfind("--benchmark_enable_random_interleaving", 0) == 0;
    if (!chosen)
        texts.insert(texts.begin() + 1, "--benchmark_enable_random_interleaving=true");
    arguments.clear();
    for (std::string& text : texts)
        arguments.push_back(text.data());
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return false;
    const char* nagle = std::getenv("PEMBERLUX_BENCH_NAGLE");
    LowDelaySockets::SetEnabled(!(nagle && std::strcmp(nagle, "1") == 0));
    return true;
}

inline const char* SocketsText()
{
    return LowDelaySockets::IsEnabled() ? "TCP_NODELAY" : "Nagle's algorithm on";
}

} // namespace BenchSupport
