#pragma once
// Every time-out, retry delay and probe limit goes through Scaled(), so tests can run the
// real sequences with short waits. The scale comes from PEMBERLUX_TIME_SCALE (default 1)
// or SetScale().
#include <chrono>

namespace Timing {

double Scale();
void SetScale(double scale);

template <typename Rep, typename Period>
std::chrono::milliseconds Scaled(std::chrono::duration<Rep, Period> duration)
{
    const auto ms = std::chrono::duration<double, std::milli>(duration).count() * Scale();
    return std::chrono::milliseconds(ms < 1.0 && ms > 0.0 ? 1 : static_cast<long long>(ms));
}

} // namespace Timing
