#include "rest/InternalApis.h"

#include "records/AnalyticsJson.h"

namespace {

// The answer is neither tested nor read, and nothing escapes: analytics never disturbs the
// user. The event is built first so that nothing of the caller's is needed after a wait.
QCoro::Task<void> PostEvent(RestClient client, QString accountId, AnalyticEvent event)
{
    try {
        const QString address = RestArgs::Format(
            RestArgs::WithVersion(InternalApis::ApiVersion, QStringLiteral("/analytics/{0}/events")),
            {RestArgs::EscapeSegment(accountId)});
        RestRequest request("POST", address);
        // The event's data bags keep their members in the order set.
        request.SetJsonContent(AnalyticsJson::Serialize(QList<AnalyticEvent>{event}));
        co_await client.SendAsync(std::move(request), CancellationToken::None());
    } catch (...) {
    }
}

} // namespace

InternalApis::InternalApis(const QString& endpointText) : RestApi(endpointText) {}

QCoro::Task<void> InternalApis::LogEvent(const QString& accountId, const QString& eventName,
                                         const PemberluxEvent& event) const
{
    AnalyticEvent analyticEvent;
    analyticEvent.EventName = eventName;
    analyticEvent.Data = event;
    return PostEvent(CreateClient(), accountId, std::move(analyticEvent));
}

QCoro::Task<std::optional<QList<OnlineQuotaAllocation>>>
InternalApis::GetWorkspaceAllocations(const QUuid& customerId, const QString& userName,
                                      CancellationToken cancellationToken) const
{
    RestRequest request(
        "GET", RestArgs::Format(RestArgs::WithVersion(
                                    ApiVersion, QStringLiteral("/customers/{0}/allocations?username={1}")),
                                {RestArgs::Guid(customerId), RestArgs::Escape(userName)}));
    co_return co_await Send<QList<OnlineQuotaAllocation>>(std::move(request), cancellationToken);
}
