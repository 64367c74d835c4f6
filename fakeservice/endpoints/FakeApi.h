#pragma once
// What the endpoint families share: the service's error answer, the admission checks
// (bearer token, fixed key), checked query and route values, pages, and the seed sections
// with the state the families keep beside them. Hold the state lock where a function takes
// the school. Every function that answers a refusal returns false (or nullopt) after
// filling the response.
#include "fakeservice/core/FakeRequest.h"
#include "fakeservice/core/FakeResponse.h"
#include "fakeservice/core/FakeSchool.h"

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

class FakeService;

// Answers the refusal and returns false when a request may not reach the handler.
using FakeRouteCheck = std::function<bool(const FakeRequest&, FakeResponse&)>;

namespace FakeApi {

// {"Message": message} with the status, as the service's API errors look.
void Error(FakeResponse& response, int status, const QString& message);

// 401 unless the request carries a bearer token.
bool RequireBearer(const FakeRequest& request, FakeResponse& response, FakeService& service);
// 401 unless the header is sent once and carries exactly the key.
bool RequireKey(const FakeRequest& request, FakeResponse& response, QByteArrayView header,
                const QString& key);

// The same two as the admission checks of a family's routes (FakeRoutes). The key is read at
// each request, so a test may change it.
FakeRouteCheck Bearer(FakeService& service);
FakeRouteCheck Key(QByteArray header, std::function<QString()> key);

// A decimal query value of at least `minimum`; 400 when it is missing or is not one.
bool IntQuery(const FakeRequest& request, FakeResponse& response, const QString& name, int minimum,
              int* value);
// A GUID query value; 400 when it is missing or is not one.
bool GuidQuery(const FakeRequest& request, FakeResponse& response, const QString& name, QUuid* value);
// The JSON object the body holds; 415 unless the body is declared JSON, 400 with `notAnObject`
// unless it parses to an object.
bool JsonObjectBody(const FakeRequest& request, FakeResponse& response, const QString& notAnObject,
                    QJsonObject* body);
// The "page" query value, a whole number from 1; answers 400 and returns nullopt otherwise.
std::optional<qint32> RequirePage(const FakeRequest& request, FakeResponse& response);

// A route placeholder holding a GUID as ParseGuid reads one; nullopt when it does not.
std::optional<QUuid> GuidParam(const FakeRequest& request, const QString& name);
// A text whose only form is the hyphenated GUID of any case.
std::optional<QUuid> ParseGuid(const QString& text);
QString GuidText(const QUuid& id);
// A decimal 32-bit integer, nothing else (no sign "+", blanks or fractions).
std::optional<qint32> ParseInt(const QString& text);
// A region code the service knows: "AU", "NZ", "GB" or "ZA".
bool IsRegion(const QString& code);

// {"Page", "TotalItems", "PageSize", "TotalPages"} of a list cut into pages of pageSize.
QJsonObject Pagination(int page, int totalItems, int pageSize);
// Page `page` (from 1) of the items; empty past the end.
QJsonArray Page(const QJsonArray& items, int page, int pageSize);
template <class T> QList<T> Page(const QList<T>& items, qint32 page, qint32 size)
{
    const qint64 start = qint64(page - 1) * size;
    if (start >= items.size())
        return {};
    return items.mid(start, size);
}

// A record's text, or its GUID (null when it holds none).
QString Text(const QJsonObject& record, const char* key);
// A seed record's "ThumbUrl" that starts with "{Thumbnails}" points at the service's own
// pictures ("<web address>/thumbs/<name>.png") in the answer.
QJsonObject WithServedThumbnail(const FakeService& service, QJsonObject record);
QUuid Guid(const QJsonObject& record, const char* key);
// The elements of an array as objects, an element of any other kind as an empty one.
QList<QJsonObject> Objects(const QJsonValue& value);
// The record without the keys that only the service keeps.
QJsonObject Without(QJsonObject record, const QStringList& keys);

// The seed section of that name as an object; throws std::runtime_error when it is missing
// or is not an object.
QJsonObject Section(FakeService& service, const QString& name);
// A named section of the school as an array of objects; empty when absent.
QList<QJsonObject> Objects(const FakeSchool& school, const QString& name);
void SetObjects(FakeSchool& school, const QString& name, const QList<QJsonObject>& objects);
void Append(FakeSchool& school, const QString& name, const QJsonObject& object);

} // namespace FakeApi
