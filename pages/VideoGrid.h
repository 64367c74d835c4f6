#pragma once
// What the pages of endlessly scrolling grids share: the lists that load page by page, the
// busy counter around each page's load, the commands each added video gets (bound to its own
// record), the dialogs those commands open, and the item sets of a grid by width state.
//
// A page keeps its own loaders, failure messages and flags; what it hands in says where its
// grids differ (which commands a video gets, whether a replaced list may still report).
#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "components/dialogs/DownloadContentDialog.h"
#include "components/dialogs/ShareVideoContentDialog.h"
#include "foundation/IncrementalObservableCollection.h"
#include "foundation/RelayCommand.h"
#include "platform/system/Cancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/ui/BusyScope.h"
#include "records/UserLoginDetail.h"
#include "records/Video.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace VideoGrid {

// ---- Lists -----------------------------------------------------------------------------------

// How a list the page drops goes: at once, or at the next turn of the event loop, for a list a
// view may still show until it reads the new one.
enum class Disposal
{
    Immediate,
    Deferred
};

// What a list does beside loading. A list the page has replaced (IsCurrent false) shows no
// failure and sets no flag; without IsCurrent every list is current.
struct ListEvents
{
    // A page's load failed (not a cancellation by the page): the page's failure message.
    std::function<void()> Failed;
    // The first page brought nothing; none: nothing happens.
    std::function<void()> Empty;
    std::function<bool(const IncrementalCollectionBase* list)> IsCurrent;
    Disposal Drop = Disposal::Immediate;
};

// A grid's list: each page comes from `loader`; only the cancellation of `token` (the page's)
// ends it silently, a time-out is a failure.
template <class T>
std::shared_ptr<IncrementalObservableCollection<T>>
NewList(QObject* page, typename IncrementalObservableCollection<T>::FuncGetMoreItems loader, CancellationToken token,
        ListEvents events)
{
    using List = IncrementalObservableCollection<T>;
    // The failure action is given before the list exists; it learns the list afterwards.
    auto self = std::make_shared<const IncrementalCollectionBase*>(nullptr);
    const auto isCurrent = [self, current = events.IsCurrent] { return !current || current(*self); };
    auto* made = new List(
        std::move(loader),
        [isCurrent, failed = events.Failed] {
            if (isCurrent())
                failed();
        },
        std::move(token));
    *self = made;
    if (events.Empty)
        QObject::connect(made, &IncrementalCollectionBase::DataSourceEmpty, page,
                         [isCurrent, empty = events.Empty](QObject*) {
                             if (isCurrent())
                                 empty();
                         });
    if (events.Drop == Disposal::Deferred)
        return std::shared_ptr<List>(made, [](List* doomed) { doomed->deleteLater(); });
    return std::shared_ptr<List>(made);
}

// One load counted on the page's integer property `counter`: raised before `load` starts and
// lowered once it has ended, whatever it gave. A page that is gone gives a NullReferenceException,
// which ends a list silently.
template <class Result, class PageT>
QCoro::Task<Result> CountBusy(QPointer<PageT> page, const char* counter, std::function<QCoro::Task<Result>()> load)
{
    if (!page)
        throw NullReferenceException();
    BusyScope busy(page, counter);
    QCoro::Task<Result> loading = load();
    Result result = co_await std::move(loading);
    co_return result;
}

// ---- Commands --------------------------------------------------------------------------------

// A command over one row's record: runs `action(page, record)` detached while both live. The
// row holds its command, so the command holds the row weakly.
template <class PageT, class Record>
std::shared_ptr<RelayCommand> Command(PageT* page, QCoro::Task<void> (*action)(QPointer<PageT>, std::shared_ptr<Record>),
                                      const std::shared_ptr<Record>& record, const char* what)
{
    return std::make_shared<RelayCommand>([page = QPointer<PageT>(page), action, row = std::weak_ptr<Record>(record),
                                           context = QString::fromLatin1(what)] {
        std::shared_ptr<Record> record = row.lock();
        if (page && record)
            Tasks::RunDetached(action(page, std::move(record)), context);
    });
}

// The dialogs a video's commands open and the sign-in record they act for, as the page holds
// them. Without the dialog or the record a command does nothing.
struct VideoDialogs
{
    QPointer<AddToPlaylistContentDialog> AddToPlaylist;
    QPointer<DownloadContentDialog> Download;
    QPointer<ShareVideoContentDialog> Share;
    std::optional<UserLoginDetail> User;
};

QCoro::Task<void> ShowAddToPlaylist(VideoDialogs dialogs, std::shared_ptr<Video> video);
// `item` is the record as the dialog takes it: a Video or a programme.
QCoro::Task<void> ShowDownload(VideoDialogs dialogs, QVariant item);
QCoro::Task<void> ShowShare(VideoDialogs dialogs, QVariant item);

// The commands that open those dialogs for one video, while the page lives.
std::shared_ptr<RelayCommand> AddToPlaylistCommand(QObject* page, VideoDialogs dialogs,
                                                   const std::shared_ptr<Video>& video, const char* what);
std::shared_ptr<RelayCommand> DownloadCommand(QObject* page, VideoDialogs dialogs, const std::shared_ptr<Video>& video,
                                              const char* what);
std::shared_ptr<RelayCommand> ShareCommand(QObject* page, VideoDialogs dialogs, const std::shared_ptr<Video>& video,
                                           const char* what);
// The same for a record held by value (a programme): the command keeps its own copy.
std::shared_ptr<RelayCommand> DownloadCommand(QObject* page, VideoDialogs dialogs, QVariant item, const char* what);
std::shared_ptr<RelayCommand> ShareCommand(QObject* page, VideoDialogs dialogs, QVariant item, const char* what);

// What a grid gives each video added to it, set in this order: the more button (left as it is
// when unset), then each command with its flag. A command the grid has no factory for gets its
// flag false and keeps the command it has.
struct VideoMenu
{
    using Factory = std::function<std::shared_ptr<RelayCommand>(const std::shared_ptr<Video>&)>;
    std::optional<bool> MoreButton;
    Factory AddToPlaylist;
    Factory Delete;
    Factory Download;
    Factory RemoveFromPlaylist;
    Factory Share;
};

bool IsGuest(const std::optional<UserLoginDetail>& user);

// The menu of a library's videos: the more button unless the user is a guest, and the page's
// AddToPlaylistCommand, DownloadCommand and ShareCommand.
template <class PageT>
VideoMenu LibraryMenu(PageT* page, const std::optional<UserLoginDetail>& user)
{
    VideoMenu menu;
    menu.MoreButton = !IsGuest(user);
    menu.AddToPlaylist = [page](const std::shared_ptr<Video>& video) { return page->AddToPlaylistCommand(video); };
    menu.Download = [page](const std::shared_ptr<Video>& video) { return page->DownloadCommand(video); };
    menu.Share = [page](const std::shared_ptr<Video>& video) { return page->ShareCommand(video); };
    return menu;
}

void Decorate(const std::shared_ptr<Video>& video, const VideoMenu& menu);

// Decorates every Video added to `list` (other records are left alone) while the page lives.
template <class List>
void DecorateAdditions(QObject* page, List& list, VideoMenu menu)
{
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, page,
                     [list = &list, menu = std::move(menu)](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last && row < list->size(); ++row)
                             if (const auto video = std::dynamic_pointer_cast<Video>(list->at(row)))
                                 Decorate(video, menu);
                     });
}

// ---- Item sets -------------------------------------------------------------------------------

// The items panel and template selector of a grid of categories and videos: the narrow or the
// wide set.
void ApplyItemSet(QQuickItem* grid, bool narrow);
// A wrap grid's items fit its new width, each `widthToHeight` times as wide as high.
void ResizeItems(QQuickItem* grid, double newWidth, double widthToHeight);

} // namespace VideoGrid
