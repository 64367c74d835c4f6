#pragma once
// The master API, one for all regions: the school's master customer, looked up by its CRM
// number with the user's master token.
#include "records/MasterCustomer.h"
#include "rest/RestClient.h"

#include <optional>

class MasterApiClient
{
public:
    // ("Authorization", "Bearer "): completed per call with the master token.
    static inline const RestHeader _authorizationHeader{QStringLiteral("Authorization"),
                                                        QStringLiteral("Bearer ")};

    // FormatException when the endpoint text is not an absolute address.
    explicit MasterApiClient(const QString& endpointText);

    const QUrl& Endpoint() const { return _client.Endpoint(); }

    // A rejected master token (HTTP 401) is UnauthorizedAccessException.
    QCoro::Task<std::optional<MasterCustomer>>
    GetMasterCustomer(qint32 crmId, const QString& masterToken,
                      CancellationToken cancellationToken = {}) const;

private:
    RestClient _client;
};
