/*
 * Counts by matching the logged raw paths afresh, so registered routes play no part and requests
 * answered with an error count too; unlike in the router, HEAD does not count as GET.
 */
#include "fakeservice/core/FakeRouteCounter.h"

#include "fakeservice/core/FakeRoutePattern.h"

namespace FakeRouteCounter {

qsizetype Count(const FakeRequestLog& log, FakeFamily family, const QByteArray& method,
                const QString& pattern)
{
    const FakeRoutePattern route(pattern);
    qsizetype count = 0;
    for (const FakeRequest& request : log.Entries(family))
        if ((method == "*" || request.method == method) && route.Match(request.rawPath))
            ++count;
    return count;
}

} // namespace FakeRouteCounter
