#include "rest/WorkspaceApis.h"

#include "foundation/JsonMapper.h"
#include "rest/RestDecode.h"
#include "rest/RestKeySetting.h"

namespace {

RestKeySetting& WorkspaceKeySetting()
{
    static RestKeySetting setting(WorkspaceApis::DEFAULT_WORKSPACE_KEY);
    return setting;
}

QCoro::Task<bool> RegisterAsync(RestClient client, RestRequest request, CancellationToken cancellationToken)
{
    co_await RestDecode::SendWithoutResult(std::move(client), std::move(request),
                                           std::move(cancellationToken));
    co_return true;
}

} // namespace

WorkspaceApis::WorkspaceApis(const QString& endpointText)
    : _endpoint(RestClient(endpointText, RestClient::DEFAULT_TIMEOUT).Endpoint())
{
}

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

RestClient WorkspaceApis::SetDefaultPropertiesForClient() const
{
    return RestClient(QString::fromUtf8(_endpoint.toEncoded()), RestClient::DEFAULT_TIMEOUT,
                      {_authorizationHeader()});
}

QCoro::Task<std::optional<WorkspaceItem>> WorkspaceApis::GetItem(qint32 id,
                                                                 CancellationToken cancellationToken) const
{
    const QString address = RestArgs::Format(QStringLiteral("/workspaces/{0}"), {RestArgs::Int(id)});
    return RestDecode::Send<WorkspaceItem>(SetDefaultPropertiesForClient(), RestRequest("GET", address),
                                           std::move(cancellationToken));
}

QCoro::Task<std::optional<WorkspaceItem>>
WorkspaceApis::GetItemByUser(QString userEmail, QString trackingCode,
                             CancellationToken cancellationToken) const
{
    const QString address = RestArgs::Format(QStringLiteral("/workspace/resources/{0}?useremail={1}"),
                                             {RestArgs::Escape(trackingCode), RestArgs::Escape(userEmail)});
    return RestDecode::Send<WorkspaceItem>(SetDefaultPropertiesForClient(), RestRequest("GET", address),
                                           std::move(cancellationToken));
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
    return RegisterAsync(SetDefaultPropertiesForClient(), std::move(request), std::move(cancellationToken));
}
