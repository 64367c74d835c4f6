/*
 * Turns answers that RestClient has already read into a flag, a text, a plain completion or an
 * exception. The coroutines take the client and request by value and judge the status only after
 * SendAsync returns, so time-outs and cancellation pass through them untouched.
 */
#include "rest/RestDecode.h"

namespace RestDecode {

void detail::ThrowJsonError(const RestResponse& response, const JsonException& error)
{
    const QString contentType = response.ContentType.isEmpty() ? QStringLiteral("no content type")
                                                               : QString::fromLatin1(response.ContentType);
    // One arg() call fills all three places in a single pass, so a percent escape in the call's
    // path, such as %20, is not taken for a placeholder.
    throw JsonException(QStringLiteral("%1: the answer (%2) is not the data expected: %3")
                            .arg(response.Call, contentType, error.Message()));
}

bool DecodeBoolean(const RestResponse& response)
{
    response.EnsureNotWebPage();
    try {
        return JsonMapper::Deserialize<bool>(response.Utf8());
    } catch (const JsonException& error) {
        detail::ThrowJsonError(response, error);
    }
}

bool ApplyStatusRules(const RestResponse& response, StatusRules rules)
{
    // Must precede the general rule, which would turn the 401 into an HttpRequestException.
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
    if (!ApplyStatusRules(response, rules))
        response.EnsureNotWebPage();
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
    // Comes before the flag is read: a sign-in page sent with status 200 would otherwise count as
    // true. A 404 or 500 passes this check and gives false.
    response.EnsureNotWebPage();
    co_return response.IsSuccessStatusCode();
}

} // namespace RestDecode
