/*
 * Checks and list helpers that route handlers use while building their answers. The checks that
 * take a response write their output pointer only on success, so after false a handler returns and
 * leaves its value unread. GUIDs from the query and from the path both go through ParseGuid and so
 * share one accepted form.
 */
#include "fakeservice/FakeApiSupport.h"

#include "fakeservice/FakeAuth.h"
#include "fakeservice/FakeSections.h"
#include "fakeservice/FakeService.h"

#include <stdexcept>

namespace FakeApiSupport {

bool RequireBearer(const FakeRequest& request, FakeResponse& response, FakeService& service)
{
    if (FakeAuth::IsValidBearer(request, service))
        return true;
    FakeSections::Error(response, 401, QStringLiteral("Authorization has been denied for this request."));
    return false;
}

QList<QJsonObject> Objects(const QJsonValue& value)
{
    QList<QJsonObject> objects;
    for (const QJsonValue& each : value.toArray())
        objects.append(each.toObject());
    return objects;
}

bool JsonObjectBody(const FakeRequest& request, FakeResponse& response, const QString& notAnObject,
                    QJsonObject* body)
{
    // A prefix test, so "application/json; charset=utf-8" passes too.
    if (!request.Header("Content-Type").startsWith("application/json")) {
        FakeSections::Error(response, 415, QStringLiteral("The request body must be JSON."));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = request.Json(&error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        FakeSections::Error(response, 400, notAnObject);
        return false;
    }
    *body = document.object();
    return true;
}

bool IntQuery(const FakeRequest& request, FakeResponse& response, const QString& name, int minimum,
              int* value)
{
    const QString text = request.QueryValue(name);
    bool ok = false;
    const int number = text.toInt(&ok);
    if (text.isNull() || !ok || number < minimum) {
        FakeSections::Error(response, 400,
                            QStringLiteral("The value '%1' is not valid for %2.").arg(text, name));
        return false;
    }
    *value = number;
    return true;
}

bool GuidQuery(const FakeRequest& request, FakeResponse& response, const QString& name, QUuid* value)
{
    const QString text = request.QueryValue(name);
    const auto id = ParseGuid(text);
    if (!id) {
        FakeSections::Error(response, 400,
                            QStringLiteral("The value '%1' is not valid for %2.").arg(text, name));
        return false;
    }
    *value = *id;
    return true;
}

std::optional<QUuid> ParseGuid(const QString& text)
{
    // QUuid::fromString also reads a GUID in braces; the length test keeps that form out, as
    // braces make it 38 characters.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    // fromString reports unreadable text as the null id, so the one text that really spells that
    // id has to be told apart by comparison.
    if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

std::optional<QUuid> GuidParam(const FakeRequest& request, const QString& name)
{
    return ParseGuid(request.Param(name));
}

QString GuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

QJsonObject Pagination(int page, int totalItems, int pageSize)
{
    // Rounds up: 41 items at 20 a page give (41 + 19) / 20 = 3 pages. A page size of 0 gives 0
    // pages instead of dividing by zero.
    const int totalPages = pageSize > 0 ? (totalItems + pageSize - 1) / pageSize : 0;
    return {{QStringLiteral("Page"), page},
            {QStringLiteral("TotalItems"), totalItems},
            {QStringLiteral("PageSize"), pageSize},
            {QStringLiteral("TotalPages"), totalPages}};
}

QJsonArray Page(const QJsonArray& items, int page, int pageSize)
{
    QJsonArray result;
    // The product is taken in qsizetype so that a large page number does not overflow int on
    // 64-bit builds. Page 3 of 20 covers indexes 40 to 59; page 0 starts at -20 and the loop ends
    // at once.
    const qsizetype first = qsizetype(page - 1) * pageSize;
    for (qsizetype i = first; i >= 0 && i < items.size() && i < first + pageSize; ++i)
        result.append(items.at(i));
    return result;
}

QJsonObject Section(FakeService& service, const QString& name)
{
    return service.WithState([&name](FakeSchool& school) {
        const QJsonValue section = school.sections.value(name);
        if (!section.isObject())
            throw std::runtime_error("the seed has no section " + name.toStdString());
        return section.toObject();
    });
}

} // namespace FakeApiSupport
