/*
 * Looks up and registers workspace items held in one in-memory list. Install fills the list and
 * the key from the seed and adds three routes to the main API family, all behind that key. The two
 * lookups scan the list from the front and pass over items marked as deleted. Register checks the
 * request in stages, appends a new item and answers with it, so later lookups find it.
 */
#include "fakeservice/endpoints/workspace/FakeWorkspaceEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"

#include <QDateTime>
#include <QJsonArray>

#include <stdexcept>

namespace {

const QString SECTION = QStringLiteral("WorkspaceEndpoint");
const QByteArray KEY_HEADER = "x-workspaces-auth-token";

// An item without a "Deleted" value counts as live, since toBool() gives false for a missing one.
bool IsLive(const QJsonObject& item)
{
    return !item.value(QLatin1String("Deleted")).toBool();
}

// The body's keys and the JSON kind each must have; null is allowed for the texts.
struct Field
{
    // The name serves both as the key looked up in the body and as the text shown in the refusal.
    const char* name;
    QJsonValue::Type type;
    bool nullable;
};
// JSON has a single number kind, Double, for whole numbers too; Register therefore adds the
// IsWholeNumber test for those fields.
constexpr Field REGISTER_FIELDS[] = {
    {"UserEmail", QJsonValue::String, false},      {"CustomerId", QJsonValue::String, false},
    {"Resource", QJsonValue::String, true},        {"FileSize", QJsonValue::Double, false},
    {"Origin", QJsonValue::String, true},          {"ExternalId", QJsonValue::String, true},
    {"Progress", QJsonValue::Double, false},       {"Status", QJsonValue::String, true},
    {"ResourceDetails", QJsonValue::String, true}, {"ModifiedDate", QJsonValue::String, false},
};

bool IsWholeNumber(const QJsonValue& value)
{
    // toInteger() gives 0 for a number that is not whole or does not fit 64 bits. So 3.0 passes as
    // 3 == 3, while 1.5 fails as 1.5 != 0.
    return value.isDouble() && value.toDouble() == double(value.toInteger());
}

} // namespace

std::shared_ptr<FakeWorkspaceEndpoints> FakeWorkspaceEndpoints::Install(FakeService& service)
{
    std::shared_ptr<FakeWorkspaceEndpoints> self(new FakeWorkspaceEndpoints(service));
    {
        // The lock covers reading the seed and filling the list, and is released before the routes
        // are added.
        auto lock = service.LockState();
        const QJsonObject seed = FakeApi::Section(service, SECTION);
        self->key = seed.value(QLatin1String("Key")).toString();
        if (self->key.isEmpty())
            throw std::runtime_error("seed section WorkspaceEndpoint has no Key");
        for (const QJsonValue& item : seed.value(QLatin1String("Items")).toArray())
            self->items.append(item.toObject());
    }
    using Self = FakeWorkspaceEndpoints;
    // The key is looked up through self whenever the lambda runs, so changing the member later
    // takes effect. The captured pointer also keeps the object alive.
    const FakeRoutes routes(service, FakeFamily::MainApi, self,
                            FakeApi::Key(KEY_HEADER, [self] { return self->key; }));
    routes.Add("GET", QStringLiteral("/workspaces/{id}"), &Self::GetItem);
    routes.Add("GET", QStringLiteral("/workspace/resources/{trackingCode}"), &Self::GetItemByUser);
    routes.Add("POST", QStringLiteral("/workspaces"), &Self::Register);
    return self;
}

void FakeWorkspaceEndpoints::GetItem(const FakeRequest& request, FakeResponse& response)
{
    const auto id = FakeApi::ParseInt(request.Param(QStringLiteral("id")));
    for (const QJsonObject& item : std::as_const(items)) {
        // An id that does not parse leaves the optional empty, so it matches nothing and ends in
        // the 404 rather than a 400. Testing it first also guards the dereference.
        if (id && item.value(QLatin1String("Id")).toInt() == *id && IsLive(item)) {
            response.SetJson(item);
            return;
        }
    }
    FakeApi::Error(response, 404,
                   QStringLiteral("No workspace item %1.").arg(request.Param(QStringLiteral("id"))));
}

void FakeWorkspaceEndpoints::GetItemByUser(const FakeRequest& request, FakeResponse& response)
{
    const QString trackingCode = request.Param(QStringLiteral("trackingCode"));
    const QString userEmail = request.QueryValue(QStringLiteral("useremail"));
    if (userEmail.isEmpty()) {
        FakeApi::Error(response, 400, QStringLiteral("A user e-mail is needed."));
        return;
    }
    for (const QJsonObject& item : std::as_const(items)) {
        // The tracking code must match exactly, the e-mail in any letter case. If the same
        // resource was registered twice for a user, the earlier live item is the one returned.
        if (item.value(QLatin1String("Resource")).toString() == trackingCode &&
            item.value(QLatin1String("UserEmail")).toString().compare(userEmail, Qt::CaseInsensitive) == 0 &&
            IsLive(item)) {
            response.SetJson(item);
            return;
        }
    }
    FakeApi::Error(response, 404, QStringLiteral("No workspace item %1 of %2.").arg(trackingCode, userEmail));
}

void FakeWorkspaceEndpoints::Register(const FakeRequest& request, FakeResponse& response)
{
    // A prefix test, so that "application/json; charset=utf-8" is accepted as well.
    if (!request.Header("Content-Type").toLower().startsWith("application/json")) {
        FakeApi::Error(response, 415, QStringLiteral("The details must be JSON."));
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = request.Json(&error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        FakeApi::Error(response, 400, QStringLiteral("The details are not a JSON object."));
        return;
    }
    const QJsonObject details = document.object();
    for (const Field& field : REGISTER_FIELDS) {
        const QJsonValue value = details.value(QLatin1String(field.name));
        // A key that is absent gives Undefined, which is neither the wanted type nor Null. A
        // nullable field must therefore still be present: "Origin": null passes, leaving Origin
        // out does not.
        const bool fits = value.type() == field.type || (field.nullable && value.isNull());
        if (!fits || (field.type == QJsonValue::Double && !IsWholeNumber(value))) {
            FakeApi::Error(
                response, 400,
                QStringLiteral("\"%1\" is missing or of the wrong kind.").arg(QLatin1String(field.name)));
            return;
        }
    }
    const QString userEmail = details.value(QLatin1String("UserEmail")).toString();
    const QString modifiedText = details.value(QLatin1String("ModifiedDate")).toString();
    const QDateTime modified = QDateTime::fromString(modifiedText, Qt::ISODateWithMs);
    // The kinds are settled by now, so this judges the values. The date must parse and also name
    // UTC itself: text ending in "Z" or "+00:00" passes, while "+02:00" or no offset at all is
    // refused even though it parses.
    if (userEmail.isEmpty() || !FakeApi::ParseGuid(details.value(QLatin1String("CustomerId")).toString()) ||
        details.value(QLatin1String("FileSize")).toInteger() < 0 || !modified.isValid() ||
        !(modifiedText.endsWith(QLatin1Char('Z')) || modifiedText.endsWith(QLatin1String("+00:00")))) {
        FakeApi::Error(response, 400, QStringLiteral("The details do not describe a workspace item in UTC."));
        return;
    }
    // The new id is one above the highest in the list, and 1 for an empty list: ids 3 and 7 give
    // 8. Deleted items count too, so the id of one still in the list is not given out again.
    int nextId = 1;
    for (const QJsonObject& item : std::as_const(items))
        nextId = std::max(nextId, item.value(QLatin1String("Id")).toInt() + 1);
    // An e-mail the school data does not know is no error: the item is stored with a null UserId.
    // For a known user the numeric MasterUserId is turned into a string.
    const QJsonObject* user = _service.School().FindUser(userEmail);
    // Only listed values are taken over, so extra keys in the body are dropped. CreatedDate comes
    // from the service's clock, whereas ModifiedDate keeps the caller's text exactly as sent.
    QJsonObject item{
        {QStringLiteral("Id"), nextId},
        {QStringLiteral("UserId"),
         user ? QJsonValue(QString::number(user->value(QLatin1String("MasterUserId")).toInteger()))
              : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("UserEmail"), userEmail},
        {QStringLiteral("CustomerId"), details.value(QLatin1String("CustomerId"))},
        {QStringLiteral("Resource"), details.value(QLatin1String("Resource"))},
        {QStringLiteral("FileSize"), details.value(QLatin1String("FileSize"))},
        {QStringLiteral("Origin"), details.value(QLatin1String("Origin"))},
        {QStringLiteral("ExternalId"), details.value(QLatin1String("ExternalId"))},
        {QStringLiteral("Progress"), details.value(QLatin1String("Progress"))},
        {QStringLiteral("Status"), details.value(QLatin1String("Status"))},
        {QStringLiteral("ResourceDetails"), details.value(QLatin1String("ResourceDetails"))},
        {QStringLiteral("Deleted"), false},
        {QStringLiteral("CreatedBy"), userEmail},
        {QStringLiteral("CreatedDate"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("ModifiedBy"), userEmail},
        {QStringLiteral("ModifiedDate"), modifiedText},
    };
    // Nothing looks for an existing item with the same resource and user, so repeating a request
    // adds another item with its own id.
    items.append(item);
    response.status = 201;
    response.SetJson(item);
}
