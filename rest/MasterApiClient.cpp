#include "rest/MasterApiClient.h"

#include "rest/RestDecode.h"

MasterApiClient::MasterApiClient(const QString& endpointText)
    : _client(endpointText, RestClient::DEFAULT_TIMEOUT)
{
}

QCoro::Task<std::optional<MasterCustomer>>
MasterApiClient::GetMasterCustomer(qint32 crmId, const QString& masterToken,
                                   CancellationToken cancellationToken) const
{
    RestRequest request("GET",
                        RestArgs::Format(QStringLiteral("v1/customers?crmid={0}"), {RestArgs::Int(crmId)}));
    request.AddHeader(_authorizationHeader.Name, _authorizationHeader.Value + masterToken);
    return RestDecode::Send<MasterCustomer>(_client, std::move(request), std::move(cancellationToken),
                                            RestDecode::StatusRules{.unauthorizedIsDenied = true});
}
