/*
 * Keeps routes in the order they were added and searches them from the newest back. Lookups share
 * the lock and can run side by side, while Add takes it alone. Find copies the handler out, so the
 * caller can run it after the lock is released.
 */
#include "fakeservice/core/FakeRouter.h"

#include <mutex>

void FakeRouter::Add(FakeFamily family, const QByteArray& method, const QString& pattern, FakeHandler handler)
{
    // Compiled before the lock is taken: a bad pattern throws with the table untouched, and
    // lookups are not held up.
    Route route{family, method.toUpper(), FakeRoutePattern(pattern), std::move(handler)};
    std::unique_lock lock(_mutex);
    _routes.push_back(std::move(route));
}

FakeRouter::Lookup FakeRouter::Find(FakeFamily family, const QByteArray& method, const QByteArray& rawPath,
                                    Match* match) const
{
    std::shared_lock lock(_mutex);
    bool pathKnown = false;
    for (auto it = _routes.rbegin(); it != _routes.rend(); ++it) {
        if (it->family != family)
            continue;
        QMap<QString, QByteArray> params;
        QList<QByteArray> groups;
        if (!it->pattern.Match(rawPath, &params, &groups))
            continue;
        // Stored methods are upper case but the request's is compared as sent, so "get" does not
        // find a GET route.
        const bool methodFits = it->method == method || (method == "HEAD" && it->method == "GET");
        if (methodFits) {
            match->handler = it->handler;
            match->params = std::move(params);
            match->groups = std::move(groups);
            return Lookup::Found;
        }
        // The search goes on, since an older route for the same path may take this method: a newer
        // POST route does not hide an older GET one.
        pathKnown = true;
        if (!match->allowed.contains(it->method))
            match->allowed.append(it->method);
    }
    return pathKnown ? Lookup::WrongMethod : Lookup::NotFound;
}
