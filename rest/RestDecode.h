#pragma once
// What the client classes do with an answer once it is back: the general status rule and
// the JSON decoding, in one place.
//
// Result shapes follow the mapper (core/JsonMapper.h): std::optional<Gadget>,
// std::shared_ptr<NotifyingRecord> and std::optional<QList<...>> give "no result" for a
// JSON null answer; an empty body reads as JSON null, as the service's JSON reader has it.
//
// The coroutines take the client and the request by value, so the client class that made
// them may go while the call waits.
#include "core/JsonMapper.h"
#include "rest/RestClient.h"

#include <QList>
#include <optional>

namespace RestDecode {

inline bool IsBlank(const QByteArray& body)
{
    for (const char c : body) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

// The answer text decoded as T (throws JsonException when it is not of T's shape).
template <class T> T Json(const RestResponse& response)
{
    const QByteArray body = response.Utf8();
    return JsonMapper::Deserialize<T>(IsBlank(body) ? QByteArrayLiteral("null") : body);
}

// Sends, applies the general status rule, and leaves the answer body unread.
inline QCoro::Task<void> SendAsync(RestClient client, RestRequest request, CancellationToken cancelToken)
{
    const RestResponse response = co_await client.SendAsync(std::move(request), cancelToken);
    response.EnsureSuccessStatusCode();
}

// Sends, applies the general status rule, and decodes the answer as T.
template <class T>
QCoro::Task<T> FetchAsync(RestClient client, RestRequest request, CancellationToken cancelToken)
{
    const RestResponse response = co_await client.SendAsync(std::move(request), cancelToken);
    response.EnsureSuccessStatusCode();
    co_return Json<T>(response);
}

// A list that must be there: a JSON null answer is a missing argument, not an empty list.
template <class T> QList<T> RequireList(std::optional<QList<T>> list)
{
    if (!list)
        throw ArgumentNullException(QStringLiteral("collection"));
    return std::move(*list);
}

} // namespace RestDecode
