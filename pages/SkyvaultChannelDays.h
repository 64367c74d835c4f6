#pragma once
// The recording days of a channel and their programmes, one request per day.
#include "platform/system/Cancellation.h"
#include "records/SkyvChannel.h"
#include "records/SkyvProgramme.h"
#include "records/SkyvRegion.h"

#include <QDateTime>
#include <QList>
#include <memory>
#include <qcoro/qcorotask.h>

class SkyvaultServices;

namespace SkyvaultChannelDays {

// How many day requests are in flight at once.
constexpr int MAX_REQUESTS_IN_FLIGHT = 6;

// Midnight of each day from the date of the channel's StartDate to the date of its EndDate,
// both in the offsets they were given in, so an end at midnight includes its day. None
// without an end date; InvalidOperationException without a start date.
QList<QDateTime> Days(const SkyvChannel& channel);

// The programmes of each day, in the order of `days`, whatever order the answers arrive in.
// The first failure cancels the requests still running and is thrown once they have ended.
QCoro::Task<QList<QList<SkyvProgramme>>> Fetch(std::shared_ptr<SkyvaultServices> services,
                                               CancellationToken token, SkyvRegion region,
                                               SkyvChannel channel, QList<QDateTime> days);

} // namespace SkyvaultChannelDays
