#pragma once
// Status rules and answer decoding shared by the client classes, and the usual shape of a
// call: send, apply the operation's own rules, then the general rule, then decode.
//
// Result shapes: a plain record is std::optional<R>, a notifying record std::shared_ptr<R>,
// a list std::optional<QList<...>>. The JSON literal null, and a rule that ends a call with
// no result, give the empty value of that shape.
#include "core/JsonMapper.h"
#include "rest/RestClient.h"

#include <qcoro/qcorotask.h>

namespace RestDecode {

// Rules that an operation applies before the general one.
enum StatusRule : unsigned
{
    NoRule = 0,
    // 401: the unauthorized-access error, which callers tell apart from every other failure.
    UnauthorizedOn401 = 1u << 0,
    // 404: no result; nothing is decoded.
    NoResultOn404 = 1u << 1,
};

inline void ApplyUnauthorizedRule(const RestResponse& response)
{
    if (response.StatusCode == 401)
        throw UnauthorizedAccessException();
}

// The answer body read as JSON into T (see the shapes above). JsonException when it does not fit.
template <class T> T Json(const RestResponse& response)
{
    return JsonMapper::Deserialize<T>(response.Utf8());
}

// The rules in order, then the general rule. False when a rule ended the call with no result.
inline bool ApplyStatusRules(const RestResponse& response, unsigned rules)
{
    if (rules & UnauthorizedOn401)
        ApplyUnauthorizedRule(response);
    if ((rules & NoResultOn404) && response.StatusCode == 404)
        return false;
    response.EnsureSuccessStatusCode();
    return true;
}

// The coroutines below take everything by value: the client object that made the request
// may be gone before the answer arrives.

template <class T>
QCoro::Task<T> SendForJson(RestClient client, RestRequest request, CancellationToken cancellationToken,
                           unsigned rules = NoRule)
{
    const RestResponse response = co_await client.SendAsync(std::move(request), std::move(cancellationToken));
    if (!ApplyStatusRules(response, rules))
        co_return T{};
    co_return Json<T>(response);
}

// The answer body as text, undecoded.
inline QCoro::Task<QString> SendForText(RestClient client, RestRequest request,
                                        CancellationToken cancellationToken, unsigned rules = NoRule)
{
    const RestResponse response = co_await client.SendAsync(std::move(request), std::move(cancellationToken));
    if (!ApplyStatusRules(response, rules))
        co_return QString();
    co_return response.Text();
}

// Only the status counts; the body is not looked at.
inline QCoro::Task<void> SendForNothing(RestClient client, RestRequest request,
                                        CancellationToken cancellationToken, unsigned rules = NoRule)
{
    const RestResponse response = co_await client.SendAsync(std::move(request), std::move(cancellationToken));
    ApplyStatusRules(response, rules);
}

} // namespace RestDecode
