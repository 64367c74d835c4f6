/*
 * Serves libraries, categories and pages of videos from memory, asking the online API when an
 * entry is missing or a refresh is forced, and for video pages also when the entry is too old. A
 * cache is written after a non-null answer has arrived, so a failed or empty refresh leaves the
 * earlier entry in place. The static selectors make no request: they pick libraries by type from a
 * list the caller already has. Sharing and workspace calls go straight to the API and are not
 * cached.
 */
#include "services/LibrariesServices.h"

#include "core/Settings.h"
#include "core/UserFolders.h"
#include "services/LocalStorageServices.h"
#include "services/RegionalEndpoints.h"

#include <QDir>
#include <QFile>

namespace {

// Each call fills a new collection, so a caller can add or remove entries without disturbing the
// cached list. The items are shared pointers, however, so a change to an item itself is seen by
// everyone who holds it.
template <class T>
std::shared_ptr<ObservableCollection<std::shared_ptr<T>>>
NewCollection(const QList<std::shared_ptr<T>>& items)
{
    auto collection = std::make_shared<ObservableCollection<std::shared_ptr<T>>>();
    for (const auto& item : items)
        collection->Add(item);
    return collection;
}

bool IsCommonryName(const QString& name)
{
    return name.compare(LibrariesServices::COMMONRY, Qt::CaseInsensitive) == 0;
}

// Null, empty and whitespace-only text all count as blank.
bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// The token is copied into _loginToken and then moved into the API client. Members are initialised
// in the order of their declaration, so _loginToken has to be declared first, or it would copy a
// token already moved from.
LibrariesServices::LibrariesServices(Settings& settings, ::LoginToken loginToken)
    : _loginToken(loginToken),
      _librariesApis(RegionalEndpoints::OnlineApiUrl(settings), std::move(loginToken))
{
}

QCoro::Task<LibrariesServices::LibraryList>
LibrariesServices::GetLibraries(CancellationToken cancellationToken, QUuid schoolId, bool forceRefresh)
{
    // One list is kept, whatever school was asked for; forceRefresh is what replaces it.
    if (!_cacheLibraries || forceRefresh) {
        // The cancellation token is passed as a copy because it is checked again after the wait.
        auto answer = co_await _librariesApis.GetLibraries(schoolId, cancellationToken);
        // A null answer is not kept, so that the next call asks again.
        if (!answer) {
            cancellationToken.ThrowIfCancellationRequested();
            co_return LibraryList();
        }
        _cacheLibraries = std::move(*answer);
    }
    // Checked after the list is stored: a cancelled caller gets the exception, but the answer that
    // did arrive serves the next call.
    cancellationToken.ThrowIfCancellationRequested();
    co_return LibraryList(*_cacheLibraries);
}

QCoro::Task<LibrariesServices::CategoryCollection>
LibrariesServices::GetCategories(CancellationToken cancellationToken, QUuid libraryId, bool forceRefresh)
{
    // Categories are kept per library and have no age limit, so an entry stays until a forced
    // refresh replaces it.
    if (!_cacheCategories.contains(libraryId) || forceRefresh) {
        auto answer = co_await _librariesApis.GetCategories(libraryId, std::move(cancellationToken));
        if (!answer)
            co_return NewCollection(Category::CategoryList());
        _cacheCategories.insert(libraryId, std::move(*answer));
    }
    co_return NewCollection(_cacheCategories.value(libraryId));
}

QCoro::Task<LibrariesServices::VideoCollection>
LibrariesServices::GetVideos(CancellationToken cancellationToken, QUuid libraryId, qint32 page,
                             bool forceRefresh, SortOrders sortOrder)
{
    // The source is not part of the cache key, so the ids must tell the three kinds of request
    // apart. An id that was not asked for is a null QUuid: library only, library with category,
    // and category only give three different keys.
    return GetVideoPage(std::move(cancellationToken), VideoSource::Library,
                        {libraryId, QUuid(), page, sortOrder}, forceRefresh);
}

QCoro::Task<LibrariesServices::VideoCollection>
LibrariesServices::GetVideos(CancellationToken cancellationToken, QUuid libraryId, QUuid categoryId,
                             qint32 page, bool forceRefresh, SortOrders sortOrder)
{
    return GetVideoPage(std::move(cancellationToken), VideoSource::LibraryCategory,
                        {libraryId, categoryId, page, sortOrder}, forceRefresh);
}

QCoro::Task<LibrariesServices::VideoCollection>
LibrariesServices::GetVideosByCategory(CancellationToken cancellationToken, QUuid categoryId, qint32 page,
                                       bool forceRefresh, SortOrders sortOrder)
{
    return GetVideoPage(std::move(cancellationToken), VideoSource::Category,
                        {QUuid(), categoryId, page, sortOrder}, forceRefresh);
}

bool LibrariesServices::IsStale(const VideoPageKey& key) const
{
    // A page never fetched has no stamp and is not called stale; its absence from the page cache
    // is what causes the request.
    const auto stamp = _cacheVideosTime.find(key);
    if (stamp == _cacheVideosTime.end())
        return false;
    // Whole minutes of the whole elapsed time, not the minutes field of it: an hour and two
    // minutes is stale too.
    const qint64 wholeMinutes = stamp->second.msecsTo(_clock()) / 60000;
    // The division drops the remainder: 119,999 ms counts as 1 minute and 120,000 ms as 2. An age
    // of exactly the limit is already stale.
    return wholeMinutes >= STALE_AFTER_MINUTES;
}

QCoro::Task<LibrariesServices::VideoCollection>
LibrariesServices::GetVideoPage(CancellationToken cancellationToken, VideoSource source, VideoPageKey key,
                                bool forceRefresh)
{
    if (IsStale(key))
        forceRefresh = true;
    if (!_cacheVideos.contains(key) || forceRefresh) {
        // These names refer into the key, which is a by-value parameter and so stays in the
        // coroutine's frame across the waits below.
        const auto& [libraryId, categoryId, page, sortOrder] = key;
        const QString sortKey = RecordEnums::EnumName(sortOrder);
        std::optional<OnlineApis::LibrariesApis::VideoList> answer;
        // Each branch moves the cancellation token away, which works because one branch runs per
        // call and nothing below uses the token.
        switch (source) {
        case VideoSource::Library:
            answer =
                co_await _librariesApis.GetVideos(libraryId, page, sortKey, std::move(cancellationToken));
            break;
        case VideoSource::LibraryCategory:
            answer = co_await _librariesApis.GetVideos(libraryId, categoryId, page, sortKey,
                                                       std::move(cancellationToken));
            break;
        case VideoSource::Category:
            answer = co_await _librariesApis.GetVideosByCategory(categoryId, page, sortKey,
                                                                 std::move(cancellationToken));
            break;
        }
        // Only a page the service sent is kept, with the time it came: a failed request has
        // already left through the exception, and a null answer keeps what was there.
        if (!answer)
            co_return NewCollection(OnlineApis::LibrariesApis::VideoList());
        // The page and its stamp are written together under the same key. After a null answer
        // neither changes, so a page that was stale remains stale and the next call asks again,
        // though this caller received an empty collection.
        _cacheVideos[key] = std::move(*answer);
        _cacheVideosTime[key] = _clock();
    }
    // The lookup throws for an unknown key, but the key is present here: it was either found above
    // or has just been stored.
    co_return NewCollection(_cacheVideos.at(key));
}

// Null entries are skipped and the first home library wins; the result is null when there is none.
std::shared_ptr<Library> LibrariesServices::GetLibrary(const LibraryList& libraries)
{
    for (const auto& library : libraries)
        if (library && library->Type() == Library::LibraryType::HomeLibrary)
            return library;
    return nullptr;
}

LibrariesServices::LibraryList LibrariesServices::GetAdditionalLibraries(const LibraryList& libraries)
{
    LibraryList additional;
    for (const auto& library : libraries)
        if (library && library->Type() == Library::LibraryType::AdditionalLibrary)
            additional.append(library);
    return additional;
}

// Type and name must both match, so a home or custom library with the same name is not returned.
// Case is ignored.
std::shared_ptr<Library> LibrariesServices::GetAdditionalLibraryByName(const LibraryList& libraries,
                                                                       const QString& name)
{
    for (const auto& library : libraries)
        if (library && library->Type() == Library::LibraryType::AdditionalLibrary &&
            library->Name().compare(name, Qt::CaseInsensitive) == 0)
            return library;
    return nullptr;
}

LibrariesServices::LibraryList LibrariesServices::GetHostedCollections(const LibraryList& libraries)
{
    LibraryList hosted;
    // Custom libraries that bear the Commonry name are left out because GetCommonry claims them.
    // Both use IsCommonryName, so a library cannot end up in both results or in neither.
    for (const auto& library : libraries)
        if (library && library->Type() == Library::LibraryType::CustomLibrary &&
            !IsCommonryName(library->Name()))
            hosted.append(library);
    return hosted;
}

std::shared_ptr<Library> LibrariesServices::GetCommonry(const LibraryList& libraries)
{
    for (const auto& library : libraries) {
        if (!library)
            continue;
        // Accepts either the dedicated type or a custom library with the right name, whichever
        // comes first in the list.
        if (library->Type() == Library::LibraryType::Commonry ||
            (library->Type() == Library::LibraryType::CustomLibrary && IsCommonryName(library->Name())))
            return library;
    }
    return nullptr;
}

std::shared_ptr<Library> LibrariesServices::GetWorkspace(const LibraryList& libraries)
{
    for (const auto& library : libraries)
        if (library && library->Type() == Library::LibraryType::Workspace)
            return library;
    return nullptr;
}

// The tests run in order and the first match decides, so moving one changes the answer. For a
// workspace video whose origin is neither blank nor SKYVAULT, role 1 falls to the role test and
// gets Private and School, while role 2 reaches the end and gets Public as well.
QList<LibrariesServices::PrivacyIds> LibrariesServices::EnumeratePrivacyIdOptionsForVideo(const Video& video,
                                                                                          qint32 role)
{
    // A blank module is treated as LIBRARY, so such a video offers School alone whatever its
    // origin or role. Text that is not blank is compared untrimmed and with its case.
    const QString module = IsBlank(video.Module()) ? QString(LIBRARY) : video.Module();
    const QString origin = IsBlank(video.Origin()) ? QString() : video.Origin();
    if (module == LIBRARY || module == COMMONRY)
        return {PrivacyIds::School};
    if (origin == SKYVAULT)
        return {PrivacyIds::Private, PrivacyIds::School};
    if (module == WORKSPACE && origin.isEmpty())
        return {PrivacyIds::Private, PrivacyIds::School};
    if (role == 1)
        return {PrivacyIds::Private, PrivacyIds::School};
    return {PrivacyIds::Private, PrivacyIds::School, PrivacyIds::Public};
}

QCoro::Task<std::optional<SharedResource>>
LibrariesServices::GetSharedResource(CancellationToken cancellationToken, QString trackingCode) const
{
    // The API takes the tracking code first and the cancellation token last, the reverse of this
    // class's order.
    return _librariesApis.GetSharedResource(std::move(trackingCode), std::move(cancellationToken));
}

QCoro::Task<void> LibrariesServices::SetSharedResource(CancellationToken cancellationToken, qint32 privacyId,
                                                       QString trackingCode) const
{
    return _librariesApis.SetSharedResource(std::move(trackingCode), privacyId, std::move(cancellationToken));
}

QCoro::Task<std::optional<WorkspaceSize>>
LibrariesServices::GetWorkspaceSize(CancellationToken cancellationToken) const
{
    return _librariesApis.GetWorkspaceSize(std::move(cancellationToken));
}

QCoro::Task<void> LibrariesServices::DeleteWorkspaceItem(CancellationToken cancellationToken,
                                                         QString trackingCode) const
{
    return _librariesApis.DeleteWorkspaceItem(std::move(trackingCode), std::move(cancellationToken));
}

QCoro::Task<bool> LibrariesServices::AddPTVTtemToWorkspace(CancellationToken cancellationToken,
                                                           qint32 programmeId) const
{
    return _librariesApis.AddPTVItemToWorkspace(programmeId, std::move(cancellationToken));
}

QCoro::Task<void> LibrariesServices::EnumerateLocalStorageVideos(QString userName) const
{
    try {
        // Opening the folder may create it. A standard exception from here on ends the call
        // quietly instead of reaching the caller.
        const QDir user(UserFolders::OpenOrCreate(userName));
        // mkpath also succeeds when the folder already exists, so false means that it could not be
        // made.
        if (!user.mkpath(LocalStorageServices::VIDEOS_DOWNLOAD_FOLDER_NAME))
            co_return;
        QFile list(QDir(user.filePath(LocalStorageServices::VIDEOS_DOWNLOAD_FOLDER_NAME))
                       .filePath(LocalStorageServices::DOWNLOADS_LIST_FILE_NAME));
        // Opened and left unread: the offline storage owns the list.
        if (!list.open(QIODevice::ReadOnly))
            co_return;
    } catch (const std::exception&) {
    }
    co_return;
}
