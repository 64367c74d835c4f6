/*
 * Builds the commands that open the add-to-playlist, download and share dialogs, puts commands on
 * videos, and switches a grid between its narrow and wide item sets. A command captures its page,
 * the dialogs and its record; when run it checks that the page still lives, and for a Video that
 * the row does too, then starts one of the Show coroutines detached. Those end quietly when the
 * dialog or the sign-in record is missing. Decorate takes its commands from the factories of a
 * VideoMenu.
 */
#include "pages/VideoGrid.h"

#include "components/controls/ItemsPanel.h"
#include "components/selectors/TemplateSelectors.h"
#include "core/UtilityFuncs.h"

namespace VideoGrid {

namespace {

using Open = QCoro::Task<void> (*)(VideoDialogs, std::shared_ptr<Video>);
using Show = QCoro::Task<void> (*)(VideoDialogs, QVariant);

// A dialog command over a row it holds weakly.
std::shared_ptr<RelayCommand> RowDialogCommand(QObject* page, VideoDialogs dialogs, std::weak_ptr<Video> row, Open open,
                                               const char* what)
{
    // A strong pointer here would close a cycle, since the video keeps the command, and neither
    // would be freed.
    return std::make_shared<RelayCommand>([page = QPointer<QObject>(page), dialogs = std::move(dialogs),
                                           row = std::move(row), open, context = QString::fromLatin1(what)] {
        // The locked pointer moves into the coroutine and keeps the record alive until the dialog
        // is done. The dialogs are copied instead, because the command can run again.
        std::shared_ptr<Video> video = row.lock();
        if (page && video)
            Tasks::RunDetached(open(dialogs, std::move(video)), context);
    });
}

QCoro::Task<void> OpenDownload(VideoDialogs dialogs, std::shared_ptr<Video> video)
{
    // Not a coroutine itself: it wraps the record for ShowDownload and passes that task on, so the
    // arguments live in ShowDownload's own frame.
    return ShowDownload(std::move(dialogs), QVariant::fromValue(std::move(video)));
}

QCoro::Task<void> OpenShare(VideoDialogs dialogs, std::shared_ptr<Video> video)
{
    return ShowShare(std::move(dialogs), QVariant::fromValue(std::move(video)));
}

// A dialog command over its own copy of a record held by value.
std::shared_ptr<RelayCommand> HeldDialogCommand(QObject* page, VideoDialogs dialogs, QVariant item, Show show,
                                                const char* what)
{
    // Nothing to lock here, as the command owns its item; the live page is the one condition. Each
    // run passes copies and leaves the captured values for the next.
    return std::make_shared<RelayCommand>([page = QPointer<QObject>(page), dialogs = std::move(dialogs),
                                           item = std::move(item), show, context = QString::fromLatin1(what)] {
        if (page)
            Tasks::RunDetached(show(dialogs, item), context);
    });
}

} // namespace

QCoro::Task<void> ShowAddToPlaylist(VideoDialogs dialogs, std::shared_ptr<Video> video)
{
    // The parameters are taken by value, so the record and the sign-in data stay in the
    // coroutine's frame while the dialog is awaited.
    if (dialogs.AddToPlaylist && dialogs.User)
        co_await dialogs.AddToPlaylist->ShowAsync(std::move(video), *dialogs.User);
}

QCoro::Task<void> ShowDownload(VideoDialogs dialogs, QVariant item)
{
    // Also needs the user inside the sign-in record, because the dialog is given the user name
    // rather than the whole record.
    if (!dialogs.Download || !dialogs.User || !dialogs.User->User)
        co_return;
    const QString username = dialogs.User->User->Username();
    co_await dialogs.Download->ShowAsync(std::move(item), username);
}

QCoro::Task<void> ShowShare(VideoDialogs dialogs, QVariant item)
{
    if (dialogs.Share && dialogs.User)
        co_await dialogs.Share->ShowAsync(std::move(item), *dialogs.User);
}

std::shared_ptr<RelayCommand> AddToPlaylistCommand(QObject* page, VideoDialogs dialogs,
                                                   const std::shared_ptr<Video>& video, const char* what)
{
    return RowDialogCommand(page, std::move(dialogs), video, &ShowAddToPlaylist, what);
}

std::shared_ptr<RelayCommand> DownloadCommand(QObject* page, VideoDialogs dialogs, const std::shared_ptr<Video>& video,
                                              const char* what)
{
    return RowDialogCommand(page, std::move(dialogs), video, &OpenDownload, what);
}

std::shared_ptr<RelayCommand> ShareCommand(QObject* page, VideoDialogs dialogs, const std::shared_ptr<Video>& video,
                                           const char* what)
{
    return RowDialogCommand(page, std::move(dialogs), video, &OpenShare, what);
}

std::shared_ptr<RelayCommand> DownloadCommand(QObject* page, VideoDialogs dialogs, QVariant item, const char* what)
{
    return HeldDialogCommand(page, std::move(dialogs), std::move(item), &ShowDownload, what);
}

std::shared_ptr<RelayCommand> ShareCommand(QObject* page, VideoDialogs dialogs, QVariant item, const char* what)
{
    return HeldDialogCommand(page, std::move(dialogs), std::move(item), &ShowShare, what);
}

bool IsGuest(const std::optional<UserLoginDetail>& user)
{
    // A missing record, or a record without a user, counts as no guest, so LibraryMenu then turns
    // the more button on.
    return user && user->User && user->User->IsGuestUser();
}

void Decorate(const std::shared_ptr<Video>& video, const VideoMenu& menu)
{
    if (menu.MoreButton)
        video->SetHasMoreButton(*menu.MoreButton);
    // The flag and the call hang on the same test: an empty std::function is false here, and
    // calling it would throw. Decorating a video again gives it new commands.
    video->SetHasAddToPlaylistCommand(bool(menu.AddToPlaylist));
    if (menu.AddToPlaylist)
        video->SetAddToPlaylistCommand(menu.AddToPlaylist(video));
    video->SetHasDeleteCommand(bool(menu.Delete));
    if (menu.Delete)
        video->SetDeleteCommand(menu.Delete(video));
    video->SetHasDownloadCommand(bool(menu.Download));
    if (menu.Download)
        video->SetDownloadCommand(menu.Download(video));
    video->SetHasRemoveFromPlaylistCommand(bool(menu.RemoveFromPlaylist));
    if (menu.RemoveFromPlaylist)
        video->SetRemoveFromPlaylistCommand(menu.RemoveFromPlaylist(video));
    video->SetHasShareCommand(bool(menu.Share));
    if (menu.Share)
        video->SetShareCommand(menu.Share(video));
}

void ApplyItemSet(QQuickItem* grid, bool narrow)
{
    if (!grid)
        return;
    // For a narrow grid the names looked up are itemspaneltemplateVideos_Narrow and
    // templateselectorGridViewCategoryOrVideoItem_Narrow; for a wide one, the same names without
    // the ending.
    const QString suffix = narrow ? QStringLiteral("_Narrow") : QString();
    ItemsPanelTemplate* panel = ItemsPanelTemplate::Find(QStringLiteral("itemspaneltemplateVideos") + suffix);
    DataTemplateSelector* selector =
        TemplateSelectors::Selector(QStringLiteral("templateselectorGridViewCategoryOrVideoItem") + suffix);
    // Read before the property is overwritten. The old panel is deleted after the grid has its new
    // one, and through the event loop, so code still running in it can finish.
    QObject* previous = grid->property("itemsPanel").value<QObject*>();
    grid->setProperty("itemsPanel", QVariant::fromValue<QObject*>(panel ? panel->LoadContent(grid) : nullptr));
    grid->setProperty("itemTemplateSelector", QVariant::fromValue<QObject*>(selector));
    if (previous)
        previous->deleteLater();
    // A Qt Quick view keeps the delegates it made: they choose their templates again.
    UtilityFuncs::ReevaluateItemTemplateSelector(grid, true);
}

void ResizeItems(QQuickItem* grid, double newWidth, double widthToHeight)
{
    // A null grid, a grid without an ItemsPanel and a panel that does not wrap are all left as
    // they are.
    auto* panel = grid ? qobject_cast<ItemsPanel*>(grid->property("itemsPanel").value<QObject*>()) : nullptr;
    if (panel && panel->IsWrapGrid())
        UtilityFuncs::ComputeGridViewItemWidthHeight(panel, newWidth, widthToHeight);
}

} // namespace VideoGrid
