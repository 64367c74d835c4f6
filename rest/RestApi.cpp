#include "rest/RestApi.h"

RestApi::RestApi(const QString& endpointText)
    : _endpoint(RestClient(endpointText, RestClient::DEFAULT_TIMEOUT).Endpoint())
{
}

void RestApi::SetDefaultPropertiesForClient(RestClient&) const {}

RestClient RestApi::CreateClient() const
{
    RestClient client(_endpoint);
    SetDefaultPropertiesForClient(client);
    return client;
}

QCoro::Task<void> RestApi::SendWithoutResult(RestRequest request, CancellationToken cancellationToken,
                                             RestDecode::StatusRules rules) const
{
    return RestDecode::SendWithoutResult(CreateClient(), std::move(request), std::move(cancellationToken),
                                         rules);
}

QCoro::Task<QString> RestApi::SendForText(RestRequest request, CancellationToken cancellationToken,
                                          RestDecode::StatusRules rules) const
{
    return RestDecode::SendForText(CreateClient(), std::move(request), std::move(cancellationToken), rules);
}

QCoro::Task<bool> RestApi::SendForSuccessFlag(RestRequest request, CancellationToken cancellationToken) const
{
    return RestDecode::SendForSuccessFlag(CreateClient(), std::move(request), std::move(cancellationToken));
}

namespace {
QCoro::Task<RestResponse> SendWith(RestClient client, RestRequest request,
                                   CancellationToken cancellationToken)
{
    co_return co_await client.SendAsync(std::move(request), std::move(cancellationToken));
}
} // namespace

QCoro::Task<RestResponse> RestApi::SendForResponse(RestRequest request,
                                                   CancellationToken cancellationToken) const
{
    return SendWith(CreateClient(), std::move(request), std::move(cancellationToken));
}
