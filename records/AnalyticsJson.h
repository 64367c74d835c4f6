#pragma once
// The analytics request body: a JSON array of events whose data bags keep their members in
// the order set. Records are written by their declaration order.
#include "records/AnalyticEvent.h"

#include <QByteArray>
#include <QList>

namespace AnalyticsJson {

QByteArray Serialize(const QList<AnalyticEvent>& events);

} // namespace AnalyticsJson
