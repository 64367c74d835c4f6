/*
 * Fetches a school's master customer by CRM number with one GET, adding the caller's master token
 * to that request because the client is built without one.
 */
#include "rest/MasterApiClient.h"

MasterApiClient::MasterApiClient(const QString& endpointText) : RestApi(endpointText) {}

QCoro::Task<std::optional<MasterCustomer>>
MasterApiClient::GetMasterCustomer(qint32 crmId, const QString& masterToken,
                                   CancellationToken cancellationToken) const
{
    RestRequest request("GET",
                        RestArgs::Format(QStringLiteral("v1/customers?crmid={0}"), {RestArgs::Int(crmId)}));
    request.AddHeader(BearerHeader(masterToken));
    co_return co_await Send<MasterCustomer>(std::move(request), cancellationToken,
                                            RestDecode::StatusRules{.unauthorizedIsDenied = true});
}
