/*
 * Serves two routes: one takes in analytics events, the other lists a school's quota allocations.
 * An accepted post is stored in the school's state twice, as single events and as the raw body,
 * and tests read these back through Events and Bodies. Handlers are plain functions without an
 * object, so all state lives in the service. The two readers take the state lock themselves.
 */
#include "fakeservice/endpoints/internal/FakeInternalEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"

#include <QUuid>

namespace {

// PostEvents writes under these two keys and Events and Bodies read from them, so both sides must
// use the same ones.
const QString ANALYTICS_EVENTS = QStringLiteral("AnalyticsEvents");
const QString ANALYTICS_BODIES = QStringLiteral("AnalyticsBodies");

// Upper and lower case are equal here, but PostEvents stores the account as it was sent, so a test
// may see a different case from the known name.
bool IsAccount(const QString& account)
{
    for (const QString& known : FakeService::AnalyticAccounts()) {
        if (known.compare(account, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The body must be an array of {"Data": {...}, "EventName": "..."}; nothing is kept from a
// body that is not.
void PostEvents(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const QString account = request.Param(QStringLiteral("account"));
    if (!IsAccount(account))
        return FakeApi::Error(response, 404, QStringLiteral("No such analytics account."));
    // Only the start is compared, so a charset after the type is accepted.
    if (!request.Header("Content-Type").toLower().startsWith("application/json"))
        return FakeApi::Error(response, 415, QStringLiteral("Events are sent as application/json."));
    QJsonParseError error;
    const QJsonDocument document = request.Json(&error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return FakeApi::Error(response, 400, QStringLiteral("The body is not a JSON array of events."));
    // Events are collected first and stored after the loop. If the third of three lacks "Data",
    // the answer is 400 and the first two are not kept either.
    QList<QJsonObject> events;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject event = value.toObject();
        if (!value.isObject() || !event.value(QLatin1String("EventName")).isString() ||
            !event.value(QLatin1String("Data")).isObject())
            return FakeApi::Error(response, 400,
                                  QStringLiteral("Each event needs \"Data\" and \"EventName\"."));
        events.append(event);
    }
    for (const QJsonObject& event : events)
        FakeApi::Append(service.School(), ANALYTICS_EVENTS,
                        QJsonObject{{QStringLiteral("Account"), account}, {QStringLiteral("Event"), event}});
    // Base64 lets a JSON string carry any bytes unchanged; Bodies decodes it. An empty array is
    // accepted too, and adds one body but no event.
    FakeApi::Append(service.School(), ANALYTICS_BODIES,
                    QJsonObject{{QStringLiteral("Body"), QString::fromLatin1(request.body.toBase64())}});
    response.SetStatus(200);
}

void Allocations(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    // Ids are compared as GUIDs and not as text, so case and braces make no difference. A
    // malformed id parses to the null GUID.
    const QUuid customerId = QUuid::fromString(request.Param(QStringLiteral("customer")));
    if (customerId.isNull())
        return FakeApi::Error(response, 400, QStringLiteral("The customer id is not a GUID."));
    // The name only has to be present; the answer does not depend on it.
    if (request.QueryValue(QStringLiteral("username")).isEmpty())
        return FakeApi::Error(response, 400, QStringLiteral("A user name is required."));
    if (QUuid::fromString(service.School().school.value(QLatin1String("Id")).toString()) != customerId)
        return FakeApi::Error(response, 404, QStringLiteral("No such customer."));
    QJsonArray answer;
    for (const QJsonObject& allocation :
         FakeApi::Objects(service.School(), QStringLiteral("QuotaAllocations"))) {
        if (QUuid::fromString(allocation.value(QLatin1String("CustomerId")).toString()) == customerId)
            answer.append(allocation);
    }
    response.SetJson(answer);
}

} // namespace

void FakeInternalEndpoints::Install(FakeService& service)
{
    const FakeRoutes routes(service, FakeFamily::InternalApi);
    routes.Add("POST", QStringLiteral("/v1/analytics/{account}/events"), &PostEvents);
    routes.Add("GET", QStringLiteral("/v1/customers/{customer}/allocations"), &Allocations);
}

QList<FakeInternalEndpoints::PostedEvent> FakeInternalEndpoints::Events(FakeService& service)
{
    const auto lock = service.LockState();
    QList<PostedEvent> events;
    for (const QJsonObject& entry : FakeApi::Objects(service.School(), ANALYTICS_EVENTS))
        events.append({entry.value(QLatin1String("Account")).toString(),
                       entry.value(QLatin1String("Event")).toObject()});
    return events;
}

// One entry per accepted post, however many events it held, so the indexes do not line up with
// those of Events.
QList<QByteArray> FakeInternalEndpoints::Bodies(FakeService& service)
{
    const auto lock = service.LockState();
    QList<QByteArray> bodies;
    for (const QJsonObject& entry : FakeApi::Objects(service.School(), ANALYTICS_BODIES))
        bodies.append(QByteArray::fromBase64(entry.value(QLatin1String("Body")).toString().toLatin1()));
    return bodies;
}
