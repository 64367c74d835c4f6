#pragma once
// The requests of a log that one route received, counted by family, method ("*" for any)
// and route pattern (FakeRoutePattern), so that a test reads how often a client asked
// rather than assuming it.
//
//     QCOMPARE(FakeRouteCounter::Count(service.Log(), FakeFamily::MainApi, "GET",
//                                      "/v1/libraries/{id}/videos"), 1);
#include "fakeservice/core/FakeFamily.h"
#include "fakeservice/core/FakeRequestLog.h"

#include <QByteArray>
#include <QString>

namespace FakeRouteCounter {

// Throws std::invalid_argument for a bad pattern.
qsizetype Count(const FakeRequestLog& log, FakeFamily family, const QByteArray& method,
                const QString& pattern);

} // namespace FakeRouteCounter
