/*
 * Works out the recording days of a channel and fetches their programmes with a few workers. The
 * workers share one Pass: each takes the next day, writes the answer into that day's slot and goes
 * on until the days run out or a request fails. Fetch waits for them all before it returns or
 * throws.
 */
#include "pages/SkyvaultChannelDays.h"

#include "platform/system/Errors.h"
#include "services/SkyvaultServices.h"

#include <exception>
#include <vector>

namespace SkyvaultChannelDays {

namespace {

// What the workers of one fetch share: the days, the answers by day, the next day to ask
// for, and the first failure.
struct Pass
{
    QList<QDateTime> days;
    QList<QList<SkyvProgramme>> answers;
    qsizetype next = 0;
    std::exception_ptr failure;
    std::unique_ptr<CancellationTokenSource> source;
};

// Whatever a request throws is caught here, so awaiting a worker does not throw and Fetch gets to
// wait for the rest.
QCoro::Task<void> Worker(std::shared_ptr<Pass> pass, std::shared_ptr<SkyvaultServices> services,
                         SkyvRegion region, SkyvChannel channel)
{
    while (!pass->failure && pass->next < pass->days.size()) {
        // Taken before the wait, so no other worker asks for the same day. With 8 days, six
        // workers start on 0 to 5 and the first to finish takes 6.
        const qsizetype index = pass->next++;
        const QDateTime day = pass->days.at(index);
        try {
            QList<SkyvProgramme> answer = co_await services->GetProgrammesInChannelByDates(
                pass->source->Token(), region, channel, day, day);
            pass->answers[index] = std::move(answer);
        } catch (...) {
            // The cancellation may make the other requests fail too; only the failure that caused
            // it is kept.
            if (!pass->failure) {
                pass->failure = std::current_exception();
                pass->source->Cancel();
            }
            co_return;
        }
    }
}

} // namespace

QList<QDateTime> Days(const SkyvChannel& channel)
{
    if (!channel.StartDate)
        throw InvalidOperationException(QStringLiteral("Nullable object must have a value."));
    QList<QDateTime> days;
    if (!channel.EndDate)
        return days;
    const QDateTime& start = *channel.StartDate;
    const QDate last = channel.EndDate->date();
    for (QDate day = start.date(); day.isValid() && day <= last; day = day.addDays(1)) {
        // Copying the start keeps its offset. From 1 March 22:30 to 3 March 00:00 this gives the
        // midnights of 1, 2 and 3 March.
        QDateTime midnight = start;
        midnight.setDate(day);
        midnight.setTime(QTime(0, 0));
        days.append(midnight);
    }
    return days;
}

QCoro::Task<QList<QList<SkyvProgramme>>> Fetch(std::shared_ptr<SkyvaultServices> services,
                                               CancellationToken token, SkyvRegion region,
                                               SkyvChannel channel, QList<QDateTime> days)
{
    auto pass = std::make_shared<Pass>();
    pass->days = std::move(days);
    pass->answers.resize(pass->days.size());
    pass->source = CancellationTokenSource::CreateLinkedTokenSource({token});
    std::vector<QCoro::Task<void>> workers;
    const qsizetype count = std::min<qsizetype>(MAX_REQUESTS_IN_FLIGHT, pass->days.size());
    // A QCoro task runs as soon as it is made, so the requests overlap although they are awaited
    // in turn.
    for (qsizetype i = 0; i < count; ++i)
        workers.push_back(Worker(pass, services, region, channel));
    for (QCoro::Task<void>& worker : workers)
        co_await std::move(worker);
    pass->source->Dispose();
    if (pass->failure)
        std::rethrow_exception(pass->failure);
    co_return std::move(pass->answers);
}

} // namespace SkyvaultChannelDays
