#pragma once
// The routes of every family. Newer routes come first, so a test can put its own answer
// over a route registered before it. A GET route also answers HEAD.
#include "fakeservice/core/FakeFamily.h"
#include "fakeservice/core/FakeRequest.h"
#include "fakeservice/core/FakeResponse.h"
#include "fakeservice/core/FakeRoutePattern.h"

#include <functional>
#include <shared_mutex>
#include <vector>

// Handlers run on server threads, one at a time, under the service's state lock.
using FakeHandler = std::function<void(const FakeRequest&, FakeResponse&)>;

class FakeRouter
{
public:
    enum class Lookup
    {
        Found,
        // The path has routes, none for this method.
        WrongMethod,
        NotFound
    };
    struct Match
    {
        FakeHandler handler;
        QMap<QString, QByteArray> params;
        QList<QByteArray> groups;
        // The methods the path has, for the Allow header of a 405.
        QList<QByteArray> allowed;
    };

    // Throws std::invalid_argument for a bad pattern.
    void Add(FakeFamily family, const QByteArray& method, const QString& pattern, FakeHandler handler);
    Lookup Find(FakeFamily family, const QByteArray& method, const QByteArray& rawPath, Match* match) const;

private:
    struct Route
    {
        FakeFamily family;
        QByteArray method;
        FakeRoutePattern pattern;
        FakeHandler handler;
    };

    mutable std::shared_mutex _mutex;
    std::vector<Route> _routes;
};
