#pragma once
// Searches of the school's libraries, the shared collection, the workspace, recorded
// television and the offline videos for the signed-in user, with the user's sign-in token.
// The online hits come back split around the term, ready to show it highlighted.
#include "records/Library.h"
#include "records/LoginToken.h"
#include "records/SearchLocalVideo.h"
#include "records/SearchVideo.h"
#include "records/SkyvRegion.h"
#include "records/SkyvSearchVideo.h"
#include "rest/SearchApis.h"

class LocalStorageServices;
class Settings;
class SkyvaultServices;

class SearchServices
{
public:
    using LibraryList = QList<std::shared_ptr<Library>>;
    using SearchVideoList = QList<std::shared_ptr<SearchVideo>>;
    using SkyvSearchVideoList = QList<std::shared_ptr<SkyvSearchVideo>>;

    // Fails when the settings' region has no main API address.
    SearchServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }

    // No hits (HTTP 404) is an empty list. A library without an Id fails with
    // InvalidOperationException before anything is sent.
    QCoro::Task<SearchVideoList> SearchLibrary(CancellationToken cancellationToken,
                                               std::shared_ptr<Library> library, QString query,
                                               SearchMatchType matchType, qint32 page) const;
    // The school's shared collection or workspace out of its libraries; a school without
    // one gets an empty list and nothing is sent.
    QCoro::Task<SearchVideoList> SearchCommonry(CancellationToken cancellationToken, LibraryList libraries,
                                                QString query, SearchMatchType matchType, qint32 page) const;
    QCoro::Task<SearchVideoList> SearchWorkspace(CancellationToken cancellationToken, LibraryList libraries,
                                                 QString query, SearchMatchType matchType, qint32 page) const;
    // Every hit, in answer order, with its highlighted texts computed for the query.
    QCoro::Task<SkyvSearchVideoList> SearchSkyvault(CancellationToken cancellationToken,
                                                    SkyvaultServices& skyvaultServices, QString query,
                                                    SkyvRegion region) const;
    // A new list of the hits found where the match type says, in order. A value outside the
    // enumeration throws InvalidOperationException("Unexpected TV search match type").
    static SkyvSearchVideoList GetMatchTypeFromSkyvaultSearchResults(const SkyvSearchVideoList& hits,
                                                                     SkyvSearchMatchType matchType);
    // The offline videos' search, as the offline storage answers it.
    QCoro::Task<QList<std::shared_ptr<SearchLocalVideo>>>
    SearchLocalStorage(LocalStorageServices& localStorage, QString query) const;

private:
    // The library picked out of the school's list searched; none picked is an empty list.
    QCoro::Task<SearchVideoList> SearchPicked(CancellationToken cancellationToken,
                                              std::shared_ptr<Library> picked, QString query,
                                              SearchMatchType matchType, qint32 page) const;

    ::LoginToken _loginToken;
    OnlineApis::SearchApis _searchApis;
};
