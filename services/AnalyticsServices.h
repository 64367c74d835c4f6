#pragma once
// Usage events for the service's analytics, posted to the region's internal API under the
// region's analytics account.
#include "rest/InternalApis.h"

#include <QString>

class Settings;

class AnalyticsServices
{
public:
    // Fails when the settings' region has no internal API address or no analytics account.
    explicit AnalyticsServices(Settings& settings);

    const QString& AccountId() const { return _accountId; }
    const QUrl& Endpoint() const { return _internalApis.Endpoint(); }

private:
    InternalApis _internalApis;
    QString _accountId;
};
