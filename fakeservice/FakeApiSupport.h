#pragma once
// What the main-API routes of the local service share beyond FakeSections: the bearer
// check, checked query arguments, pages, and the seed sections they start from. Every
// function that answers a refusal returns false after filling the response.
#include "fakeservice/FakeRequest.h"
#include "fakeservice/FakeResponse.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUuid>
#include <optional>

class FakeService;

namespace FakeApiSupport {

// 401 unless the request carries a bearer token.
bool RequireBearer(const FakeRequest& request, FakeResponse& response, FakeService& service);
// A decimal query value of at least `minimum`; 400 when it is missing or is not one.
bool IntQuery(const FakeRequest& request, FakeResponse& response, const QString& name, int minimum,
              int* value);
// A GUID query value; 400 when it is missing or is not one.
bool GuidQuery(const FakeRequest& request, FakeResponse& response, const QString& name, QUuid* value);
// The JSON object the body holds; 415 unless the body is declared JSON, 400 with `notAnObject`
// unless it parses to an object.
bool JsonObjectBody(const FakeRequest& request, FakeResponse& response, const QString& notAnObject,
                    QJsonObject* body);
// A route placeholder holding a GUID in any of its text forms; nullopt when it does not.
std::optional<QUuid> GuidParam(const FakeRequest& request, const QString& name);
// A text whose only form is the hyphenated GUID of any case.
std::optional<QUuid> ParseGuid(const QString& text);
QString GuidText(const QUuid& id);

// The elements of an array as objects, an element of any other kind as an empty one.
QList<QJsonObject> Objects(const QJsonValue& value);

// {"Page", "TotalItems", "PageSize", "TotalPages"} of a list cut into pages of pageSize.
QJsonObject Pagination(int page, int totalItems, int pageSize);
// Page `page` (from 1) of the items; empty past the end.
QJsonArray Page(const QJsonArray& items, int page, int pageSize);

// The seed section of that name as an object; throws std::runtime_error when it is missing.
QJsonObject Section(FakeService& service, const QString& name);

} // namespace FakeApiSupport
