/*
 * Lists the signed-in user's local videos, drives their download and delete commands, and adapts
 * the layout to the window width. Refresh fills the list, gives each record its commands and
 * starts a watcher for each running download, which has the item templates chosen again once the
 * transfers end. Cancel and delete ask the user first, then change both the list and the storage.
 * The coroutines hold the page as a QPointer, since it may be destroyed while they wait, and test
 * it after an await before using it again.
 */
#include "pages/LocalStoragePage.h"

#include "components/selectors/DataTemplateSelector.h"
#include "components/selectors/TemplateSelectors.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "foundation/JsonMapper.h"
#include "foundation/RelayCommand.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/system/Tasks.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "records/LocalVideo.h"
#include "services/LocalStorageServices.h"

#include <QQuickItem>

namespace {

const QString NARROW = QStringLiteral("Narrow");
const QString WIDE = QStringLiteral("Wide");

constexpr int YES_ID = 0;
constexpr int NO_ID = 1;

// "Yes" (0) and "No" (1); "No" answers Enter and Escape. True for "Yes".
QCoro::Task<bool> Confirm(QString title, QString content)
{
    MessageDialog dialog(std::move(content), std::move(title));
    dialog.AddCommand(UICommand(QStringLiteral("Yes"), YES_ID));
    dialog.AddCommand(UICommand(QStringLiteral("No"), NO_ID));
    // As positions these match the ids only while Yes is added before No.
    dialog.SetDefaultCommandIndex(NO_ID);
    dialog.SetCancelCommandIndex(NO_ID);
    const UICommand chosen = co_await dialog.ShowAsync();
    co_return chosen.Id.isValid() && chosen.Id.toInt() == YES_ID;
}

// A record without an id yields the null QUuid.
QUuid IdOf(const LocalVideo& item)
{
    return item.Id().value_or(QUuid());
}

} // namespace

LocalStoragePage::LocalStoragePage(AppContext& context, QObject* parent)
    : Page(parent),
      _context(context),
      _userLoginDetail(context.AppSettings().CachedUserLoginDetail()),
      _visualstategroupWindowWidth(QStringLiteral("visualstategroupWindowWidth"), {NARROW, WIDE}, this)
{
    _visualstategroupWindowWidth.CurrentStateChanged.Subscribe(
        this, [this](VisualStateGroup*, const VisualStateChangedEventArgs& e) {
            visualstategroupWindowWidth_CurrentStateChanged(e);
        });
    // The wide layout until the window says otherwise.
    _itemsPanel = QString::fromLatin1(ITEMS_PANEL);
    _itemTemplateSelector = TemplateSelectors::Selector(QString::fromLatin1(ITEM_TEMPLATE_SELECTOR));
    connect(this, &Page::Loaded, this, &LocalStoragePage::gridRoot_Loaded);
    // Caching lets Back return to this same instance with its list, the case in which
    // OnNavigatedTo skips the reload.
    if (_userLoginDetail)
        SetNavigationCacheMode(NavigationCacheMode::Enabled);
}

LocalStoragePage::~LocalStoragePage() = default;

QObject* LocalStoragePage::LocalVideoAt(int index) const
{
    // With three videos, 0 to 2 give a record, while -1 and 3 give null. The list keeps ownership
    // of what is returned.
    return index >= 0 && index < _localVideosList.size() ? _localVideosList.at(index).get() : nullptr;
}

std::shared_ptr<RelayCommand> LocalStoragePage::CommandFor(const std::shared_ptr<LocalVideo>& item,
                                                           CommandAction action)
{
    // The record keeps its commands, so a command holds its record weakly.
    const QPointer<LocalStoragePage> page(this);
    const std::weak_ptr<LocalVideo> weakItem = item;
    return std::make_shared<RelayCommand>([page, weakItem, action] {
        // Both are tested when the command runs, not when it is made. The locked pointer also
        // keeps the record alive during the action.
        const auto target = weakItem.lock();
        if (page && target)
            action(*page, target);
    });
}

std::shared_ptr<RelayCommand> LocalStoragePage::ResumeDownloadCommand(const std::shared_ptr<LocalVideo>& item)
{
    return CommandFor(item, &LocalStoragePage::ResumeDownload);
}

std::shared_ptr<RelayCommand> LocalStoragePage::PauseDownloadCommand(const std::shared_ptr<LocalVideo>& item)
{
    return CommandFor(item, &LocalStoragePage::PauseDownload);
}

std::shared_ptr<RelayCommand> LocalStoragePage::CancelDownloadCommand(const std::shared_ptr<LocalVideo>& item)
{
    return CommandFor(item, &LocalStoragePage::CancelDownload);
}

std::shared_ptr<RelayCommand> LocalStoragePage::DeleteCommand(const std::shared_ptr<LocalVideo>& item)
{
    return CommandFor(item, &LocalStoragePage::Delete);
}

void LocalStoragePage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    // The kept instance shows its list as it was left.
    if (e.Mode == NavigationMode::Back)
        return;
    Tasks::RunDetached(RefreshContent(), QStringLiteral("LocalStoragePage::RefreshContent"));
}

QCoro::Task<void> LocalStoragePage::RefreshContent()
{
    // The work takes a QPointer because a coroutine using `this` directly would keep a bare
    // pointer across its suspension.
    return Refresh(QPointer<LocalStoragePage>(this));
}

// The page must be alive at the call: a QCoro task runs at once up to its first suspension, so the
// lines before the first co_await use it unchecked.
QCoro::Task<void> LocalStoragePage::Refresh(QPointer<LocalStoragePage> page)
{
    // Without a signed-in user there is nobody's storage to list.
    if (!page->_userLoginDetail || !page->_userLoginDetail->User)
        co_return;
    const std::shared_ptr<LocalStorageServices> storage =
        page->_context.GetLocalStorageServices(page->_userLoginDetail->User->Username());
    // Numbers this load so that overlapping ones cannot both fill the list. If load 1 is still
    // waiting when load 2 starts, load 1 resumes, finds 1 against 2 and leaves the list alone.
    const quint64 generation = ++page->_loadGeneration;
    page->_localVideosList.Clear();
    // Until the videos have arrived, an empty list does not yet mean that there are none.
    page->SetHasEmptyLocalVideosList(false);

    const QList<std::shared_ptr<LocalVideo>> videos = co_await storage->EnumerateVideos();
    // A later load owns the list now; and a page that is gone has none.
    if (!page || generation != page->_loadGeneration)
        co_return;
    for (const auto& video : videos)
        page->_localVideosList.Add(video);
    page->SetHasEmptyLocalVideosList(page->_localVideosList.isEmpty());
    for (const auto& item : page->_localVideosList) {
        item->SetResumeDownloadCommand(page->ResumeDownloadCommand(item));
        item->SetPauseDownloadCommand(page->PauseDownloadCommand(item));
        item->SetCancelDownloadCommand(page->CancelDownloadCommand(item));
        item->SetDeleteCommand(page->DeleteCommand(item));
        if (item->IsBeingDownloaded())
            page->AttachDownloadCompletedHandler(item);
    }
}

// Watches the transfers the record has at this moment; ones it gets later need another call.
void LocalStoragePage::AttachDownloadCompletedHandler(const std::shared_ptr<LocalVideo>& item)
{
    if (!item->DownloadOperationsAndProgress())
        return;
    // A record with no source, or with a disposed one, is still watched, using this default token.
    CancellationToken token;
    if (const auto& source = item->CancelTokenSource()) {
        // A download stopped already has nothing left to wait for.
        if (source->IsCancellationRequested())
            return;
        if (!source->IsDisposed())
            token = source->Token();
    }
    // Shared handles are copied out, so the wait does not depend on the record keeping its list of
    // operations.
    std::vector<std::shared_ptr<TaskHandle>> handles;
    for (const auto& pair : *item->DownloadOperationsAndProgress())
        if (pair.Task)
            handles.push_back(pair.Task);
    Tasks::RunDetached(AwaitDownloadCompleted(QPointer<LocalStoragePage>(this), std::move(handles), token),
                       QStringLiteral("LocalStoragePage::AttachDownloadCompletedHandler"));
}

QCoro::Task<void> LocalStoragePage::AwaitDownloadCompleted(QPointer<LocalStoragePage> page,
                                                            std::vector<std::shared_ptr<TaskHandle>> handles,
                                                            CancellationToken token)
{
    // Completed, failed or cancelled alike: the end of every transfer is what counts.
    co_await Tasks::WhenAllFinished(std::move(handles));
    // A cancelled download needs no new template here; ConfirmCancelDownload takes its item off
    // the list itself.
    if (token.IsCancellationRequested())
        co_return;
    // The page is tested when the dispatcher runs this, as it may go away while the call is
    // queued.
    std::function<void()> reevaluate = [page] {
        if (page)
            page->ReevaluateItemTemplates();
    };
    co_await Dispatcher::Main()->RunAsync(CoreDispatcherPriority::Normal, std::move(reevaluate));
}

void LocalStoragePage::ReevaluateItemTemplates()
{
    // The grid is looked up by name on each call; when it is not found, nothing happens.
    if (auto* grid = qobject_cast<QQuickItem*>(FindName(QStringLiteral("gridviewLocalVideos"))))
        UtilityFuncs::ReevaluateItemTemplateSelector(grid, false);
}

void LocalStoragePage::PauseDownload(LocalStoragePage&, const std::shared_ptr<LocalVideo>& item)
{
    item->PauseDownload();
}

void LocalStoragePage::ResumeDownload(LocalStoragePage& page, const std::shared_ptr<LocalVideo>& item)
{
    // Must be read before ResumeDownload, which can change the state it tests. A failed download
    // that still has its operations gives true; one merely paused gives false, so no second
    // watcher is attached.
    const bool restarts = item->IsBeingDownloaded() && item->DownloadOperationsAndProgress() && item->IsInError();
    item->ResumeDownload();
    // A restart gives the record new transfers and a new source: the continuation that
    // turns the item playable must follow those.
    if (restarts && item->IsBeingDownloaded())
        page.AttachDownloadCompletedHandler(item);
}

void LocalStoragePage::CancelDownload(LocalStoragePage& page, const std::shared_ptr<LocalVideo>& item)
{
    // Cancel acts only on a running download and Delete only on one that is not running, so a
    // command invoked in the wrong state does nothing.
    if (!item->IsBeingDownloaded())
        return;
    // The coroutine shares ownership of the record, which therefore outlives its removal from the
    // list.
    Tasks::RunDetached(ConfirmCancelDownload(QPointer<LocalStoragePage>(&page), item),
                       QStringLiteral("LocalStoragePage::CancelDownloadCommand"));
}

void LocalStoragePage::Delete(LocalStoragePage& page, const std::shared_ptr<LocalVideo>& item)
{
    if (item->IsBeingDownloaded())
        return;
    Tasks::RunDetached(ConfirmDelete(QPointer<LocalStoragePage>(&page), item),
                       QStringLiteral("LocalStoragePage::DeleteCommand"));
}

QCoro::Task<void> LocalStoragePage::ConfirmCancelDownload(QPointer<LocalStoragePage> page,
                                                          std::shared_ptr<LocalVideo> item)
{
    // Named first: g++ 12 destroys a temporary passed to a coroutine inside co_await twice.
    const QString title = QStringLiteral("Stop video download");
    const QString content = QStringLiteral("Are you sure you want to stop this download?");
    const bool yes = co_await Confirm(title, content);
    // The page may have been destroyed while the dialog was open, so it is tested before its
    // fields are read.
    if (!yes || !page || !page->_userLoginDetail || !page->_userLoginDetail->User)
        co_return;
    const std::shared_ptr<LocalStorageServices> storage =
        page->_context.GetLocalStorageServices(page->_userLoginDetail->User->Username());
    storage->RemoveCancellationTokenSource(IdOf(*item));
    item->CancelDownload();
    // The list and the empty flag are brought up to date before the deletion is awaited, so the
    // view need not wait for storage, and the page is not touched after that await.
    page->_localVideosList.Remove(item);
    page->SetHasEmptyLocalVideosList(page->_localVideosList.isEmpty());
    const QUuid id = IdOf(*item);
    co_await storage->DeleteVideo(id);
}

QCoro::Task<void> LocalStoragePage::ConfirmDelete(QPointer<LocalStoragePage> page, std::shared_ptr<LocalVideo> item)
{
    // Named locals for the reason given in ConfirmCancelDownload.
    const QString title = QStringLiteral("Delete video");
    const QString content = QStringLiteral("Are you sure you want to delete this video?");
    const bool yes = co_await Confirm(title, content);
    if (!yes || !page || !page->_userLoginDetail || !page->_userLoginDetail->User)
        co_return;
    page->_localVideosList.Remove(item);
    page->OnPropertyChanged(QStringLiteral("LocalVideosList"));
    // Cancel comes before Dispose, and both before the stored video is deleted. A watcher that
    // still holds this source's token then ends without choosing templates again. A source already
    // disposed is skipped.
    if (const auto source = item->CancelTokenSource(); source && !source->IsDisposed()) {
        source->Cancel();
        source->Dispose();
    }
    const std::shared_ptr<LocalStorageServices> storage =
        page->_context.GetLocalStorageServices(page->_userLoginDetail->User->Username());
    const QUuid id = IdOf(*item);
    co_await storage->DeleteVideo(id);
    // The page is tested a second time because DeleteVideo suspended again. The flag is taken from
    // the list as it stands now, which may have changed during the wait.
    if (page)
        page->SetHasEmptyLocalVideosList(page->_localVideosList.isEmpty());
}

void LocalStoragePage::gridviewLocalVideos_ItemClick(QObject* clickedItem)
{
    // Lives to the end of the function, so the early returns below release it too.
    BusyScope busy(this, "BusyCount");
    auto* item = qobject_cast<LocalVideo*>(clickedItem);
    // An object of another type casts to null, and a video still being downloaded does not open.
    if (!item || item->IsBeingDownloaded())
        return;
    auto parameter = std::make_shared<VideoPlayerPageParams>();
    parameter->TypeParam = VideoPlayerPageParams::ParamType::LocalVideo;
    // The record travels as JSON text, so the parameter holds no pointer to the list's object.
    parameter->Param = QString::fromUtf8(JsonMapper::Serialize(*item));
    Frame* frame = GetFrame();
    if (!frame)
        return;
    try {
        frame->Navigate(QString::fromLatin1(VIDEO_PLAYER_PAGE), QVariant::fromValue(parameter));
    } catch (...) {
        // The frame's owner had no answer to a page it cannot show; nothing may escape into
        // the QML that called.
        Tasks::ReportUnhandled(QStringLiteral("LocalStoragePage::gridviewLocalVideos_ItemClick"),
                               std::current_exception());
    }
}

void LocalStoragePage::gridviewLocalVideos_SizeChanged(double newWidth)
{
    // Tile sizes are computed for the wide wrap grid only; the narrow panel leaves them as they
    // are.
    if (_itemsPanel != QLatin1String(ITEMS_PANEL))
        return;
    UtilityFuncs::ComputeGridViewItemWidthHeight(this, newWidth, ITEM_WIDTH_TO_HEIGHT);
}

// Passes on the same handler that the constructor subscribed. A state delivered twice does no
// harm, because the handler returns when the state equals the last one.
void LocalStoragePage::gridRoot_Loaded()
{
    // Without a window there is no width to go by.
    StartWindowWidthStates(
        _visualstategroupWindowWidth,
        [this](const VisualStateChangedEventArgs& e) { visualstategroupWindowWidth_CurrentStateChanged(e); },
        [](std::exception_ptr error) {
            Tasks::ReportUnhandled(QStringLiteral("LocalStoragePage::gridRoot_Loaded"), error);
        });
}

void LocalStoragePage::visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e)
{
    // No state seen yet counts as Wide, matching the layout set in the constructor. A first event
    // of Wide therefore changes nothing, while a first event of Narrow switches the layout, and a
    // second Narrow returns below.
    if (_lastWindowState.isEmpty())
        _lastWindowState = WIDE;
    if (e.NewState == _lastWindowState)
        return;
    if (e.NewState == NARROW)
        SetLayout(QString::fromLatin1(ITEMS_PANEL_NARROW), QString::fromLatin1(ITEM_TEMPLATE_SELECTOR_NARROW));
    else
        SetLayout(QString::fromLatin1(ITEMS_PANEL), QString::fromLatin1(ITEM_TEMPLATE_SELECTOR));
    // Comes after SetLayout, because the items shown were given their templates by the previous
    // selector.
    ReevaluateItemTemplates();
    // Asks Qt Quick for a polish pass before the next frame; a page without a visual root skips
    // it.
    if (QQuickItem* root = VisualRoot())
        root->polish();
    _lastWindowState = e.NewState;
}

void LocalStoragePage::SetLayout(const QString& itemsPanel, const QString& selectorKey)
{
    // A new wrap grid starts from its template's tile size.
    if (itemsPanel == QLatin1String(ITEMS_PANEL)) {
        // The size is set before ItemsPanelChanged is emitted, so a grid created in answer to the
        // signal finds it in place. The height is the width divided by the width-to-height ratio,
        // which keeps the tile's shape.
        SetItemWidth(DESIRED_ITEM_WIDTH);
        SetItemHeight(DESIRED_ITEM_WIDTH / ITEM_WIDTH_TO_HEIGHT);
    }
    // Each field is stored before its signal, since a binding reads the property again as soon as
    // the signal arrives.
    _itemsPanel = itemsPanel;
    emit ItemsPanelChanged();
    _itemTemplateSelector = TemplateSelectors::Selector(selectorKey);
    emit ItemTemplateSelectorChanged();
}
