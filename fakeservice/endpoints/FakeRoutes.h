#pragma once
// The one way an endpoint family registers its routes: on one host, each behind the
// family's admission check, with handlers that are members of the family's state (which
// the routes keep alive) or, for a family without state of its own, functions given the
// service.
//
//     std::shared_ptr<FakePlaylistEndpoints> self(new FakePlaylistEndpoints(service));
//     FakeRoutes routes(service, FakeFamily::MainApi, self, FakeApi::Bearer(service));
//     routes.Add("GET", QStringLiteral("/v1/playlists"), &FakePlaylistEndpoints::GetPlaylists);
//
//     FakeRoutes routes(service, FakeFamily::Notifications);     // handlers check for themselves
//     routes.Add("GET", QStringLiteral("/v1/app/notifications"), &List);  // void List(FakeService&, ...)
//
// Handlers run as every route does: on a server thread, under the service's state lock.
#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"

#include <functional>
#include <memory>
#include <type_traits>

template <class State> class FakeRoutes
{
public:
    // Routes whose handlers are members of `state`.
    FakeRoutes(FakeService& service, FakeFamily host, std::shared_ptr<State> state, FakeRouteCheck check = {})
        : _service(service), _host(host), _state(std::move(state)), _check(std::move(check))
    {
    }
    // Routes whose handlers take the service.
    FakeRoutes(FakeService& service, FakeFamily host,
               FakeRouteCheck check = {}) requires std::is_same_v<State, FakeService>
        : _service(service), _host(host), _state(&service, [](FakeService*) {}), _check(std::move(check))
    {
    }

    // The same family's routes on another host, behind the same check.
    FakeRoutes On(FakeFamily host) const
    {
        FakeRoutes other = *this;
        other._host = host;
        return other;
    }

    // `handler` is a member function of State, or a function of (State&, request, response).
    // Throws std::invalid_argument for a bad pattern (see FakeRoutePattern).
    template <class Handler>
    const FakeRoutes& Add(const QByteArray& method, const QString& pattern, Handler handler) const
    {
        static_assert(std::is_invocable_v<Handler, State&, const FakeRequest&, FakeResponse&>,
                      "a route handler takes the family's state, the request and the response");
        _service.Route(
            _host, method, pattern,
            [state = _state, check = _check, handler](const FakeRequest& request, FakeResponse& response) {
                if (!check || check(request, response))
                    std::invoke(handler, *state, request, response);
            });
        return *this;
    }

private:
    FakeService& _service;
    FakeFamily _host;
    // For State = FakeService, a non-owning pointer to the service.
    std::shared_ptr<State> _state;
    FakeRouteCheck _check;
};

template <class State> FakeRoutes(FakeService&, FakeFamily, std::shared_ptr<State>) -> FakeRoutes<State>;
template <class State>
FakeRoutes(FakeService&, FakeFamily, std::shared_ptr<State>, FakeRouteCheck) -> FakeRoutes<State>;
FakeRoutes(FakeService&, FakeFamily)->FakeRoutes<FakeService>;
FakeRoutes(FakeService&, FakeFamily, FakeRouteCheck)->FakeRoutes<FakeService>;
