/*
 * Builds the menu from the user's libraries and rights, runs the chosen entry's action on an inner
 * frame, and keeps the notifications, the pane, the flyouts and the search box. Arriving on the
 * page subscribes it to window, root frame, back and push events, and a New navigation also starts
 * the menu build; leaving drops the subscriptions. A choice passes through SetSelectedMainMenuItem
 * to the selection handler, which runs the action stored in the entry. Work that waits runs in
 * static coroutines that hold the page by QPointer and test it before they use it again after a
 * wait. A cached sign-in must exist before the page is made.
 */
#include "pages/MainPage.h"

#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "foundation/JsonMapper.h"
#include "pages/ContentsPage.h"
#include "pages/ContentsPageParams.h"
#include "pages/FailureDialogs.h"
#include "pages/SearchPageParams.h"
#include "platform/diagnostics/PackageInfo.h"
#include "platform/push/PushNotificationChannel.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/system/Timing.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Launcher.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/SystemNavigationManager.h"
#include "platform/ui/ToastNotifier.h"
#include "platform/ui/WindowHost.h"
#include "services/PushNotificationsServices.h"

#include <QPointingDevice>
#include <QQuickItem>
#include <QRectF>
#include <algorithm>
#include <limits>

using namespace std::chrono_literals;

const QString MainPage::LOAD_FAILED =
    QStringLiteral("We had trouble fetching the requested resource, please click Retry button to try again.");
const QString MainPage::RETRY_LIBRARIES_FETCH = QStringLiteral("Retry Libraries Fetch");
const QString MainPage::LOCAL_STORAGE = QStringLiteral("Local Storage");
const QString MainPage::SIGNING_OUT = QStringLiteral("Signing out...");

namespace {

// The pages the menu and the search box open, by their registered names.
const QString CONTENTS_PAGE = QStringLiteral("ContentsPage");
const QString ERROR_PAGE = QStringLiteral("ErrorPage");
const QString UPLOAD_PAGE = QStringLiteral("UploadPage");
const QString CAMERA_PAGE = QStringLiteral("CameraPage");
const QString PLAYLISTS_PAGE = QStringLiteral("PlaylistsPage");
const QString TAMSEL_PAGE = QStringLiteral("TamselPage");
const QString SKYVAULT_PAGE = QStringLiteral("SkyvaultPage");
const QString LOCAL_STORAGE_PAGE = QStringLiteral("LocalStoragePage");
const QString SETTINGS_PAGE = QStringLiteral("SettingsPage");
const QString SEARCH_PAGE = QStringLiteral("SearchPage");

const QString NARROW = QStringLiteral("Narrow");
const QString WIDE = QStringLiteral("Wide");
// How long pointer enter and exit events are ignored once one of them has moved the pane;
// ClearPointerGuard passes it through Timing::Scaled.
constexpr auto MAIN_MENU_POINTER_GUARD = 100ms;

// The name is joined to the resource prefix unchanged, so "ic_menu_tamsel.png" gives
// qrc:/Assets/ic_menu_tamsel.png.
QUrl Asset(const char* name)
{
    return QUrl(QStringLiteral("qrc:/Assets/") + QLatin1String(name));
}

// Returns a reference to one clock shared by the whole process, made on first use, so SetClock can
// replace it by assignment.
MainPage::Clock& CurrentClock()
{
    static MainPage::Clock clock = [] { return QDate::currentDate(); };
    return clock;
}

// Empty when there is no frame or it shows nothing, so comparisons with a page name simply fail. A
// page's C++ class name must equal its name in the constants above for those comparisons to match.
QString ShownPageType(const Frame* frame)
{
    const QMetaObject* type = frame ? frame->SourcePageType() : nullptr;
    return type ? QString::fromLatin1(type->className()) : QString();
}

// Identifiers are equal when both are present and equal.
bool SameLibrary(const std::shared_ptr<Library>& a, const std::shared_ptr<Library>& b)
{
    // The null tests come first so that a missing selection never matches a missing library.
    // Search relies on this when it compares the selection with one part of the split after
    // another.
    return a && b && a->Id() && b->Id() && *a->Id() == *b->Id();
}

// Returns the entry of `libraries`, not `wanted`, so the caller gets the freshly read record. Null
// means that no identifier matched, or that `wanted` is null or has no identifier.
std::shared_ptr<Library> FindById(const LibrariesServices::LibraryList& libraries,
                                  const std::shared_ptr<Library>& wanted)
{
    for (const std::shared_ptr<Library>& library : libraries)
        if (SameLibrary(library, wanted))
            return library;
    return nullptr;
}

QString JsonText(const QByteArray& json)
{
    return QString::fromUtf8(json);
}

} // namespace

MainPage::MainPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context), _mainMenuItems(std::make_unique<MainMenuItemList>()),
      _notifications(std::make_unique<NotificationList>()),
      _visualstategroupWindowWidth(QStringLiteral("visualstategroupWindowWidth"), {NARROW, WIDE}, this)
{
    // The page works from this one copy: the display name, the rights, the school and the login
    // token are read from it, not from the settings again.
    const std::optional<::UserLoginDetail> cached = _context.AppSettings().CachedUserLoginDetail();
    if (!cached)
        throw InvalidOperationException(QStringLiteral("State error: userLoginDetail was null"));
    _userLoginDetail = *cached;

    // The seasonal banner, by the device's local date.
    const QDate today = CurrentClock()();
    // Both ranges include their end days, 21 to 25 March and 25 to 31 December. On other days the
    // image and its tool tip are left unset.
    if (today.month() == 3 && today.day() >= 21 && today.day() <= 25) {
        _holidayImage = Asset("easter_basket.png");
        _holidayImageTooltip = QStringLiteral("Happy Easter!");
    } else if (today.month() == 12 && today.day() >= 25) {
        _holidayImage = Asset("christmas_tree.png");
        // The greeting names the coming year: on 28 December 2030 it wishes a happy 2031.
        _holidayImageTooltip = QStringLiteral("Happy Christmas and New Year %1!").arg(today.year() + 1);
    }

    _frameContent = new Frame(this);
    // Pages of the menu that are not built yet must not end the application.
    _frameContent->NavigationFailed.Subscribe(this, [](Frame*, NavigationFailedEventArgs& e) {
        qInfo("The content frame could not show %s: %s", qPrintable(e.SourcePageTypeName),
              qPrintable(DescribeException(e.Exception)));
        e.Handled = true;
    });
    // Remembers what the shown page was opened with, because ShownContentsKind later reads the
    // kind of contents back out of it.
    _frameContent->Navigated.Subscribe(
        this, [this](Frame*, const NavigationEventArgs& e) { _frameContentParameter = e.Parameter; });
    connect(&_visualstategroupWindowWidth, &VisualStateGroup::StateChanged, this,
            &MainPage::WindowWidthStateChanged);
    // Asks the frame to keep this instance for a later return. That is why OnNavigatedTo
    // subscribes on each arrival but builds the menu for a New navigation only.
    SetNavigationCacheMode(NavigationCacheMode::Required);
}

// Both deletions have to stand in the destructor's body. The lists are members and go as soon as
// the body ends, whereas a child of the page is deleted later still, by the QObject base
// destructor.
MainPage::~MainPage()
{
    // The QML and the inner frame's pages go while the lists they show still exist.
    delete _frameContent;
    delete VisualRoot();
}

// An empty clock restores the device's date. The banner is chosen in the constructor, so a new
// clock shows only in pages made after the call.
void MainPage::SetClock(Clock clock)
{
    CurrentClock() = clock ? std::move(clock) : Clock([] { return QDate::currentDate(); });
}

QObject* MainPage::FrameContentObject() const
{
    return _frameContent;
}

QString MainPage::Title() const
{
    return PackageInfo::DisplayName();
}

QString MainPage::UserDisplayName() const
{
    return _userLoginDetail.User ? _userLoginDetail.User->DisplayName() : QString();
}

// ---- Navigation ----------------------------------------------------------------------------

void MainPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    // Drops what an earlier arrival may have left behind; a second set of subscriptions would run
    // each handler twice for one event.
    Unsubscribe();
    if (WindowHost* window = WindowHost::Current()) {
        _keyUpToken =
            window->KeyUp.Subscribe(this, [this](WindowHost*, KeyEventArgs& key) { CoreWindow_KeyUp(key); });
        _keyDownToken = window->KeyDown.Subscribe(
            this, [this](WindowHost*, KeyEventArgs& key) { CoreWindow_KeyDown(key); });
        _connections.append(connect(window, &WindowHost::VisibilityChanged, this,
                                    &MainPage::CurrentWindow_VisibilityChanged));
    }
    if (Frame* frame = GetFrame()) {
        // Kept so that Unsubscribe removes the handler from the very frame it was added to,
        // without asking GetFrame again.
        _tappedFrame = frame;
        _tappedToken =
            frame->Tapped.Subscribe(this, [this](Frame*, TappedRoutedEventArgs& tap) { Frame_Tapped(tap); });
    }
    _backRequestedToken = SystemNavigationManager::GetForCurrentView().BackRequested.Subscribe(
        this,
        [this](SystemNavigationManager*, BackRequestedEventArgs& back) { MainPage_BackRequested(back); });
    if (App* app = App::Current())
        _connections.append(connect(app, &App::Resuming, this, [this] {
            Tasks::RunDetached(App_Resuming(), QStringLiteral("synchronising the notifications"));
        }));
    // Directly, so that cancelling the pop-up is heard in time.
    if (const std::shared_ptr<PushNotificationChannel> channel = App::PushNotificationsChannel())
        _connections.append(connect(channel.get(), &PushNotificationChannel::PushNotificationReceived, this,
                                    &MainPage::PushNotificationsChannel_PushNotificationReceived,
                                    Qt::DirectConnection));
    // Everything above is needed on each arrival, since leaving undid it. A return by any other
    // mode keeps the menu and the selection already there.
    if (e.Mode != NavigationMode::New)
        return;
    // Stored before the build starts, because FinishMainMenu reads it only when the entries are in
    // place and a notification can find its entry.
    _navigationParameter = e.Parameter.toString();
    Tasks::RunDetached(BuildMainMenuAsync(), QStringLiteral("building the menu"));
}

void MainPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    Page::OnNavigatedFrom(e);
    Unsubscribe();
}

// Has to work with nothing subscribed as well, since OnNavigatedTo calls it before it subscribes
// for the first time.
void MainPage::Unsubscribe()
{
    if (WindowHost* window = WindowHost::Current()) {
        window->KeyUp.Unsubscribe(_keyUpToken);
        window->KeyDown.Unsubscribe(_keyDownToken);
    }
    if (_tappedFrame)
        _tappedFrame->Tapped.Unsubscribe(_tappedToken);
    SystemNavigationManager::GetForCurrentView().BackRequested.Unsubscribe(_backRequestedToken);
    // These are the Qt connections: window visibility, resuming and pushed notifications. Left
    // connected, a cached page out of sight would go on cancelling desktop pop-ups and adding to
    // its list.
    for (const QMetaObject::Connection& connection : std::as_const(_connections))
        disconnect(connection);
    _connections.clear();
    // Clearing the tokens and the frame keeps a second call from using tokens that have already
    // been given back.
    _keyUpToken = _keyDownToken = _tappedToken = _backRequestedToken = 0;
    _tappedFrame = nullptr;
}

// The token of the current sign-in, or a default-made one when there is no source. Coroutines take
// it before their first wait, so the whole operation stays tied to the sign-in it began under.
CancellationToken MainPage::UserToken() const
{
    const std::shared_ptr<CancellationTokenSource> source = App::CancelTokenSourceUserLoggedIn();
    return source ? source->Token() : CancellationToken();
}

// False as well when there is no user record. The entries withheld from guests are then shown,
// while those that depend on HasRight are not.
bool MainPage::IsGuest() const
{
    return _userLoginDetail.User && _userLoginDetail.User->IsGuestUser();
}

// Takes the getter itself as a member pointer, so one null test of the user covers all the rights:
// without a user, HasRight(&OnlineUser::HasPlaylist) is false.
bool MainPage::HasRight(const bool& (OnlineUser::*right)() const) const
{
    return _userLoginDetail.User && (_userLoginDetail.User.get()->*right)();
}

// ---- The menu ------------------------------------------------------------------------------

QCoro::Task<void> MainPage::BuildMainMenuAsync()
{
    // This wrapper is no coroutine. It only turns `this` into a QPointer, so the waiting code can
    // notice that the page has gone. The other wrappers below follow the same pattern.
    return BuildMainMenu(QPointer<MainPage>(this));
}

QCoro::Task<void> MainPage::BuildMainMenu(QPointer<MainPage> page)
{
    if (!page)
        co_return;
    // Taken once, so that the passes and the test after them ask about the same sign-in.
    const CancellationToken token = page->UserToken();
    const QList<CancellationToken> callerTokens{token};
    // Handed over as a function and not as a running task, so that each attempt can start a pass
    // of its own.
    std::function<QCoro::Task<void>()> pass = [page, token] { return BuildMainMenuPass(page, token); };
    // A failed pass has already run FinishMainMenu, so "Local Storage" may stand in the list by
    // now. The index 0 given below puts the retry entry above it.
    const bool built = co_await FailureDialogs::LoadWithRetry(std::move(pass), callerTokens, LOAD_FAILED);
    // Ignored: the menu offers a fresh try. A sign-out leaves it as it is.
    if (!built && page && !token.IsCancellationRequested())
        page->AddMainMenuItem(
            "ic_menu_refetch_libraries.png", RETRY_LIBRARIES_FETCH, nullptr,
            [page] {
                if (page)
                    page->RetryLibrariesFetchAction();
            },
            0);
}

QCoro::Task<void> MainPage::BuildMainMenuPass(QPointer<MainPage> page, CancellationToken token)
{
    if (!page)
        co_return;
    // A count, so that overlapping loads do not end each other's busy state. FinishMainMenu takes
    // this one off again, whether the pass succeeds or fails.
    page->SetBusyCount(page->_busyCount + 1);
    // The list loses its selection with its items.
    if (page->_selectedMainMenuItem)
        page->SetSelectedMainMenuItem(nullptr);
    // Each pass starts from an empty list; without this a further attempt would append a second
    // set of entries to the first.
    page->_mainMenuItems->Clear();
    // The failure is held here and not passed on at once, because the menu has to be finished
    // first, even when the libraries could not be read.
    std::exception_ptr failure;
    try {
        const std::shared_ptr<LibrariesServices> service =
            page->_context.GetLibrariesServices(page->_userLoginDetail.LoginToken.value_or(LoginToken()));
        const QUuid schoolId =
            page->_userLoginDetail.User ? page->_userLoginDetail.User->SchoolId().value_or(QUuid()) : QUuid();
        const LibrariesServices::LibraryList libraries =
            co_await service->GetLibraries(token, schoolId, true);
        if (!page)
            co_return;
        const SchoolLibraries split = Split(libraries);
        // Sync logs a std::exception itself, so a failed synchronisation does not cost the user
        // the menu. The library entries do appear only after it has ended.
        co_await page->SyncNotificationsFromOnline();
        if (!page)
            co_return;
        page->AddMainMenuEntries(split);
    } catch (...) {
        failure = std::current_exception();
    }
    // A page that has gone shows nothing more, not even the failure.
    if (!page)
        co_return;
    // Runs after the entries are added, so that "Local Storage" comes last and the first library
    // can be selected.
    page->FinishMainMenu();
    // Rethrown only now, with the busy count already lowered, so that LoadWithRetry learns of the
    // failure.
    if (failure)
        std::rethrow_exception(failure);
}

// Used by both the menu and the search, so the two agree on which library is the home one, the
// commonry or the workspace. Callers must expect those three to be null.
MainPage::SchoolLibraries MainPage::Split(const LibrariesServices::LibraryList& libraries)
{
    SchoolLibraries split;
    split.home = LibrariesServices::GetLibrary(libraries);
    split.hostedCollections = LibrariesServices::GetHostedCollections(libraries);
    split.additionalLibraries = LibrariesServices::GetAdditionalLibraries(libraries);
    split.commonry = LibrariesServices::GetCommonry(libraries);
    split.workspace = LibrariesServices::GetWorkspace(libraries);
    return split;
}

// The order of the calls is the order on the screen, and FinishMainMenu selects whichever entry
// comes first.
void MainPage::AddMainMenuEntries(const SchoolLibraries& libraries)
{
    using Kind = ContentsPageParams::ParamType;
    // The handler copies the shared pointer, so the library lives as long as its entry. It can
    // capture a plain `this` because the page owns the list that holds the entries.
    auto library = [this](const std::shared_ptr<Library>& tag, const char* icon, const QString& text,
                          Kind kind, const QString& emptyText) {
        AddMainMenuItem(icon, text, tag,
                        [this, tag, kind, emptyText] { LibraryAction(tag, kind, emptyText); });
    };
    auto page = [this](const char* icon, const QString& text, const QString& pageType) {
        AddMainMenuItem(icon, text, nullptr, [this, pageType] { PageAction(pageType); });
    };
    if (libraries.home)
        library(libraries.home, "ic_menu_my_library.png", libraries.home->Name(), Kind::Library,
                QStringLiteral("There are no items in your Library."));
    for (const std::shared_ptr<Library>& hosted : libraries.hostedCollections)
        library(hosted, "ic_menu_my_library.png", hosted->Name(), Kind::Library,
                QStringLiteral("There are no items in this Hosted Collection."));
    // The list is read for additional libraries only with the matching right. The home library and
    // the hosted collections above need no right.
    if (HasRight(&OnlineUser::HasSupplementary))
        for (const std::shared_ptr<Library>& additional : libraries.additionalLibraries)
            library(additional, "ic_menu_my_library.png", additional->Name(), Kind::Library,
                    QStringLiteral("There are no items in this Additional Library."));
    if (HasRight(&OnlineUser::HasCommonry) && libraries.commonry)
        library(libraries.commonry, "ic_menu_commonry.png", QStringLiteral("Commonry"), Kind::Commonry,
                QStringLiteral("There are no items in Commonry."));
    // The empty text stays blank because LibraryAction never shows it for a workspace: that kind
    // opens its contents page even with no videos.
    if (HasRight(&OnlineUser::HasWorkspace) && libraries.workspace)
        library(libraries.workspace, "ic_menu_workspace.png", QStringLiteral("Workspace"), Kind::Workspace,
                {});
    if (!IsGuest()) {
        page("ic_menu_upload.png", QStringLiteral("Upload Video"), UPLOAD_PAGE);
        AddMainMenuItem("ic_menu_record.png", QStringLiteral("Record Video"), nullptr,
                        [this] { RecordVideoAction(); });
    }
    if (HasRight(&OnlineUser::HasPlaylist))
        page("ic_menu_playlist.png", QStringLiteral("Playlists"), PLAYLISTS_PAGE);
    if (HasRight(&OnlineUser::HasTamsel))
        page("ic_menu_tamsel.png", QStringLiteral("Tamsel"), TAMSEL_PAGE);
    if (HasRight(&OnlineUser::HasSkyvault))
        page("ic_menu_skyv.png", QStringLiteral("TV"), SKYVAULT_PAGE);
}

// A negative index means the end of the list. With three entries, -1 becomes 3 and appends, while
// 0 inserts above them all.
void MainPage::AddMainMenuItem(const char* icon, const QString& text, std::shared_ptr<Library> tag,
                               MainMenuItem::Handler handler, qsizetype index)
{
    auto item = std::make_shared<MainMenuItem>(Asset(icon), text, std::move(tag), std::move(handler));
    _mainMenuItems->Insert(index < 0 ? _mainMenuItems->size() : index, std::move(item));
}

// The last step of each pass, good or failed. A user who is not a guest therefore gets "Local
// Storage" even when no library could be read.
void MainPage::FinishMainMenu()
{
    SetBusyCount(_busyCount - 1);
    if (!IsGuest())
        AddMainMenuItem("ic_menu_local_storage.png", LOCAL_STORAGE, nullptr,
                        [this] { PageAction(LOCAL_STORAGE_PAGE); });
    // With the settings open nothing is selected, since a selection would run its action and
    // replace the settings page in the frame.
    if (!_mainMenuItems->isEmpty() && !_isSettingsSelected) {
        if (_navigationParameter.isEmpty()) {
            SetSelectedMainMenuItem(_mainMenuItems->at(0).get());
        } else {
            try {
                // The page may have been opened from a notification, whose record then arrives as
                // JSON text. It is opened instead of the first entry, and text that cannot be read
                // as a record is only logged.
                auto notification = JsonMapper::Deserialize<std::shared_ptr<PushNotificationData>>(
                    _navigationParameter.toUtf8());
                if (notification)
                    PushNotification_Click(std::move(notification));
            } catch (const std::exception& error) {
                qInfo("The navigation parameter is not a notification: %s", error.what());
            }
        }
    }
    // Set last, so whoever waits for it finds the entries in place and the first selection already
    // made.
    SetIsMainMenuItemsReady(true);
}

// Lowering the size to 0 makes the frame let go of its cached pages; putting the old size back
// lets it cache again. A size of 10 thus goes to 0 and back to 10.
void MainPage::EmptyPageCache(Frame* frame)
{
    if (!frame)
        return;
    const int cacheSize = frame->CacheSize();
    frame->SetCacheSize(0);
    frame->SetCacheSize(cacheSize);
}

void MainPage::LibraryAction(const std::shared_ptr<Library>& library, ContentsPageParams::ParamType kind,
                             const QString& emptyText)
{
    EmptyPageCache(_frameContent);
    // A library without videos gets the error page with its own text in place of a blank contents
    // page. `library` must not be null here.
    if (kind != ContentsPageParams::ParamType::Workspace && library->VideoCount() == 0) {
        _frameContent->Navigate(ERROR_PAGE, emptyText);
    } else {
        ContentsPageParams params;
        params.typeParam = kind;
        // JSON within JSON: the library is serialised first and travels as a string inside the
        // serialised parameters. ShownContentsKind reads the outer layer only.
        params.Param = JsonText(JsonMapper::Serialize(library));
        _frameContent->Navigate(CONTENTS_PAGE, JsonText(JsonMapper::Serialize(params)));
    }
    // Comes after the navigation, which itself puts the page being left on the back stack. Each
    // menu entry is thus a fresh start that Back does not leave.
    _frameContent->ClearBackStack();
}

// For the entries that need no parameter. A page that is not registered ends in the
// NavigationFailed handler set in the constructor, which logs it.
void MainPage::PageAction(const QString& pageType)
{
    EmptyPageCache(_frameContent);
    _frameContent->Navigate(pageType);
    _frameContent->ClearBackStack();
}

void MainPage::RecordVideoAction()
{
    // The root frame's failure handler raises for a page it cannot make.
    if (!PageRegistry::Find(CAMERA_PAGE)) {
        qInfo("Recording is not available: there is no camera page");
        return;
    }
    EmptyPageCache(_frameContent);
    // The camera opens in the root frame, in place of the whole main page, unlike the other
    // entries, which open in the inner frame.
    if (Frame* root = GetFrame())
        root->Navigate(CAMERA_PAGE);
    _frameContent->ClearBackStack();
}

void MainPage::RetryLibrariesFetchAction()
{
    Frame* root = GetFrame();
    if (!root)
        return;
    // The main page asks to be cached, so the cache is emptied first; the navigation then makes a
    // new page, which builds its menu from the start.
    EmptyPageCache(root);
    root->Navigate(QString::fromLatin1(App::MAIN_PAGE));
    // Without this, Back would lead to the page whose menu failed to load.
    root->ClearBackStack();
}

// Case is ignored because notifications look for "WORKSPACE" and "COMMONRY" while the entries read
// "Workspace" and "Commonry". The list keeps ownership of the result, which is good only until the
// menu is rebuilt.
MainMenuItem* MainPage::FindMainMenuEntry(const QString& text) const
{
    for (const std::shared_ptr<MainMenuItem>& item : *_mainMenuItems)
        if (item->Text().compare(text, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

void MainPage::SetSelectedMainMenuItem(MainMenuItem* item)
{
    // Looks the raw pointer up in the list to get shared ownership, which keeps the selected entry
    // alive. Null, or a pointer that is not in the list, ends as no selection.
    std::shared_ptr<MainMenuItem> chosen;
    for (const std::shared_ptr<MainMenuItem>& entry : *_mainMenuItems)
        if (entry.get() == item)
            chosen = entry;
    // Choosing the selected entry again runs no action. The change is still announced, so that a
    // bound view reads the page's value again.
    if (chosen == _selectedMainMenuItem) {
        OnPropertyChanged(QStringLiteral("SelectedMainMenuItem"));
        return;
    }
    // The member changes before the signal goes out, so a listener that reads the selection sees
    // the new entry.
    const std::shared_ptr<MainMenuItem> previous = std::exchange(_selectedMainMenuItem, chosen);
    OnPropertyChanged(QStringLiteral("SelectedMainMenuItem"));
    QList<MainMenuItem*> added;
    QList<MainMenuItem*> removed;
    if (chosen)
        added.append(chosen.get());
    if (previous)
        removed.append(previous.get());
    listviewMainMenuItems_SelectionChanged(added, removed);
}

void MainPage::listviewMainMenuItems_SelectionChanged(const QList<MainMenuItem*>& addedItems,
                                                      const QList<MainMenuItem*>& removedItems)
{
    // A cleared selection has no action to run. Leaving here also saves the first-selection flag
    // for the first real entry.
    if (!_selectedMainMenuItem)
        return;
    if (!addedItems.isEmpty() && !removedItems.isEmpty() && addedItems.first() == removedItems.first())
        return;
    // The first selection normally comes from the page itself when the menu is ready, so it leaves
    // the pane alone. Later ones close the pane and take the mark off the settings entry.
    if (_isFirstMainMenuItemSelectionChanged) {
        _isFirstMainMenuItemSelectionChanged = false;
    } else {
        SetIsSettingsSelected(false);
        SetIsPaneOpen(false);
    }
    if (addedItems.isEmpty() || !addedItems.first())
        return;
    // A copy: the action may rebuild the menu, and the entry with it.
    const MainMenuItem::Handler handler = addedItems.first()->ClickHandler();
    if (handler)
        handler();
}

void MainPage::listviewSettings_ItemClick()
{
    if (_isSettingsSelected)
        return;
    // Clearing the selection runs no action, and it lets the entry chosen before be chosen again:
    // SetSelectedMainMenuItem ignores an entry that is still selected.
    SetSelectedMainMenuItem(nullptr);
    SetIsPaneOpen(false);
    _frameContent->Navigate(SETTINGS_PAGE);
    _frameContent->ClearBackStack();
    // The list selects the entry it was clicked on.
    SetIsSettingsSelected(true);
}

// The kind of contents now shown, as a number to compare with a ParamType. It is -1 when another
// page is shown or its parameter cannot be read, so that no kind matches.
int MainPage::ShownContentsKind() const
{
    if (ShownPageType(_frameContent) != CONTENTS_PAGE)
        return -1;
    try {
        const auto params =
            JsonMapper::Deserialize<ContentsPageParams>(_frameContentParameter.toString().toUtf8());
        return int(params.typeParam);
    } catch (const std::exception&) {
        return -1;
    }
}

// ---- The pane, the keys and the layout -----------------------------------------------------

void MainPage::SetIsPaneOpen(bool open)
{
    _isPaneOpen = open;
    emit IsPaneOpenChanged();
}

void MainPage::SetIsSettingsSelected(bool selected)
{
    _isSettingsSelected = selected;
    emit IsSettingsSelectedChanged();
}

void MainPage::buttonToggleMainMenu_Click()
{
    SetIsPaneOpen(!_isPaneOpen);
}

void MainPage::gridMainMenuItems_PointerEntered(const QPointingDevice* device)
{
    // Touch has no hovering pointer, so it is left to the toggle button and to taps outside the
    // pane.
    if (_ignoreMainMenuPointerEvent || PointerDeviceTypeOf(device) == PointerDeviceType::Touch)
        return;
    SetIsPaneOpen(true);
    GuardMainMenuPointerEvent();
}

void MainPage::gridMainMenuItems_PointerExited(const QPointingDevice* device)
{
    if (_ignoreMainMenuPointerEvent || PointerDeviceTypeOf(device) == PointerDeviceType::Touch)
        return;
    SetIsPaneOpen(false);
    GuardMainMenuPointerEvent();
}

// The pane's own movement under the pointer must not count as the pointer's.
void MainPage::GuardMainMenuPointerEvent()
{
    // Events in this time are dropped, not put off. With an unscaled 100 ms, an exit 40 ms after
    // the pane opened does nothing, while one after the guard is cleared closes the pane.
    _ignoreMainMenuPointerEvent = true;
    Tasks::RunDetached(ClearPointerGuard(QPointer<MainPage>(this)),
                       QStringLiteral("the pane's pointer guard"));
}

QCoro::Task<void> MainPage::ClearPointerGuard(QPointer<MainPage> page)
{
    co_await Tasks::Delay(Timing::Scaled(MAIN_MENU_POINTER_GUARD));
    if (!page)
        co_return;
    // The page is tested again inside the call, because it may go between the end of the delay and
    // the moment the dispatcher runs this.
    std::function<void()> clear = [page] {
        if (page)
            page->_ignoreMainMenuPointerEvent = false;
    };
    co_await Dispatcher::Main()->RunAsync(CoreDispatcherPriority::Normal, std::move(clear));
}

void MainPage::Frame_Tapped(TappedRoutedEventArgs& e)
{
    if (!_isPaneOpen)
        return;
    // The tap's position is asked for relative to the element, so its rectangle starts at 0,0. For
    // an element of 48 by 48, a tap at 10,20 is inside and one at -5,20 is not. An element that is
    // not found contains no tap.
    auto within = [&e](const QObject* element) {
        const auto* item = qobject_cast<const QQuickItem*>(element);
        return item && QRectF(0, 0, item->width(), item->height()).contains(e.GetPosition(item));
    };
    // The toggle button flips the pane itself; closing it here as well would let that click open
    // it again. Taps on the menu are left to its entries.
    if (within(FindName(QStringLiteral("buttonToggleMainMenu"))) ||
        within(FindName(QStringLiteral("gridMainMenuItems"))))
        return;
    SetIsPaneOpen(false);
    e.Handled = true;
}

void MainPage::MainPage_BackRequested(BackRequestedEventArgs& e)
{
    // The request stays unhandled when the inner frame has no history, so another handler may take
    // it. That is the case right after a menu choice, which clears the history.
    if (!_frameContent->CanGoBack())
        return;
    _frameContent->GoBack();
    e.Handled = true;
}

void MainPage::CoreWindow_KeyDown(KeyEventArgs& e)
{
    // Control is followed by hand through its own down and up events, and the S key tests the
    // flag. Holding the keys does no harm, since ShowFlyout ignores a flyout that is already open.
    if (e.Key == Qt::Key_Control) {
        _isCtrlKeyDown = true;
        return;
    }
    if ((_isCtrlKeyDown && e.Key == Qt::Key_S) || e.Key == Qt::Key_Search)
        ShowFlyout(QString::fromLatin1(FLYOUT_SEARCH));
}

void MainPage::CoreWindow_KeyUp(KeyEventArgs& e)
{
    if (e.Key == Qt::Key_Control)
        _isCtrlKeyDown = false;
}

void MainPage::CurrentWindow_VisibilityChanged(bool visible)
{
    // Read when a notification is pushed, to decide whether the desktop pop-up is cancelled.
    _isWindowVisible = visible;
}

void MainPage::rootGrid_Loaded()
{
    ApplyWindowWidthStates(
        _visualstategroupWindowWidth, MAX_NARROW_WIDTH,
        [this](const VisualStateChangedEventArgs& e) { visualstategroupWindowWidth_CurrentStateChanged(e); });
}

void MainPage::visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e)
{
    Q_UNUSED(e);
    const QString name = _userLoginDetail.User ? _userLoginDetail.User->DisplayName() : QString();
    // Only the narrow layout has this text; going wide empties it. Without a user record the
    // narrow text ends after the colon.
    _userBustToolTip = WindowWidthState() == NARROW ? QStringLiteral("Logged in as: ") + name : QString();
    emit UserBustToolTipChanged();
}

void MainPage::SetUserBustToolTipOpen(bool open)
{
    _isUserBustToolTipOpen = open;
    emit UserBustToolTipOpenChanged();
}

void MainPage::borderUserBustSymbol_Tapped(const QPointingDevice* device)
{
    const PointerDeviceType kind = PointerDeviceTypeOf(device);
    // Opens the flyout for touch or pen in the narrow layout only. A mouse tap does nothing, and
    // neither does a tap while the tool tip is already open.
    if (WindowWidthState() == NARROW && kind != PointerDeviceType::Mouse && !_isUserBustToolTipOpen)
        ShowFlyout(QString::fromLatin1(FLYOUT_USER_BUST));
}

// ---- Flyouts -------------------------------------------------------------------------------

void MainPage::ShowFlyout(const QString& name)
{
    // The set records which flyouts are open, so a second request for the same one is not sent to
    // the markup.
    if (_openFlyouts.contains(name))
        return;
    _openFlyouts.insert(name);
    // The search flyout starts blank each time; the text of the last search is cleared before the
    // markup is asked to show it.
    if (name == QLatin1String(FLYOUT_SEARCH))
        SetSearchText(QString());
    emit flyoutRequested(name, true);
}

void MainPage::HideFlyout(const QString& name)
{
    // Only the call that takes the name out of the set goes on. When the markup then reports the
    // closing through FlyoutClosed, nothing is left to remove, so the notifications are not marked
    // read twice.
    if (!_openFlyouts.remove(name))
        return;
    emit flyoutRequested(name, false);
    if (name == QLatin1String(FLYOUT_NOTIFICATIONS))
        Tasks::RunDetached(FlyoutNotificationsClosedAsync(),
                           QStringLiteral("marking the notifications read"));
}

void MainPage::FlyoutClosed(const QString& name)
{
    HideFlyout(name);
}

void MainPage::SetSearchText(const QString& text)
{
    _searchText = text;
    emit SearchTextChanged();
}

// ---- Notifications -------------------------------------------------------------------------

QCoro::Task<void> MainPage::SyncNotificationsFromOnline()
{
    return Sync(QPointer<MainPage>(this));
}

QCoro::Task<void> MainPage::App_Resuming()
{
    return SyncNotificationsFromOnline();
}

// Reads the notifications and the number still unseen, builds a new list apart from the shown one
// and swaps it in at one stroke. A std::exception is logged and the old list and count stay.
QCoro::Task<void> MainPage::Sync(QPointer<MainPage> page)
{
    try {
        if (!page)
            co_return;
        const CancellationToken token = page->UserToken();
        const std::shared_ptr<PushNotificationsServices> services =
            page->_context.GetPushNotificationServices();
        const PushNotificationsApis apis = services->GetPushNotificationsApis();
        const QString region = services->Region();
        const auto answer = co_await apis.GetAllNotifications(region, token);
        // No page test is needed between the two requests, since the locals hold everything they
        // use. The test follows before the page is changed.
        const int received = co_await services->GetNotificationsCount(NotificationStatus::Received, token);
        if (!page)
            co_return;
        auto notifications = std::make_unique<NotificationList>();
        for (const std::shared_ptr<PushNotificationData>& notification :
             answer.value_or(QList<std::shared_ptr<PushNotificationData>>())) {
            // The length is capped here, whatever the service returns. Null records are skipped
            // and do not count towards the cap.
            if (notifications->size() == PushNotificationsServices::MAX_PUSHNOTIFICATIONSHISTORY)
                break;
            if (notification)
                notifications->Add(notification);
        }
        // Unread records are taken to stand at the head of the list, where pushed ones are
        // inserted too. With 5 in the list and 2 received, indices 2 to 4 are marked read. With 8
        // received, the count is cut to 5 and none is marked.
        const int unread = std::min(received, int(notifications->size()));
        for (qsizetype i = unread; i < notifications->size(); ++i)
            notifications->at(i)->SetIsRead(true);
        // The views let go of the old list before it goes.
        std::unique_ptr<NotificationList> old = std::exchange(page->_notifications, std::move(notifications));
        emit page->NotificationsChanged();
        // Ownership passes to the event loop, which deletes the list on a later turn, once the
        // signal above has been handled.
        old.release()->deleteLater();
        page->SetNotificationsUnreadCount(unread);
    } catch (const std::exception& error) {
        qInfo("The notifications could not be synchronised: %s", error.what());
    }
}

void MainPage::PushNotificationsChannel_PushNotificationReceived(
    const std::shared_ptr<PushNotificationReceivedEventArgs>& args)
{
    // Other kinds of push carry nothing for this list and keep their default handling.
    if (!args || args->NotificationType() != PushNotificationType::Toast)
        return;
    // The page shows it: no desktop pop-up as well.
    if (_isWindowVisible)
        args->SetCancel(true);
    std::shared_ptr<PushNotificationData> notification;
    try {
        notification =
            JsonMapper::Deserialize<std::shared_ptr<PushNotificationData>>(args->Content().toUtf8());
    } catch (const std::exception& error) {
        qInfo("A pushed notification is not a notification record: %s", error.what());
        return;
    }
    // The JSON text null parses without an error but gives no record.
    if (!notification)
        return;
    QPointer<MainPage> page(this);
    // The direct connection runs this handler in the thread that raises the signal. The list and
    // the count belong to the interface, so their change is sent to the main dispatcher.
    Tasks::RunDetached(Dispatcher::Main()->RunAsync(CoreDispatcherPriority::Normal,
                                                    [page, notification] {
                                                        if (!page)
                                                            return;
                                                        // The newest goes on top, the end at which Sync
                                                        // expects the unread ones.
                                                        page->_notifications->Insert(0, notification);
                                                        page->SetNotificationsUnreadCount(
                                                            page->_notificationsUnreadCount + 1);
                                                        emit page->newNotificationAnimationRequested();
                                                    }),
                       QStringLiteral("showing a pushed notification"));
}

void MainPage::gridNotificationsSymbol_Tapped()
{
    ShowFlyout(QString::fromLatin1(FLYOUT_NOTIFICATIONS));
}

void MainPage::borderNotifications_PointerEntered()
{
    SetNotificationsBackground(QString::fromLatin1(GUN_METAL_BRUSH));
}

void MainPage::borderNotifications_PointerExited()
{
    SetNotificationsBackground(QString::fromLatin1(SMOKE_BRUSH));
}

void MainPage::SetNotificationsBackground(const QString& brush)
{
    const QVariant colour = ApplicationResources::Lookup(brush);
    // A brush that is not found, or is no colour, leaves the present background as it is.
    if (!colour.canConvert<QColor>())
        return;
    _notificationsBackground = colour.value<QColor>();
    emit NotificationsBackgroundChanged();
}

void MainPage::listviewNotifications_ItemClick(QObject* item)
{
    // Hiding the flyout also marks the notifications read, through the same path as any other
    // closing.
    HideFlyout(QString::fromLatin1(FLYOUT_NOTIFICATIONS));
    // The clicked object is matched by address to get its shared pointer. An item from a list that
    // Sync has since replaced matches nothing and is ignored.
    for (const std::shared_ptr<PushNotificationData>& notification : *_notifications) {
        if (notification.get() == item) {
            PushNotification_Click(notification);
            return;
        }
    }
}

QCoro::Task<void> MainPage::FlyoutNotificationsClosedAsync()
{
    return CloseNotifications(QPointer<MainPage>(this));
}

QCoro::Task<void> MainPage::CloseNotifications(QPointer<MainPage> page)
{
    // The page shows everything as read at once, before the first wait. If a later step fails,
    // this is not undone; the next Sync sets the state from the service's count.
    page->SetNotificationsUnreadCount(0);
    for (const std::shared_ptr<PushNotificationData>& notification : *page->_notifications)
        notification->SetIsRead(true);
    try {
        if (ToastNotifier* toasts = ToastNotifier::Current())
            co_await toasts->ClearHistory();
        if (!page)
            co_return;
        PushNotificationStatusUpdateRequest request;
        request.From = NotificationStatus::Received;
        request.To = NotificationStatus::Seen;
        // Limits the update to what had arrived by this moment, so a notification that comes in
        // while the request is under way keeps its status.
        request.ReceivedBefore = QDateTime::currentDateTimeUtc();
        const CancellationToken token = page->UserToken();
        const std::shared_ptr<PushNotificationsServices> services =
            page->_context.GetPushNotificationServices();
        co_await services->UpdateStatus(request, token);
    } catch (const std::exception& error) {
        qInfo("The notifications could not be marked seen: %s", error.what());
    }
}

void MainPage::PushNotification_Click(std::shared_ptr<PushNotificationData> notification)
{
    if (!notification)
        return;
    Tasks::RunDetached(OpenNotificationAsync(std::move(notification)),
                       QStringLiteral("opening a notification"));
}

QCoro::Task<void> MainPage::OpenNotificationAsync(std::shared_ptr<PushNotificationData> notification)
{
    // Copies the two texts out, so the coroutine needs no record while it waits. A null
    // notification leaves both empty, which KindOf takes as None.
    QString type;
    QString link;
    if (notification) {
        type = notification->NotificationType();
        link = notification->Link();
    }
    return OpenNotification(QPointer<MainPage>(this), std::move(type), std::move(link));
}

// Looks for a part of the type, minding case, and the first match wins: a type with both
// "WORKSPACE" and "COMMONRY" in it counts as Workspace. "Marketing" without a link has nothing to
// open and gives None.
MainPage::NotificationKind MainPage::KindOf(const QString& notificationType, const QString& link)
{
    if (notificationType.contains(QLatin1String("WORKSPACE")))
        return NotificationKind::Workspace;
    if (notificationType.contains(QLatin1String("COMMONRY")))
        return NotificationKind::Commonry;
    if (notificationType.contains(QLatin1String("Marketing")) && !link.isEmpty())
        return NotificationKind::Marketing;
    return NotificationKind::None;
}

// Accepts only a complete web address. A bare path is relative, a mailto address has no host, and
// an ftp address fails on its scheme. QUrl gives the scheme in lower case, so a plain comparison
// is enough.
bool MainPage::IsOpenableLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QCoro::Task<void> MainPage::OpenNotification(QPointer<MainPage> page, QString notificationType, QString link)
{
    // The task runs detached, with no caller to deal with a failure, so std::exceptions end here
    // in the log.
    try {
        switch (KindOf(notificationType, link)) {
        case NotificationKind::Workspace: {
            const QString entry = QStringLiteral("WORKSPACE");
            if (page)
                co_await OpenCollection(page, entry, ContentsPageParams::ParamType::Workspace);
            break;
        }
        case NotificationKind::Commonry: {
            const QString entry = QStringLiteral("COMMONRY");
            if (page)
                co_await OpenCollection(page, entry, ContentsPageParams::ParamType::Commonry);
            break;
        }
        case NotificationKind::Marketing: {
            if (!IsOpenableLink(link)) {
                qInfo("A marketing link that is not a web address is not opened");
                break;
            }
            // Parsed in the same strict mode as in IsOpenableLink, so the address launched is the
            // one that was tested.
            const QUrl address(link, QUrl::StrictMode);
            if (!co_await Launcher::Current().LaunchUriAsync(address))
                qInfo("The marketing link could not be opened");
            break;
        }
        case NotificationKind::None:
            break;
        }
    } catch (const std::exception& error) {
        qInfo("A notification could not be opened: %s", error.what());
    }
}

QCoro::Task<void> MainPage::OpenCollection(QPointer<MainPage> page, QString entryText,
                                           ContentsPageParams::ParamType kind)
{
    // Null when the menu has no such entry, for example because the user lacks the right; the
    // notification then opens no page. The caller must have tested `page`.
    MainMenuItem* entry = page->FindMainMenuEntry(entryText);
    if (page->ShownContentsKind() != int(kind)) {
        // Selecting the entry is enough to open it, as the selection handler runs its action.
        if (entry)
            page->SetSelectedMainMenuItem(entry);
        co_return;
    }
    if (kind == ContentsPageParams::ParamType::Workspace) {
        // The page shows what is new without a navigation.
        if (QPointer<ContentsPage> shown = qobject_cast<ContentsPage*>(page->_frameContent->Content())) {
            co_await shown->RefreshContent();
            co_return;
        }
    }
    // The collection is already shown and its entry is normally selected, so selecting it again
    // would do nothing. The action is called directly to load the page anew.
    if (entry) {
        const MainMenuItem::Handler handler = entry->ClickHandler();
        if (handler)
            handler();
    }
}

// ---- Search box and sign-out ---------------------------------------------------------------

void MainPage::autosuggestboxSearch_QuerySubmitted(const QString& queryText)
{
    Tasks::RunDetached(SearchAsync(queryText), QStringLiteral("the search box"));
}

QCoro::Task<void> MainPage::SearchAsync(QString queryText)
{
    return Search(QPointer<MainPage>(this), std::move(queryText));
}

QCoro::Task<void> MainPage::Search(QPointer<MainPage> page, QString queryText)
{
    using Tab = SearchPageParams::PreferredSelectedTabs;
    // Closed before anything else, so the flyout goes even when the query is empty or the
    // libraries cannot be read.
    page->HideFlyout(QString::fromLatin1(FLYOUT_SEARCH));
    Tab tab = Tab::Default;
    std::shared_ptr<Library> library;
    // The search opens on the tab that matches the page shown now, read before any wait. Only a
    // contents page needs the libraries, to tell which collection it belongs to.
    const QString shown = ShownPageType(page->_frameContent);
    if (shown == SKYVAULT_PAGE) {
        tab = Tab::Skyvault;
    } else if (shown == LOCAL_STORAGE_PAGE) {
        tab = Tab::LocalStorage;
    } else if (shown == CONTENTS_PAGE) {
        const CancellationToken token = page->UserToken();
        try {
            const std::shared_ptr<LibrariesServices> service =
                page->_context.GetLibrariesServices(page->_userLoginDetail.LoginToken.value_or(LoginToken()));
            const QUuid schoolId = page->_userLoginDetail.User
                                       ? page->_userLoginDetail.User->SchoolId().value_or(QUuid())
                                       : QUuid();
            const LibrariesServices::LibraryList libraries =
                co_await service->GetLibraries(token, schoolId, false);
            if (!page)
                co_return;
            const SchoolLibraries split = Split(libraries);
            const std::shared_ptr<Library> selected =
                page->_selectedMainMenuItem ? page->_selectedMainMenuItem->Tag() : nullptr;
            // Compared by identifier, because the libraries just read are other objects than those
            // kept in the menu. A home, hosted or additional library also goes along as the
            // parameter, whereas commonry and workspace set the tab alone.
            if (SameLibrary(selected, split.home)) {
                tab = Tab::Libraries;
                library = split.home;
            } else if (SameLibrary(selected, split.commonry)) {
                tab = Tab::Commonry;
            } else if (SameLibrary(selected, split.workspace)) {
                tab = Tab::Workspace;
            } else if (auto found = FindById(split.hostedCollections, selected)) {
                tab = Tab::Libraries;
                library = found;
            } else if (auto additional = FindById(split.additionalLibraries, selected)) {
                tab = Tab::Libraries;
                library = additional;
            }
        } catch (const std::exception& error) {
            // A cancelled token means that the user's session has ended, so no search page is
            // opened.
            if (IsCallerCancellation(error, {token}))
                co_return;
            // The search still opens, on the tab it keeps.
            qInfo("The libraries could not be read for the search: %s", error.what());
        }
    }
    // An empty query ends here without a navigation. The page is tested once more because the
    // failure path above also comes through after a wait.
    if (!page || queryText.isEmpty())
        co_return;
    SearchPageParams params;
    params.PreferredSelectedTab = tab;
    // With no library the parameter is the JSON text null and not an empty string, so it can still
    // be parsed.
    params.Param = library ? JsonText(JsonMapper::Serialize(library)) : QStringLiteral("null");
    params.QueryText = queryText;
    // The back stack is kept, unlike after a menu choice, so Back returns to the page the search
    // started from.
    page->_frameContent->Navigate(SEARCH_PAGE, JsonText(JsonMapper::Serialize(params)));
}

void MainPage::menuflyoutitemSignout_Click()
{
    Tasks::RunDetached(SignOutAsync(), QStringLiteral("signing out"));
}

QCoro::Task<void> MainPage::SignOutAsync()
{
    return SignOut(QPointer<MainPage>(this));
}

QCoro::Task<void> MainPage::SignOut(QPointer<MainPage> page)
{
    page->HideFlyout(QString::fromLatin1(FLYOUT_USER_OPTIONS));
    // The root frame leaves this page first, so the user sees the message while the sign-out is
    // under way. The navigation may end the page, and nothing after it uses `page`.
    if (Frame* root = page->GetFrame())
        root->Navigate(ERROR_PAGE, SIGNING_OUT);
    co_await App::NotifyUserLoggedOut();
}
