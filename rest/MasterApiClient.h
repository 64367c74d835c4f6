#pragma once
// The master API, one for all regions: the school's master customer, looked up by its CRM
// number with the user's master token.
#include "records/MasterCustomer.h"
#include "rest/RestApi.h"

#include <optional>

class MasterApiClient : public RestApi
{
public:
    // ("Authorization", "Bearer "): completed per call with the master token.
    static inline const RestHeader& _authorizationHeader = BEARER_SCHEME;

    // FormatException when the endpoint text is not an absolute address.
    explicit MasterApiClient(const QString& endpointText);

    // A rejected master token (HTTP 401) is UnauthorizedAccessException.
    QCoro::Task<std::optional<MasterCustomer>>
    GetMasterCustomer(qint32 crmId, const QString& masterToken,
                      CancellationToken cancellationToken = {}) const;
};
