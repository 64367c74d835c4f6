#pragma once
// The base of every client class. It parses the endpoint once, builds a new RestClient for
// each call (the endpoint as base address, then the class's SetDefaultPropertiesForClient),
// and offers the ways a call ends. An operation is then a verb, a path template, a body and
// an answer type, and nothing else:
//
//     QCoro::Task<std::optional<LibrariesApis::CategoryList>>
//     LibrariesApis::GetCategories(QUuid libraryId, CancellationToken cancellationToken) const
//     {
//         const QString address = Format(QStringLiteral("v1/libraries/{0}/categories"), {Guid(libraryId)});
//         co_return co_await Send<CategoryList>(RestRequest("GET", address), cancellationToken);
//     }
//
// Operations are coroutines, so every failure, also of an argument, arrives through the
// returned task. (g++ 12 cannot compile a braced list inside a co_await expression: build
// the address first.) Each Send helper takes its own copies of what the call needs before it
// first waits: the client object may go while the call runs.
#include "rest/RestDecode.h"

#include <QUrl>

class RestApi
{
public:
    virtual ~RestApi() = default;

    const QUrl& Endpoint() const { return _endpoint; }

    // ("Authorization", "Bearer "): the token is appended per client or per call; a null
    // token leaves the bare scheme. The classes' own `_authorizationHeader` fields name it.
    static inline const RestHeader BEARER_SCHEME{QStringLiteral("Authorization"), QStringLiteral("Bearer ")};
    static RestHeader BearerHeader(const QString& accessToken)
    {
        return {BEARER_SCHEME.Name, BEARER_SCHEME.Value + accessToken};
    }

protected:
    // FormatException when the endpoint text is not an absolute address.
    explicit RestApi(const QString& endpointText);
    RestApi(const RestApi&) = default;
    RestApi(RestApi&&) = default;
    RestApi& operator=(const RestApi&) = default;
    RestApi& operator=(RestApi&&) = default;

    // The class's one hook: the time-out and the default headers, in order, of each call's
    // client. The base address is set already; left alone, the client waits 30 s and sends
    // no default headers.
    virtual void SetDefaultPropertiesForClient(RestClient& client) const;

    // A fresh client for one call.
    RestClient CreateClient() const;

    // The answer decoded as T, after the call's status rules and the general rule.
    template <class T>
    QCoro::Task<RestDecode::Result<T>> Send(RestRequest request, CancellationToken cancellationToken,
                                            RestDecode::StatusRules rules = {}) const
    {
        return RestDecode::Send<T>(CreateClient(), std::move(request), std::move(cancellationToken), rules);
    }
    // The answer body is not read.
    QCoro::Task<void> SendWithoutResult(RestRequest request, CancellationToken cancellationToken,
                                        RestDecode::StatusRules rules = {}) const;
    // The answer body as text, undecoded.
    QCoro::Task<QString> SendForText(RestRequest request, CancellationToken cancellationToken,
                                     RestDecode::StatusRules rules = {}) const;
    // Whether the status lies within 200..299.
    QCoro::Task<bool> SendForSuccessFlag(RestRequest request, CancellationToken cancellationToken) const;
    // The whole answer, for an operation with status rules of its own.
    QCoro::Task<RestResponse> SendForResponse(RestRequest request, CancellationToken cancellationToken) const;

private:
    QUrl _endpoint;
};
