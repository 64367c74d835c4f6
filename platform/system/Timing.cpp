#include "platform/system/Timing.h"

#include <QString>
#include <atomic>

namespace {
double ScaleFromEnvironment()
{
    bool ok = false;
    const double value = qEnvironmentVariable("PEMBERLUX_TIME_SCALE").toDouble(&ok);
    return ok && value > 0 ? value : 1.0;
}

std::atomic<double>& CurrentScale()
{
    static std::atomic<double> scale{ScaleFromEnvironment()};
    return scale;
}
} // namespace

namespace Timing {

double Scale()
{
    return CurrentScale().load();
}

void SetScale(double scale)
{
    CurrentScale().store(scale > 0 ? scale : 1.0);
}

} // namespace Timing
