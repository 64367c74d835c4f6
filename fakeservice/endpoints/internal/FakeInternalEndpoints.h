#pragma once
// The internal API: the analytics sink, which keeps every event posted to a known
// analytics account, and a school's storage quotas.
//
// Seed (internal.json beside it): "QuotaAllocations", OnlineQuotaAllocation records
// keyed by their "CustomerId" (the school's id). Accounts are FakeService::AnalyticAccounts().
#include <QJsonObject>
#include <QList>
#include <QString>

class FakeService;

class FakeInternalEndpoints
{
public:
    struct PostedEvent
    {
        // As it stood in the address.
        QString account;
        // One element of the posted array.
        QJsonObject event;
    };

    static void Install(FakeService& service);
    // Every event the sink accepted, in arrival order.
    static QList<PostedEvent> Events(FakeService& service);
    // The bodies of the posts the sink accepted, byte for byte, in arrival order.
    static QList<QByteArray> Bodies(FakeService& service);
};
