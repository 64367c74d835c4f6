#pragma once
// A separate workspace endpoint: read a workspace item by id or by tracking code and user,
// and register a new one. Nothing in the application builds it yet and the endpoint tables
// have no entry for it, so its address is whatever the creator gives.
#include "records/WorkspaceItem.h"
#include "rest/RestApi.h"
#include "rest/WorkspaceRegisterDetails.h"

#include <QDateTime>
#include <QUuid>
#include <optional>

class WorkspaceApis : public RestApi
{
public:
    using RegisterDetails = WorkspaceRegisterDetails;

    static inline const QString MimeJson = QStringLiteral("application/json");
    static inline const QString DEFAULT_WORKSPACE_KEY =
        QStringLiteral("2f9a4c1d-6b3e-4a7f-9d2c-8e1b5a3f6c04");

    // Throws FormatException when the endpoint text is not an absolute address.
    explicit WorkspaceApis(const QString& endpointText);

    // The "x-workspaces-auth-token" value, a setting of the class (the deployment file's
    // "Keys.WorkspaceKey" replaces the default); read at each call.
    static QString WorkspaceKey();
    static void SetWorkspaceKey(QString key);

    // GET /workspaces/{id}.
    QCoro::Task<std::optional<WorkspaceItem>> GetItem(qint32 id, CancellationToken cancellationToken) const;
    // GET /workspace/resources/{escaped tracking code}?useremail={escaped e-mail}.
    QCoro::Task<std::optional<WorkspaceItem>> GetItemByUser(QString userEmail, QString trackingCode,
                                                            CancellationToken cancellationToken) const;
    // POST /workspaces with the details as JSON, ModifiedDate now in UTC. True once
    // registered: any status outside 200..299 fails the call instead.
    QCoro::Task<bool> Register(QString userEmail, QUuid customerId, QString resource, qint64 fileSize,
                               QString origin, QString externalId, qint64 progress, QString status,
                               QString resourceDetails, CancellationToken cancellationToken) const;

protected:
    void SetDefaultPropertiesForClient(RestClient& client) const override;

private:
    static RestHeader _authorizationHeader();
};
