#pragma once
// How a client class turns an answer into its result: the operation's own status rules
// first, then the general rule (anything outside 200..299 fails), then the body read as
// JSON into the result type. JSON null is "no result": nullptr for a notifying record,
// std::nullopt for everything else (plain records, lists, flags).
#include "foundation/JsonMapper.h"
#include "rest/RestClient.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace RestDecode {

template <class T> struct ResultOf
{
    using type = std::optional<T>;
};
template <class R> struct ResultOf<std::shared_ptr<R>>
{
    using type = std::shared_ptr<R>;
};
// What an operation that decodes T returns.
template <class T> using Result = typename ResultOf<T>::type;

namespace detail {
// The mapper's error again, naming the call and the answer's content type.
[[noreturn]] void ThrowJsonError(const RestResponse& response, const JsonException& error);
} // namespace detail

// The body as T. A 2xx web page is an HTTP request error (RestResponse::EnsureNotWebPage);
// text that is not JSON, or JSON of the wrong shape, is a JsonException naming the call.
template <class T> Result<T> Decode(const RestResponse& response)
{
    response.EnsureNotWebPage();
    try {
        if constexpr (std::is_same_v<Result<T>, T>)
            return JsonMapper::Deserialize<T>(response.Utf8());
        else
            return JsonMapper::Deserialize<std::optional<T>>(response.Utf8());
    } catch (const JsonException& error) {
        detail::ThrowJsonError(response, error);
    }
}

// The body as one JSON Boolean; null or any other value is a JsonException.
bool DecodeBoolean(const RestResponse& response);

// The special status rules an operation may list, applied before the general rule.
struct StatusRules
{
    // HTTP 404 finishes the call with no result; nothing is decoded.
    bool notFoundIsNoResult = false;
    // HTTP 401 fails with UnauthorizedAccessException.
    bool unauthorizedIsDenied = false;
};

// Applies the listed rules, then the general rule. Returns true when the call finishes
// with no result; throws for a status that fails it.
bool ApplyStatusRules(const RestResponse& response, StatusRules rules);

// One call: send, status rules, decode. Takes its own copies of everything it uses, so the
// client object that built the request may go while the call runs.
template <class T>
QCoro::Task<Result<T>> Send(RestClient client, RestRequest request, CancellationToken cancellationToken,
                            StatusRules rules = {})
{
    const RestResponse response = co_await client.SendAsync(std::move(request), cancellationToken);
    if (ApplyStatusRules(response, rules))
        co_return Result<T>{};
    co_return Decode<T>(response);
}

// A call whose answer body is not read: only the status rules apply, and a 2xx web page
// fails, since the service cannot have seen the call.
QCoro::Task<void> SendWithoutResult(RestClient client, RestRequest request,
                                    CancellationToken cancellationToken, StatusRules rules = {});

// A call whose result is the answer body as text, undecoded.
QCoro::Task<QString> SendForText(RestClient client, RestRequest request, CancellationToken cancellationToken,
                                 StatusRules rules = {});

// A call whose result is whether the status lies within 200..299. It never fails on the
// status; network failures, a 2xx web page, time-out and cancellation still reach the caller.
QCoro::Task<bool> SendForSuccessFlag(RestClient client, RestRequest request,
                                     CancellationToken cancellationToken);

} // namespace RestDecode
