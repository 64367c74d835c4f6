#pragma once
// The internal API of the user's region: usage events for analytics, and a school's
// storage quotas. The events endpoint takes no authentication; the analytics account is
// part of the address.
#include "records/AnalyticEvent.h"
#include "records/OnlineQuotaAllocation.h"
#include "rest/RestApi.h"

#include <QUuid>
#include <optional>

class InternalApis : public RestApi
{
public:
    static inline const QString ApiVersion = QStringLiteral("v1");
    static inline const QString MimeJson = QStringLiteral("application/json");

    // FormatException when the endpoint text is not an absolute address.
    explicit InternalApis(const QString& endpointText);

    // Posts the event as a JSON array of one AnalyticEvent. Never fails: an event that cannot
    // be sent (no network, time-out, refusal, any status) is dropped. Only the client's
    // time-out bounds it.
    QCoro::Task<void> LogEvent(const QString& accountId, const QString& eventName,
                               const PemberluxEvent& event) const;

    QCoro::Task<std::optional<QList<OnlineQuotaAllocation>>>
    GetWorkspaceAllocations(const QUuid& customerId, const QString& userName,
                            CancellationToken cancellationToken = {}) const;
};
