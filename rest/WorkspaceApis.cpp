#include "rest/WorkspaceApis.h"

#include "foundation/JsonMapper.h"
#include "rest/RestKeySetting.h"

namespace {

RestKeySetting& WorkspaceKeySetting()
{
    static RestKeySetting setting(WorkspaceApis::DEFAULT_WORKSPACE_KEY, Config::WORKSPACE_KEY);
    return setting;
}

} // namespace

WorkspaceApis::WorkspaceApis(const QString& endpointText) : RestApi(endpointText) {}

QString WorkspaceApis::WorkspaceKey()
{
    return WorkspaceKeySetting().Value();
}

void WorkspaceApis::SetWorkspaceKey(QString key)
{
    WorkspaceKeySetting().Set(std::move(key));
}

RestHeader WorkspaceApis::_authorizationHeader()
{
    return {QStringLiteral("x-workspaces-auth-token"), WorkspaceKey()};
}

void WorkspaceApis::SetDefaultPropertiesForClient(RestClient& client) const
{
    client.AddDefaultHeader(_authorizationHeader());
}

QCoro::Task<std::optional<WorkspaceItem>> WorkspaceApis::GetItem(qint32 id,
                                                                 CancellationToken cancellationToken) const
{
    const QString address = RestArgs::Format(QStringLiteral("/workspaces/{0}"), {RestArgs::Int(id)});
    co_return co_await Send<WorkspaceItem>(RestRequest("GET", address), cancellationToken);
}

QCoro::Task<std::optional<WorkspaceItem>>
WorkspaceApis::GetItemByUser(QString userEmail, QString trackingCode,
                             CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(QStringLiteral("/workspace/resources/{0}?useremail={1}"),
                         {RestArgs::EscapeSegment(trackingCode), RestArgs::Escape(userEmail)});
    co_return co_await Send<WorkspaceItem>(RestRequest("GET", address), cancellationToken);
}

QCoro::Task<bool> WorkspaceApis::Register(QString userEmail, QUuid customerId, QString resource,
                                          qint64 fileSize, QString origin, QString externalId,
                                          qint64 progress, QString status, QString resourceDetails,
                                          CancellationToken cancellationToken) const
{
    RegisterDetails details;
    details.UserEmail = std::move(userEmail);
    details.CustomerId = customerId;
    details.Resource = std::move(resource);
    details.FileSize = fileSize;
    details.Origin = std::move(origin);
    details.ExternalId = std::move(externalId);
    details.Progress = progress;
    details.Status = std::move(status);
    details.ResourceDetails = std::move(resourceDetails);
    details.ModifiedDate = QDateTime::currentDateTimeUtc();
    RestRequest request("POST", QStringLiteral("/workspaces"));
    request.SetContent(JsonMapper::Serialize(details),
                       (MimeJson + QStringLiteral("; charset=utf-8")).toLatin1());
    co_await SendWithoutResult(std::move(request), cancellationToken);
    co_return true;
}
