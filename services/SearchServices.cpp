/*
 * Sends a search term to the main API for a library, to a SkyvaultServices passed in for
 * television hits, or to LocalStorageServices for offline videos. The shared collection and the
 * workspace are first picked out of the caller's library list and then take the same path as a
 * single library, through SearchPicked and SearchLibrary. Online hits are joined with the term
 * after the answer arrives, so the term is copied into the request and kept. Filtering television
 * hits by match type is a separate static step on a list already fetched.
 */
#include "services/SearchServices.h"

#include "core/Settings.h"
#include "services/LibrariesServices.h"
#include "services/LocalStorageServices.h"
#include "services/RegionalEndpoints.h"
#include "services/SkyvaultServices.h"

// The token is copied first and moved second because _loginToken is declared before _searchApis.
// Swapping the two declarations would make the copy from a token already moved away.
SearchServices::SearchServices(Settings& settings, ::LoginToken loginToken)
    : _loginToken(loginToken), _searchApis(RegionalEndpoints::OnlineApiUrl(settings), std::move(loginToken))
{
}

QCoro::Task<SearchServices::SearchVideoList>
SearchServices::SearchLibrary(CancellationToken cancellationToken, std::shared_ptr<Library> library,
                              QString query, SearchMatchType matchType, qint32 page) const
{
    if (!library)
        throw ArgumentNullException(QStringLiteral("library"));
    if (!library->Id())
        throw InvalidOperationException(QStringLiteral("Nullable object must have a value."));
    const auto hits =
        co_await _searchApis.Search(*library->Id(), query, matchType, page, std::move(cancellationToken));
    SearchVideoList found;
    if (!hits)
        co_return found;
    found.reserve(hits->size());
    // A null hit stays as a null entry, so the result has the answer's length and order and
    // callers must check entries.
    for (const auto& hit : *hits)
        found.append(hit ? std::make_shared<SearchVideo>(*hit, query) : nullptr);
    co_return found;
}

QCoro::Task<SearchServices::SearchVideoList>
SearchServices::SearchCommonry(CancellationToken cancellationToken, LibraryList libraries, QString query,
                               SearchMatchType matchType, qint32 page) const
{
    return SearchPicked(std::move(cancellationToken), LibrariesServices::GetCommonry(libraries),
                        std::move(query), matchType, page);
}

QCoro::Task<SearchServices::SearchVideoList>
SearchServices::SearchWorkspace(CancellationToken cancellationToken, LibraryList libraries, QString query,
                                SearchMatchType matchType, qint32 page) const
{
    return SearchPicked(std::move(cancellationToken), LibrariesServices::GetWorkspace(libraries),
                        std::move(query), matchType, page);
}

QCoro::Task<SearchServices::SearchVideoList>
SearchServices::SearchPicked(CancellationToken cancellationToken, std::shared_ptr<Library> picked,
                             QString query, SearchMatchType matchType, qint32 page) const
{
    // Stops here because SearchLibrary treats a null library as an error.
    if (!picked)
        co_return SearchVideoList();
    co_return co_await SearchLibrary(std::move(cancellationToken), std::move(picked), std::move(query),
                                     matchType, page);
}

QCoro::Task<SearchServices::SkyvSearchVideoList>
SearchServices::SearchSkyvault(CancellationToken cancellationToken, SkyvaultServices& skyvaultServices,
                               QString query, SkyvRegion region) const
{
    auto hits =
        co_await skyvaultServices.SearchInRegion(std::move(cancellationToken), std::move(region), query);
    // Writes into the hit objects themselves; null entries are passed over but stay in the list.
    for (const auto& hit : hits)
        if (hit)
            hit->CalculateSearchHighlightingText(query);
    co_return hits;
}

SearchServices::SkyvSearchVideoList
SearchServices::GetMatchTypeFromSkyvaultSearchResults(const SkyvSearchVideoList& hits,
                                                      SkyvSearchMatchType matchType)
{
    SkyvSearchVideoList kept;
    switch (matchType) {
    case SkyvSearchMatchType::All:
        // The hit objects stay shared: a later change to a hit shows in both lists.
        kept = hits;
        // A list of its own, not one sharing the caller's storage.
        kept.detach();
        return kept;
    case SkyvSearchMatchType::TitleDesc:
    case SkyvSearchMatchType::Captions:
        // Compares two truth values: for hits answering true, false and a null entry, TitleDesc
        // keeps the first and Captions the second. The null entry is kept by All alone.
        for (const auto& hit : hits)
            if (hit && hit->IsHitInTitleDesc() == (matchType == SkyvSearchMatchType::TitleDesc))
                kept.append(hit);
        return kept;
    }
    throw InvalidOperationException(QStringLiteral("Unexpected TV search match type"));
}

QCoro::Task<QList<std::shared_ptr<SearchLocalVideo>>>
SearchServices::SearchLocalStorage(LocalStorageServices& localStorage, QString query) const
{
    return localStorage.Search(std::move(query));
}
