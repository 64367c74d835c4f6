/*
 * Answers one GET with the cache devices that hold a given video. PlaybackDevices runs its checks
 * in a fixed order, the token (401), the parameters (400) and then the customer (403), and filters
 * the seeded devices once all have passed. A video that no device holds gives an empty array, not
 * an error.
 */
#include "fakeservice/endpoints/cachedirectory/FakeCacheDirectoryEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"

namespace {

const QString CACHE_DEVICES = QStringLiteral("CacheDevices");

// Links the user to a customer through CrmId, taking the first match, and returns that customer's
// Id as decimal text. With no match the text is empty, which equals no number, so the caller
// answers 403.
QString MasterCustomerIdOf(const FakeSchool& school, const QJsonObject& user)
{
    const int crmId = user.value(QLatin1String("CrmId")).toInt();
    for (const QJsonObject& customer : FakeApi::Objects(school, QStringLiteral("MasterCustomers"))) {
        if (customer.value(QLatin1String("CrmId")).toInt() == crmId)
            return QString::number(customer.value(QLatin1String("Id")).toInteger());
    }
    return {};
}

void PlaybackDevices(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const auto user = FakeAuth::BearerUser(request, service, true);
    if (!user)
        return FakeApi::Error(response, 401,
                              QStringLiteral("Authorization has been denied for this request."));
    bool ok = false;
    const QString customerText = request.QueryValue(QStringLiteral("customerId"));
    // Empty, negative or too large text clears ok. Parsing also evens out the spelling: "007"
    // becomes 7 and is compared below as "7".
    const quint64 customerId = customerText.toULongLong(&ok);
    if (!ok)
        return FakeApi::Error(response, 400, QStringLiteral("customerId must be an unsigned number."));
    const QString videoId = request.QueryValue(QStringLiteral("videoid"));
    if (videoId.isEmpty())
        return FakeApi::Error(response, 400, QStringLiteral("videoid is required."));
    const QString kind = request.QueryValue(QStringLiteral("videoidtype"));
    QString listKey;
    if (kind == QLatin1String("TRACKING_CODE"))
        listKey = QStringLiteral("TrackingCodes");
    else if (kind == QLatin1String("MASTER_OBJECT"))
        listKey = QStringLiteral("MasterObjectIds");
    else
        return FakeApi::Error(response, 400,
                              QStringLiteral("videoidtype must be MASTER_OBJECT or TRACKING_CODE."));
    if (MasterCustomerIdOf(service.School(), *user) != QString::number(customerId))
        return FakeApi::Error(response, 403, QStringLiteral("The customer is not the token's school."));

    QJsonArray answer;
    for (const QJsonObject& device : FakeApi::Objects(service.School(), CACHE_DEVICES)) {
        // Both tests compare strings, so a CustomerId or video id seeded as a JSON number matches
        // nothing.
        if (device.value(QLatin1String("CustomerId")).toString() != QString::number(customerId) ||
            !device.value(listKey).toArray().contains(videoId))
            continue;
        // The keys that served the matching are left out of the answer.
        answer.append(FakeApi::Without(device, {QStringLiteral("CustomerId"), QStringLiteral("TrackingCodes"),
                                                QStringLiteral("MasterObjectIds")}));
    }
    response.SetJson(answer);
}

} // namespace

void FakeCacheDirectoryEndpoints::Install(FakeService& service)
{
    // The handler checks the master token itself.
    FakeRoutes(service, FakeFamily::CacheDirectory)
        .Add("GET", QStringLiteral("/v1/internal/playback/devices"), &PlaybackDevices);
}
