#include "rest/RestDecode.h"

namespace RestDecode {

bool DecodeBoolean(const RestResponse& response)
{
    return JsonMapper::Deserialize<bool>(response.Utf8());
}

bool ApplyStatusRules(const RestResponse& response, StatusRules rules)
{
    if (rules.unauthorizedIsDenied && response.StatusCode == 401)
        throw UnauthorizedAccessException();
    if (rules.notFoundIsNoResult && response.StatusCode == 404)
        return true;
    response.EnsureSuccessStatusCode();
    return false;
}

QCoro::Task<void> SendWithoutResult(RestClient client, RestRequest request,
                                    CancellationToken cancellationToken, StatusRules rules)
{
    const RestResponse response = co_await client.SendAsync(std::move(request), cancellationToken);
    ApplyStatusRules(response, rules);
}

QCoro::Task<QString> SendForText(RestClient client, RestRequest request, CancellationToken cancellationToken,
                                 StatusRules rules)
{
    const RestResponse response = co_await client.SendAsync(std::move(request), cancellationToken);
    if (ApplyStatusRules(response, rules))
        co_return QString();
    co_return response.Text();
}

QCoro::Task<bool> SendForSuccessFlag(RestClient client, RestRequest request,
                                     CancellationToken cancellationToken)
{
    const RestResponse response = co_await client.SendAsync(std::move(request), cancellationToken);
    co_return response.IsSuccessStatusCode();
}

} // namespace RestDecode
