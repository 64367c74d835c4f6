#include "fakeservice/endpoints/FakeApi.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <stdexcept>

namespace FakeApi {

bool RequireBearer(const FakeRequest& request, FakeResponse& response, FakeService& service)
{
    if (FakeAuth::IsValidBearer(request, service))
        return true;
    Error(response, 401, QStringLiteral("Authorization has been denied for this request."));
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
    if (!request.Header("Content-Type").startsWith("application/json")) {
        Error(response, 415, QStringLiteral("The request body must be JSON."));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = request.Json(&error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        Error(response, 400, notAnObject);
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
        Error(response, 400, QStringLiteral("The value '%1' is not valid for %2.").arg(text, name));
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
        Error(response, 400, QStringLiteral("The value '%1' is not valid for %2.").arg(text, name));
        return false;
    }
    *value = *id;
    return true;
}

std::optional<QUuid> ParseGuid(const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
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
    const int totalPages = pageSize > 0 ? (totalItems + pageSize - 1) / pageSize : 0;
    return {{QStringLiteral("Page"), page},
            {QStringLiteral("TotalItems"), totalItems},
            {QStringLiteral("PageSize"), pageSize},
            {QStringLiteral("TotalPages"), totalPages}};
}

QJsonArray Page(const QJsonArray& items, int page, int pageSize)
{
    QJsonArray result;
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
            throw std::runtime_error("seed section " + name.toStdString() + " is missing or not an object");
        return section.toObject();
    });
}

void Error(FakeResponse& response, int status, const QString& message)
{
    response.SetStatus(status);
    response.SetJson(QJsonObject{{QStringLiteral("Message"), message}});
}

bool RequireKey(const FakeRequest& request, FakeResponse& response, QByteArrayView header, const QString& key)
{
    const QList<QByteArray> values = request.HeaderValues(header);
    if (values.size() == 1 && values.first() == key.toUtf8())
        return true;
    Error(response, 401, QStringLiteral("Authorization has been denied for this request."));
    return false;
}

FakeRouteCheck Bearer(FakeService& service)
{
    return [&service](const FakeRequest& request, FakeResponse& response) {
        return RequireBearer(request, response, service);
    };
}

FakeRouteCheck Key(QByteArray header, std::function<QString()> key)
{
    return [header = std::move(header), key = std::move(key)](const FakeRequest& request,
                                                              FakeResponse& response) {
        return RequireKey(request, response, header, key());
    };
}

std::optional<qint32> ParseInt(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,10}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

std::optional<qint32> RequirePage(const FakeRequest& request, FakeResponse& response)
{
    const auto page = ParseInt(request.QueryValue(QStringLiteral("page")));
    if (!page || *page < 1) {
        Error(response, 400, QStringLiteral("The page must be a whole number from 1."));
        return std::nullopt;
    }
    return page;
}

bool IsRegion(const QString& code)
{
    static const QStringList regions{QStringLiteral("AU"), QStringLiteral("NZ"), QStringLiteral("GB"),
                                     QStringLiteral("ZA")};
    return regions.contains(code);
}

QString Text(const QJsonObject& record, const char* key)
{
    return record.value(QLatin1String(key)).toString();
}

QUuid Guid(const QJsonObject& record, const char* key)
{
    return QUuid::fromString(record.value(QLatin1String(key)).toString());
}

QJsonObject Without(QJsonObject record, const QStringList& keys)
{
    for (const QString& key : keys)
        record.remove(key);
    return record;
}

QList<QJsonObject> Objects(const FakeSchool& school, const QString& name)
{
    QList<QJsonObject> objects;
    const QJsonArray array = school.sections.value(name).toArray();
    for (const QJsonValue& value : array) {
        if (value.isObject())
            objects.append(value.toObject());
    }
    return objects;
}

void SetObjects(FakeSchool& school, const QString& name, const QList<QJsonObject>& objects)
{
    QJsonArray array;
    for (const QJsonObject& object : objects)
        array.append(object);
    school.sections.insert(name, array);
}

void Append(FakeSchool& school, const QString& name, const QJsonObject& object)
{
    QJsonArray array = school.sections.value(name).toArray();
    array.append(object);
    school.sections.insert(name, array);
}

} // namespace FakeApi

namespace FakeApi {

QJsonObject WithServedThumbnail(const FakeService& service, QJsonObject record)
{
    static const QString placeholder = QStringLiteral("{Thumbnails}");
    const QString thumbnail = Text(record, "ThumbUrl");
    if (thumbnail.startsWith(placeholder))
        record.insert(QStringLiteral("ThumbUrl"), service.BaseUrl(FakeFamily::Web) + QStringLiteral("/thumbs") +
                                                      thumbnail.mid(placeholder.size()));
    return record;
}

} // namespace FakeApi
