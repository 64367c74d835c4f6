/*
 * Downloads videos for offline use, and lists, searches, sizes and deletes them. One id text ties
 * a download together: it names the video's folder, a line of the downloads list and the group of
 * its background transfers. Listing, downloading and deleting take the same asynchronous lock,
 * because each changes the folders and the list together. Wire connects a group of transfers to
 * its record, whether they were just started or found running; when all have ended, AwaitEnd posts
 * the success or failure handling to the dispatcher. Those continuations hold the shared state
 * weakly, so they do nothing once the service is gone.
 */
#include "services/LocalStorageServices.h"

#include "core/UtilityFuncs.h"
#include "platform/storage/ApplicationData.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/transfer/BackgroundDownloader.h"
#include "platform/ui/Dispatcher.h"
#include "records/LocalVideo.h"
#include "records/SearchLocalVideo.h"
#include "records/WebPlayerThumbnail.h"
#include "services/LocalCacheService.h"
#include "services/LocalStorageLayout.h"
#include "services/WebPlayerServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

namespace Layout = LocalStorageLayout;

// What the service shares with its running coroutines and callbacks, held by shared pointer so a
// suspended call can go on without the service object. _lockObject orders work on the folders and
// the list and may be held across a co_await; _mutex covers the dictionary alone and is held just
// for one look-up or change.
struct LocalStorageServices::State
{
    QString _username;
    AsyncLock _lockObject;
    std::shared_ptr<LocalCacheService> _localCacheService;

    // The thread-safe dictionary of the running downloads' sources.
    std::shared_ptr<CancellationTokenSource> FindSource(const QUuid& id)
    {
        // An id without an entry gives a null pointer, which callers test.
        QMutexLocker lock(&_mutex);
        return _cancellationSources.value(id);
    }
    void PutSource(const QUuid& id, std::shared_ptr<CancellationTokenSource> source)
    {
        // An earlier source under the same id is replaced without being cancelled or disposed.
        QMutexLocker lock(&_mutex);
        _cancellationSources.insert(id, std::move(source));
    }
    void RemoveSource(const QUuid& id)
    {
        QMutexLocker lock(&_mutex);
        _cancellationSources.remove(id);
    }

private:
    QMutex _mutex;
    QHash<QUuid, std::shared_ptr<CancellationTokenSource>> _cancellationSources;
};

namespace {

using Operations = QList<std::shared_ptr<DownloadOperation>>;
using StatePtr = std::shared_ptr<LocalStorageServices::State>;
using WeakState = std::weak_ptr<LocalStorageServices::State>;

bool HoldsText(const QString& text)
{
    // Text of white space alone counts as none, so a blank thumbnail address starts no request and
    // a blank field matches no search.
    return !text.trimmed().isEmpty();
}

QList<std::shared_ptr<IDownloadOperation>> AsTransfers(const Operations& operations)
{
    // A list of DownloadOperation pointers does not convert to a list of interface pointers, so
    // each pointer is copied over. Both lists share the same operations.
    QList<std::shared_ptr<IDownloadOperation>> transfers;
    for (const auto& operation : operations)
        transfers.append(operation);
    return transfers;
}

// Follows one transfer into its handle; never throws, so nobody need await it.
QCoro::Task<void> FollowTransfer(std::shared_ptr<DownloadOperation> operation, bool start, CancellationToken token,
                                 DownloadOperation::ProgressHandler progress, std::weak_ptr<const void> owner,
                                 std::shared_ptr<TaskHandle> handle)
{
    // The parameters are taken by value, so they live in the coroutine's frame while the transfer
    // runs. Whatever the transfer throws ends up as the handle's status and error, and AwaitEnd
    // reads that status instead of catching anything.
    try {
        if (start)
            co_await operation->StartAsync(token, std::move(progress), std::move(owner));
        else
            co_await operation->AttachAsync(token, std::move(progress), std::move(owner));
        handle->Finish(TaskStatus::RanToCompletion);
    } catch (...) {
        const auto error = std::current_exception();
        handle->Finish(Tasks::StatusOf(error), error);
    }
}

void HandleCompletion(const StatePtr& state, bool isSuccess, Dispatcher* dispatcher,
                      std::shared_ptr<LocalVideo> localVideo);

// When every transfer has ended, the end handling, unless the download was cancelled
// through its source or the service is gone.
QCoro::Task<void> AwaitEnd(WeakState weakState, std::shared_ptr<LocalVideo> record,
                           std::vector<std::shared_ptr<TaskHandle>> handles, CancellationToken token)
{
    // The handles are awaited one after the other, in whatever order they finish. A handle that is
    // already complete must be skipped: its Finished signal has been sent, and waiting for it
    // again would never end.
    for (const auto& handle : handles)
        if (!handle->IsCompleted())
            co_await qCoro(handle.get(), &TaskHandle::Finished);
    if (token.IsCancellationRequested())
        co_return;
    // The state is locked only after the waiting, so a long transfer does not keep it alive.
    const StatePtr state = weakState.lock();
    if (!state)
        co_return;
    // A transfer cancelled on its own did not bring its file: that is no success.
    const bool isSuccess = std::all_of(handles.begin(), handles.end(), [](const auto& handle) {
        return handle->Status() == TaskStatus::RanToCompletion;
    });
    // Without transfers, as for a video with neither chapters nor a thumbnail, all_of over the
    // empty list gives true and the download counts as a success.
    HandleCompletion(state, isSuccess, Dispatcher::Main(), record);
}

// Progress and completion of a download's transfers, started or attached.
void Wire(const StatePtr& state, const std::shared_ptr<LocalVideo>& record, const Operations& operations,
          const std::shared_ptr<CancellationTokenSource>& source, bool start)
{
    // The number is fixed here and sets each transfer's share of the progress: with four
    // transfers, each is worth a quarter.
    const int countDownloads = int(operations.size());
    const auto downloadOperations = AsTransfers(operations);
    // The progress handler does not keep the record alive by itself; news that comes after the
    // record is gone is dropped.
    const std::weak_ptr<LocalVideo> weakRecord = record;
    const DownloadOperation::ProgressHandler progress = [weakRecord, countDownloads,
                                                         downloadOperations](const DownloadOperation&) {
        if (const auto video = weakRecord.lock())
            LocalStorageServices::HandleDownloadProgress(*video, countDownloads, downloadOperations);
    };
    const CancellationToken token = source->Token();
    QList<DownloadOperationAndProgress> pairs;
    std::vector<std::shared_ptr<TaskHandle>> handles;
    for (const auto& operation : operations) {
        auto handle = std::make_shared<TaskHandle>();
        pairs.append({operation, handle});
        handles.push_back(handle);
    }
    // The record gets its operations and handles before the first transfer is followed.
    // FollowTransfer runs at once up to its first suspension, so progress or an end may be
    // reported before this loop is over.
    record->SetDownloadOperationsAndProgress(pairs);
    for (qsizetype i = 0; i < operations.size(); ++i)
        FollowTransfer(operations[i], start, token, progress, std::weak_ptr<const void>(state), handles[size_t(i)]);
    // The handles are moved away only after the loop above has given each transfer its copy.
    AwaitEnd(state, record, std::move(handles), token);
}

// Takes its own copies: clearing the record's restart action destroys the one calling it.
void Restart(StatePtr state, std::shared_ptr<LocalVideo> record, BackgroundTransferCostPolicy costPolicy,
             QList<QPair<QUrl, QString>> tupleUris)
{
    record->SetRestartErrorDownloadFunction({});
    // Progress reports can only raise the stored value, so it has to be put back to zero here or
    // the bar would stay at the failed attempt's height.
    record->SetDownloadProgress(0.0);
    BackgroundDownloader downloader;
    downloader.SetCostPolicy(costPolicy);
    downloader.SetTransferGroup(Layout::IdText(record->Id()));
    Operations operations;
    // The same addresses and target files are used again, in the same transfer group, so a listing
    // finds the new transfers under the same line.
    for (const auto& [uri, file] : tupleUris)
        operations.append(downloader.CreateDownload(uri, file));
    // HandleFailure may have cancelled and disposed the earlier source, so the new attempt gets
    // its own and enters it under the id in the earlier one's place.
    auto source = std::make_shared<CancellationTokenSource>();
    if (record->Id())
        state->PutSource(*record->Id(), source);
    record->SetCancelTokenSource(source);
    Wire(state, record, operations, source, true);
}

void HandleSuccess(const StatePtr& state, LocalVideo& record)
{
    // The list line is not touched here. It goes at the next listing, which finds no transfers
    // left in the group and then reads the folder as a finished video.
    record.SetIsBeingDownloaded(false);
    record.SetDownloadProgress(0.0);
    record.SetDownloadOperationsAndProgress(std::nullopt);
    // The source leaves the dictionary before it is disposed, so a look-up by id does not come
    // upon a disposed one through this path.
    if (record.Id())
        state->RemoveSource(*record.Id());
    if (const auto source = record.CancelTokenSource())
        source->Dispose();
    record.SetCancelTokenSource(nullptr);
}

void HandleFailure(const StatePtr& state, const std::shared_ptr<LocalVideo>& record)
{
    // Leaves the record paused and in error, and collects from its transfers what a restart needs:
    // the cost policy, and each address with its target file.
    record->SetIsPaused(true);
    record->SetIsInError(true);
    // A source that is already disposed is left alone, so handling the same failure twice does not
    // cancel it again.
    if (const auto source = record->CancelTokenSource();
        record->IsBeingDownloaded() && source && !source->IsDisposed()) {
        source->Cancel();
        source->Dispose();
    }
    BackgroundTransferCostPolicy costPolicy = BackgroundTransferCostPolicy::Default;
    QList<QPair<QUrl, QString>> tupleUris;
    const auto pairs = record->DownloadOperationsAndProgress().value_or(QList<DownloadOperationAndProgress>());
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        // Each transfer has its own try, so one that throws does not cost the others their place
        // in the restart.
        try {
            const auto& operation = pairs[i].Operation;
            if (!operation)
                continue;
            // The first transfer's policy stands for the whole group, since DownloadVideo and
            // Restart create a group through one downloader with one policy. If the first entry
            // has no operation, Default stays.
            if (i == 0)
                costPolicy = operation->CostPolicy();
            tupleUris.append({operation->RequestedUri(), operation->ResultFile()});
            // Every transfer has ended here; a failed one is let go only by the restart,
            // which replaces it, so a listing in between still finds the failure.
            if (operation->Progress().Status != BackgroundTransferStatus::Error)
                operation->Cancel();
        } catch (const std::exception& error) {
            qWarning("A transfer of a failed download could not be handled: %s", error.what());
        }
    }
    // The record will own this action, so a strong pointer back to it would keep the record alive
    // for good. The state is held weakly for the same reason as elsewhere: the action must not
    // prolong the service's life.
    const WeakState weakState = state;
    const std::weak_ptr<LocalVideo> weakRecord = record;
    record->SetRestartErrorDownloadFunction([weakState, weakRecord, costPolicy, tupleUris] {
        const auto state = weakState.lock();
        const auto video = weakRecord.lock();
        if (!state || !video)
            return;
        try {
            Restart(state, video, costPolicy, tupleUris);
        } catch (const std::exception& error) {
            qWarning("The download could not be restarted: %s", error.what());
            video->SetIsPaused(true);
            video->SetIsInError(true);
            video->SetRestartErrorDownloadFunction([weakState, weakRecord, costPolicy, tupleUris] {
                if (const auto state = weakState.lock())
                    if (const auto again = weakRecord.lock())
                        Restart(state, again, costPolicy, tupleUris);
            });
        }
    });
}

void HandleCompletion(const StatePtr& state, bool isSuccess, Dispatcher* dispatcher,
                      std::shared_ptr<LocalVideo> localVideo)
{
    // The work is posted, so the record is changed where the dispatcher runs it and not where the
    // last transfer ended. The service may go away before then, so the state is locked again
    // inside. The record is held strongly and survives until that moment; a null one is ignored.
    const WeakState weakState = state;
    Tasks::RunDetached(dispatcher->RunAsync(CoreDispatcherPriority::Normal,
                                            [weakState, isSuccess, localVideo] {
                                                const auto state = weakState.lock();
                                                if (!state || !localVideo)
                                                    return;
                                                if (isSuccess)
                                                    HandleSuccess(state, *localVideo);
                                                else
                                                    HandleFailure(state, localVideo);
                                            }),
                       QStringLiteral("LocalStorageServices::HandleDownloadCompletion"));
}

// Cancels the group's transfers, those that ended included.
void CancelAll(const Operations& operations)
{
    // Each cancel is caught on its own, so one that fails does not leave the transfers after it
    // running.
    for (const auto& operation : operations) {
        try {
            operation->Cancel();
        } catch (const std::exception& error) {
            qWarning("A transfer could not be cancelled: %s", error.what());
        }
    }
}

// The reasons a download is refused before anything is made.
void CheckDownloadable(const WebPlayerVideo& video)
{
    if (!video.Id() || video.Id()->isNull())
        throw InvalidOperationException(QStringLiteral("A video without an id cannot be downloaded."));
    // Chapter ids become file names in the video folder. Two equal ids would make two transfers
    // write one file, and a reserved one would overwrite the record or the thumbnail.
    QSet<QString> names;
    for (const auto& chapter : video.Chapters()) {
        // A missing chapter gives an empty id, which IsPlainFileName refuses. The later loop over
        // the record's chapters relies on this.
        const QString id = chapter ? chapter->Id() : QString();
        if (!Layout::IsPlainFileName(id) || Layout::IsReservedName(id))
            throw InvalidOperationException(
                QStringLiteral("The chapter id \"%1\" cannot name a file of the download.").arg(id));
        if (names.contains(id))
            throw InvalidOperationException(QStringLiteral("Two chapters share the id \"%1\".").arg(id));
        names.insert(id);
    }
}

// The ids in the list without the first occurrence of the id; false when it is not there.
bool RemoveLine(QStringList& lines, const QString& idText)
{
    // The comparison is exact, so the text must come from IdText, the form in which the lines are
    // written.
    const qsizetype index = lines.indexOf(idText);
    if (index < 0)
        return false;
    lines.removeAt(index);
    return true;
}

// A file of the video folder, created empty (replacing).
QString CreateEmptyFile(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    // The file is closed when this object goes out of scope, before a transfer is given the path.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw InvalidOperationException(QStringLiteral("Could not create %1: %2").arg(path, file.errorString()));
    return path;
}

// What a 5-byte ranged GET learnt: the complete length of its "Content-Range" (0 when it
// gave none), or why no answer came.
struct RangedAnswer
{
    qint64 length = 0;
    bool answered = false;
    bool cancelled = false;
    QString error;
};

// Learns the size of a remote file without fetching it all: five bytes are asked for, and the
// answer's Content-Range names the complete length. Failure and cancellation are reported in the
// result, not thrown, because the caller treats a thumbnail and a chapter differently.
QCoro::Task<RangedAnswer> RangedLength(CancellationToken cancelToken, QString address)
{
    RangedAnswer answer;
    // Deleted from the event loop, with the reply it owns.
    const std::shared_ptr<QNetworkAccessManager> manager(new QNetworkAccessManager,
                                                         [](QNetworkAccessManager* m) { m->deleteLater(); });
    manager->setCookieJar(nullptr);
    QNetworkRequest request(QUrl(address, QUrl::TolerantMode));
    request.setRawHeader("Range", "bytes=0-4");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* reply = manager->get(request);
    const QPointer<QNetworkReply> guard(reply);
    // The token's callback may run on another thread or inside another call, so it only posts the
    // abort to the reply's event loop. The guard turns null if the reply is deleted before the
    // posted call runs.
    const auto registration = cancelToken.Register([guard] {
        QMetaObject::invokeMethod(
            guard, [guard] {
                if (guard)
                    guard->abort();
            },
            Qt::QueuedConnection);
    });
    // A reply may already be finished when get returns, and its finished signal would then not
    // come again.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    // Cancellation is tested first, since an aborted reply may have no status either and would
    // otherwise be reported as a failed request.
    if (cancelToken.IsCancellationRequested()) {
        answer.cancelled = true;
        co_return answer;
    }
    // The status is not judged: only an answer that never came fails.
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        answer.error = reply->errorString();
        co_return answer;
    }
    answer.answered = true;
    static const QRegularExpression range(QStringLiteral("^\\s*(\\S+)\\s+[^/]*/\\s*(\\d+)\\s*$"));
    const auto match = range.match(QString::fromLatin1(reply->rawHeader("Content-Range")));
    if (match.hasMatch() && match.captured(1).compare(QLatin1String("bytes"), Qt::CaseInsensitive) == 0)
        answer.length = match.captured(2).toLongLong();
    co_return answer;
}

// Reattaches one running download of the listing; false when its id must leave the list.
struct Reattached
{
    std::shared_ptr<LocalVideo> video;
    bool keepId = true;
};

// Called by the listing for a line whose group still has transfers. It reads the folder's record
// and attaches the transfers to it; a folder that holds no video takes its transfers and its line
// with it.
Reattached Reattach(const StatePtr& state, const QString& downloadsFolder, const QString& idText,
                    const Operations& operations)
{
    const QString folder = QDir(downloadsFolder).filePath(idText);
    std::shared_ptr<CancellationTokenSource> source;
    try {
        auto video = Layout::ReadVideo(folder);
        video->SetIsBeingDownloaded(true);
        // A download begun in this run still has its source in the dictionary, and using it again
        // lets an earlier holder's cancel reach this record too. After a new start of the
        // application there is none, so one is made.
        source = video->Id() ? state->FindSource(*video->Id()) : nullptr;
        if (!source || source->IsDisposed())
            source = std::make_shared<CancellationTokenSource>();
        video->SetCancelTokenSource(source);
        Wire(state, video, operations, source, false);
        return {video, true};
    } catch (const Layout::MetadataReadError& error) {
        if (error.kind == Layout::MetadataError::Unreadable) {
            // Perhaps readable next time: the download runs on and the id stays.
            qWarning("A running download is passed over: %s", qPrintable(error.message));
            return {nullptr, true};
        }
        qWarning("A running download holds no video and is removed: %s", qPrintable(error.message));
    } catch (const std::exception& error) {
        qWarning("A running download could not be reattached and is removed: %s", error.what());
    }
    // The source is cancelled first, so that an AwaitEnd already waiting sees it and skips the
    // failure handling. The transfers follow, and the folder goes last, when they should no longer
    // be writing into it.
    if (source && !source->IsDisposed()) {
        source->Cancel();
        source->Dispose();
    }
    CancelAll(operations);
    if (!Layout::DeleteFolder(folder))
        qWarning("The folder %s could not be deleted", qPrintable(folder));
    return {nullptr, false};
}

} // namespace

// The cache service may be null; DownloadVideo tests for it and then goes on to the other sources.
LocalStorageServices::LocalStorageServices(QString username, std::shared_ptr<LocalCacheService> localCacheService)
    : _state(std::make_shared<State>())
{
    _state->_username = std::move(username);
    _state->_localCacheService = std::move(localCacheService);
}

// Cancels no transfer. End handling that is still waiting finds the state gone and leaves the
// records as they are.
LocalStorageServices::~LocalStorageServices() = default;

const QString& LocalStorageServices::Username() const
{
    return _state->_username;
}

const std::shared_ptr<LocalCacheService>& LocalStorageServices::GetLocalCacheService() const
{
    return _state->_localCacheService;
}

// Gives running downloads and finished videos together, newest first, and tidies the storage on
// the way. The first pass goes through the list and reattaches what still has transfers; the
// second reads the folders that are not listed as finished videos.
QCoro::Task<QList<std::shared_ptr<LocalVideo>>> LocalStorageServices::EnumerateVideos()
{
    // The coroutine works on its own pointer to the state, because the service may be destroyed
    // while this call waits for the lock or the downloader.
    const StatePtr state = _state;
    QList<std::shared_ptr<LocalVideo>> result;
    const AsyncLock::Holder held = co_await state->_lockObject.LockAsync();
    QString downloadsFolder;
    try {
        downloadsFolder = Layout::OpenDownloadsFolder(state->_username);
        const QString listPath = Layout::OpenDownloadsList(downloadsFolder);
        QStringList ids = Layout::ReadLines(listPath);
        // The index moves on only past a line that is kept, since removing one brings the next to
        // the same place. With lines A, B, C and only B running, A is removed at 0, B is kept at
        // 0, and C is removed at 1.
        for (qsizetype index = 0; index < ids.size();) {
            const QString line = ids[index];
            // Only an id in its one form names a folder; anything else is no download.
            if (!Layout::IdOf(line)) {
                ids.removeAt(index);
                continue;
            }
            const Operations operations = co_await BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(line);
            // No transfers means the download has ended. With its line gone, the folder is picked
            // up by the second pass below.
            if (operations.isEmpty()) {
                ids.removeAt(index);
                continue;
            }
            const Reattached reattached = Reattach(state, downloadsFolder, line, operations);
            if (reattached.video)
                result.append(reattached.video);
            if (reattached.keepId)
                ++index;
            else
                ids.removeAt(index);
        }
        // The shortened list is saved before the folders are read. Ids still on it are skipped
        // below, so a running download is not listed twice, and a folder whose record could not be
        // read this time is not deleted.
        Layout::WriteLines(listPath, ids);
        const QSet<QString> listed(ids.begin(), ids.end());
        const QDir downloads(downloadsFolder);
        for (const QFileInfo& folder : downloads.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (listed.contains(folder.fileName()))
                continue;
            // Each unlisted folder here is expected to hold a video, whatever its name. One
            // without a usable record is deleted with its content, so nothing else may be stored
            // beside the video folders.
            try {
                auto video = Layout::ReadVideo(folder.absoluteFilePath());
                video->SetIsBeingDownloaded(false);
                result.append(video);
            } catch (const Layout::MetadataReadError& error) {
                if (error.kind == Layout::MetadataError::Unreadable) {
                    qWarning("An offline video is passed over: %s", qPrintable(error.message));
                    continue;
                }
                qWarning("A folder without a video is removed: %s", qPrintable(error.message));
                if (!Layout::DeleteFolder(folder.absoluteFilePath()))
                    qWarning("The folder %s could not be deleted", qPrintable(folder.absoluteFilePath()));
            }
        }
    } catch (const std::exception& error) {
        // What was found before the failure is still returned. If it came during the first pass,
        // the list on disk is unchanged.
        qWarning("The offline videos could not all be listed: %s", error.what());
    }
    if (!result.isEmpty() && !downloadsFolder.isEmpty()) {
        const QDir downloads(downloadsFolder);
        // The times are read once before sorting, so the comparison touches no files and gives the
        // same answer for a pair throughout. Videos with equal times keep the order in which they
        // were found.
        QHash<const LocalVideo*, QDateTime> created;
        for (const auto& video : std::as_const(result))
            created.insert(video.get(), Layout::CreationTime(downloads.filePath(Layout::IdText(video->Id()))));
        std::stable_sort(result.begin(), result.end(), [&created](const auto& a, const auto& b) {
            return created.value(a.get()) > created.value(b.get());
        });
    }
    co_return result;
}

// Goes through the whole listing, and so also takes the lock, reattaches transfers and tidies the
// folders as EnumerateVideos does. Downloads still running are left out.
QCoro::Task<QList<std::shared_ptr<SearchLocalVideo>>> LocalStorageServices::Search(QString query)
{
    const QList<std::shared_ptr<LocalVideo>> videos = co_await EnumerateVideos();
    QList<std::shared_ptr<SearchLocalVideo>> found;
    if (videos.isEmpty())
        co_return found;
    const QString lowered = query.toLower();
    const auto holds = [&lowered](const QString& text) {
        // An empty query is contained in every text, so it finds each finished video with at least
        // one of these fields filled in. The query is not trimmed: spaces around it must match
        // too.
        return HoldsText(text) && text.toLower().contains(lowered);
    };
    for (const auto& video : videos) {
        if (video->IsBeingDownloaded())
            continue;
        bool matches = holds(video->Title()) || holds(video->Description()) || holds(video->SeriesName()) ||
                       holds(video->CategoryName()) || holds(video->Producer()) || holds(video->ProductionYear());
        // Chapter titles are looked at only when none of the video's own fields matched, and the
        // first hit is enough.
        if (!matches)
            for (const auto& chapter : video->Chapters())
                if (chapter && holds(chapter->Title())) {
                    matches = true;
                    break;
                }
        if (matches)
            found.append(std::make_shared<SearchLocalVideo>(*video, lowered));
    }
    co_return found;
}

// Removes the folder and the list line under the lock. Transfers and the cancellation source are
// not touched here.
QCoro::Task<void> LocalStorageServices::DeleteVideo(QUuid videoId)
{
    if (videoId.isNull())
        co_return;
    const StatePtr state = _state;
    const AsyncLock::Holder held = co_await state->_lockObject.LockAsync();
    try {
        const QString downloadsFolder = Layout::OpenDownloadsFolder(state->_username);
        const QString idText = Layout::IdText(videoId);
        const QString folder = QDir(downloadsFolder).filePath(idText);
        // A folder that could not be deleted completely is only logged, and the line is removed
        // all the same. The next listing then meets the remains as an unlisted folder and reads or
        // deletes them.
        if (QFileInfo(folder).isDir() && !Layout::DeleteFolder(folder))
            qWarning("The folder %s could not be deleted", qPrintable(folder));
        // The path is built by hand because OpenDownloadsList would create a missing list, and
        // here there is nothing to remove from one.
        const QString listPath = QDir(downloadsFolder).filePath(DOWNLOADS_LIST_FILE_NAME);
        if (!QFileInfo(listPath).isFile())
            co_return;
        QStringList lines = Layout::ReadLines(listPath);
        if (RemoveLine(lines, idText))
            Layout::WriteLines(listPath, lines);
    } catch (const std::exception& error) {
        qWarning("The offline video could not be deleted: %s", error.what());
    }
}

QCoro::Task<bool> LocalStorageServices::IsAlreadyBeingDownloadedOrDownloaded(std::shared_ptr<WebPlayerVideo> video)
{
    try {
        if (!video || !video->Id() || video->Id()->isNull())
            co_return false;
        const QString downloadsFolder = Layout::OpenDownloadsFolder(_state->_username);
        // The folder is made at the start of a download and stays afterwards, so its presence
        // covers both cases. The lock is not taken, so the answer may change as soon as it is
        // given. A storage that cannot be opened gives false.
        co_return QFileInfo(QDir(downloadsFolder).filePath(Layout::IdText(video->Id()))).isDir();
    } catch (const std::exception&) {
        co_return false;
    }
}

void LocalStorageServices::RemoveCancellationTokenSource(QUuid videoId)
{
    // The source is only forgotten, neither cancelled nor disposed; whoever still holds it can use
    // it.
    _state->RemoveSource(videoId);
}

QCoro::Task<void> LocalStorageServices::DeleteVideoFolder(QString folder)
{
    // The path is used as given, without a check that it lies in the downloads folder. A folder
    // that does not exist is no error.
    if (!Layout::DeleteFolder(folder))
        throw InvalidOperationException(QStringLiteral("Could not delete the folder %1").arg(folder));
    co_return;
}

// Creates the folder, the list line, the record and the transfers in turn, and starts the
// transfers only when all of it is in place. A failure before that takes back the folder and the
// line, and reaches the caller with its own type.
QCoro::Task<std::shared_ptr<LocalVideo>>
LocalStorageServices::DownloadVideo(std::shared_ptr<WebPlayerServices> webplayerservices,
                                    std::shared_ptr<WebPlayerVideo> webplayervideo,
                                    BackgroundTransferCostPolicy costPolicy, bool showLicence,
                                    PlaybackResolutions preferredResolution, bool useLocalCache)
{
    if (!webplayervideo)
        throw ArgumentNullException(QStringLiteral("webplayervideo"));
    CheckDownloadable(*webplayervideo);
    const StatePtr state = _state;
    // Held until the record is returned, the cache look-ups included, so listings, deletions and
    // other downloads wait meanwhile. With the 10-second probe limit, a device silent on both
    // addresses can add about 20 seconds for each chapter.
    const AsyncLock::Holder held = co_await state->_lockObject.LockAsync();

    const QString downloadsFolder = Layout::OpenDownloadsFolder(state->_username);
    const QString idText = Layout::IdText(webplayervideo->Id());
    BackgroundDownloader downloader;
    downloader.SetCostPolicy(costPolicy);
    downloader.SetTransferGroup(idText);

    QString folder;
    QString listPath;
    bool lineAdded = false;
    try {
        // What an earlier download of the same video left in the folder is removed here, so
        // nothing is resumed from it.
        folder = Layout::CreateVideoFolder(downloadsFolder, idText);
        auto record = std::make_shared<LocalVideo>(*webplayervideo, preferredResolution, true, showLicence);
        Operations operations;

        const auto& thumbnail = webplayervideo->WebPlayerThumbnail();
        if (thumbnail && HoldsText(thumbnail->SmallThumbUrl())) {
            // The thumbnail is optional and so has its own try; a chapter that fails ends the
            // whole download. The transfer takes the online address, while the record gets the
            // path of the local file.
            try {
                const QString file = CreateEmptyFile(folder, THUMBNAIL_FILE_NAME);
                operations.append(downloader.CreateDownload(QUrl(thumbnail->SmallThumbUrl(), QUrl::TolerantMode), file));
                if (!record->WebPlayerThumbnail())
                    record->SetWebPlayerThumbnail(std::make_shared<::WebPlayerThumbnail>());
                record->WebPlayerThumbnail()->SetSmallThumbUrl(file);
            } catch (const std::exception& error) {
                qInfo("The download goes on without a thumbnail: %s", error.what());
            }
        }

        listPath = Layout::OpenDownloadsList(downloadsFolder);
        QStringList lines = Layout::ReadLines(listPath);
        lines.append(idText);
        Layout::WriteLines(listPath, lines);
        // Set only after the list is written, so the clean-up below does not remove a line that
        // this call did not add.
        lineAdded = true;

        // At this point the chapters in the stored record still carry their online addresses. The
        // second write, after the loop, replaces them with the paths of the local files.
        Layout::WriteVideo(folder, *record);

        for (const auto& chapter : record->Chapters()) {
            // Its one resolution, in the _480p slot, is what the look-ups start from.
            const auto slot = chapter->Resolutions()->_480p();
            // The school's cache is asked first, then the web player service, and the online
            // address stays when neither has a copy. Only the address of the answer is used, not
            // the resolution that comes with it.
            if (useLocalCache) {
                std::optional<LocalCacheService::CacheFileAnswer> cached;
                if (state->_localCacheService)
                    cached = co_await state->_localCacheService->GetNewLocalCacheUrl({}, preferredResolution, chapter,
                                                                                     webplayervideo);
                if (cached) {
                    slot->SetUrl(cached->second);
                } else if (webplayerservices) {
                    const auto alternative = co_await webplayerservices->GetLocalCacheUrlIfAvailable(
                        {}, preferredResolution, chapter, webplayervideo);
                    if (alternative)
                        slot->SetUrl(alternative->second);
                }
            }
            const QString file = CreateEmptyFile(folder, chapter->Id());
            // The transfer must be created before the slot is changed: until then the slot holds
            // the address to fetch, afterwards the path where the file is kept.
            operations.append(downloader.CreateDownload(QUrl(slot->Url(), QUrl::TolerantMode), file));
            slot->SetUrl(file);
        }

        Layout::WriteVideo(folder, *record);

        auto source = std::make_shared<CancellationTokenSource>();
        // The source is entered and given to the record before Wire takes its token and starts the
        // transfers, so a running download can be cancelled from the first moment.
        state->PutSource(*record->Id(), source);
        record->SetCancelTokenSource(source);
        Wire(state, record, operations, source, true);
        co_return record;
    } catch (...) {
        const auto error = std::current_exception();
        // Nothing of a download that did not start may later pass for a finished one.
        state->RemoveSource(*webplayervideo->Id());
        if (!folder.isEmpty() && !Layout::DeleteFolder(folder))
            qWarning("The folder %s of a failed download could not be deleted", qPrintable(folder));
        if (lineAdded) {
            try {
                // The list is read again, not restored from the earlier copy, and loses one line
                // with this id. A failure here is only logged, so that it does not hide the error
                // that ended the download.
                QStringList lines = Layout::ReadLines(listPath);
                if (RemoveLine(lines, idText))
                    Layout::WriteLines(listPath, lines);
            } catch (const std::exception& listError) {
                qWarning("The downloads list could not be restored: %s", listError.what());
            }
        }
        std::rethrow_exception(error);
    }
}

// Adds up the lengths the servers report for the thumbnail and for each chapter's best matching
// resolution. An answer without a complete length adds 0: a thumbnail of 20000 bytes, a chapter of
// 5000000 and one without a length give 5020000, so the sum can be too low.
QCoro::Task<qint64> LocalStorageServices::ComputeDownloadSize(CancellationToken cancelToken, QString thumbUrl,
                                                              QList<std::shared_ptr<WebPlayerChapter>> listChapters,
                                                              PlaybackResolutions preferredResolution)
{
    qint64 total = 0;
    // A token cancelled before the call gives 0, while a cancellation noticed at a chapter throws.
    // One that comes during the thumbnail's request is only logged there and then throws at the
    // first chapter.
    if (cancelToken.IsCancellationRequested())
        co_return 0;
    if (HoldsText(thumbUrl)) {
        const RangedAnswer thumb = co_await RangedLength(cancelToken, thumbUrl);
        if (thumb.answered)
            total += thumb.length;
        else
            qInfo("The thumbnail's size is not known: %s", thumb.cancelled ? "cancelled" : qPrintable(thumb.error));
    }
    for (const auto& chapter : listChapters) {
        if (!chapter || !chapter->Resolutions())
            throw NullReferenceException();
        const auto resolution = UtilityFuncs::FindBestResolutionMatch(*chapter->Resolutions(), preferredResolution);
        // A named copy: g++ 12 frees a conditional's temporary twice when it feeds a
        // coroutine's parameter.
        QString address;
        // Without a matching resolution the address stays empty; the request then gets no HTTP
        // status and ends in the HttpRequestException below.
        if (resolution)
            address = resolution->Url();
        const RangedAnswer answer = co_await RangedLength(cancelToken, address);
        if (answer.cancelled)
            throw OperationCanceledException();
        if (!answer.answered)
            throw HttpRequestException(answer.error);
        total += answer.length;
    }
    co_return total;
}

// Wakes the transfers of every user's downloads, without needing a service instance or a signed-in
// user. It takes no lock and removes no lines; cleaning up is left to the listing.
QCoro::Task<void> LocalStorageServices::ReattachAllDownloadsForAllUsers()
{
    QStringList userFolders;
    try {
        const QDir local(ApplicationData::Current().LocalFolder());
        // Each folder directly under the local folder is treated as a user's, hidden ones
        // included, and gets a downloads folder and an empty list if it has none.
        for (const QFileInfo& folder : local.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            userFolders.append(folder.absoluteFilePath());
    } catch (const std::exception& error) {
        qWarning("Cannot list the user folders: %s", error.what());
        co_return;
    }
    for (const QString& userFolder : userFolders) {
        // A user whose folder or list cannot be opened is logged, and the others are still
        // handled.
        try {
            QDir user(userFolder);
            if (!user.mkpath(VIDEOS_DOWNLOAD_FOLDER_NAME))
                throw InvalidOperationException(QStringLiteral("Cannot open the downloads folder"));
            const QString listPath = Layout::OpenDownloadsList(user.filePath(VIDEOS_DOWNLOAD_FOLDER_NAME));
            for (const QString& line : Layout::ReadLines(listPath)) {
                if (line.trimmed().isEmpty())
                    continue;
                // The downloader resumes the transfers it knows as soon as it is asked. They
                // are not attached here: an attach without completion handling would take
                // the news of how a transfer ended away from the listing, which shows it.
                const auto operations = co_await BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(line);
                if (!operations.isEmpty())
                    qInfo("Downloads of %s picked up: %lld", qPrintable(line), qlonglong(operations.size()));
            }
        } catch (const std::exception& error) {
            qWarning("Cannot reattach the downloads in %s: %s", qPrintable(userFolder), error.what());
        }
    }
}

// Sets the progress of the whole download as a fraction, with an equal share for each transfer
// whatever its size. With four transfers, two completed, one at 50 of 200 bytes and one of unknown
// size, the sum is 0.25 + 0.25 + 0.0625 + 0 = 0.5625.
void LocalStorageServices::HandleDownloadProgress(LocalVideo& localVideo, int countDownloads,
                                                  const QList<std::shared_ptr<IDownloadOperation>>& downloadOperations)
{
    if (countDownloads <= 0)
        return;
    const double weight = 1.0 / countDownloads;
    double sum = 0.0;
    for (const auto& operation : downloadOperations) {
        if (!operation)
            continue;
        const BackgroundDownloadProgress progress = operation->Progress();
        // Completed is tested first, so a finished transfer counts in full even when its total
        // size was never known. A total of 0 is skipped, as it would divide by zero.
        if (progress.Status == BackgroundTransferStatus::Completed)
            sum += weight;
        else if (progress.TotalBytesToReceive != 0)
            sum += double(progress.BytesReceived) / double(progress.TotalBytesToReceive) * weight;
    }
    // The value never falls here, even if a transfer starts over or reports a larger total. Only
    // setting it directly, as Restart does, brings it down.
    localVideo.SetDownloadProgress(std::max(localVideo.DownloadProgress(), sum));
}

void LocalStorageServices::HandleDownloadCompletion(bool isSuccess, Dispatcher* dispatcher,
                                                    std::shared_ptr<LocalVideo> localVideo)
{
    // Runs the same handling as AwaitEnd, but with the caller's verdict and without looking at the
    // transfers. The dispatcher is used at once and must not be null.
    HandleCompletion(_state, isSuccess, dispatcher, std::move(localVideo));
}
