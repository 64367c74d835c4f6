#pragma once
// The shell page of the root frame once a user is signed in. A pane holds the menu, built
// from the user's libraries and rights; each entry opens its page in the inner content frame
// (`frameContent`). Around them: the user's name, a seasonal banner, the search box, the
// notifications with their unread badge, and the user menu with the sign-out.
//
// The launch navigates to the page with the launch argument: empty on a plain launch,
// otherwise a notification record as JSON text, which the page opens once its menu is built.
// A launch that finds the page already shown hands the notification to PushNotification_Click.
//
// The page names the elements of its QML as C++ state: the pane's open flag
// (`splitviewMainMenu`), the flyouts (by their element names), the width states
// (`visualstategroupWindowWidth`). Its QML binds them and calls the handlers; a headless
// test drives the same handlers.
//
// The pages the menu opens are found by type name in the page registry. Until one is
// registered, its entry's navigation fails, and frameContent's failure handler logs it and
// marks it handled; "Record Video" does nothing until "CameraPage" is registered.
#include "core/IShellPage.h"
#include "foundation/ObservableCollection.h"
#include "pages/ContentsPageParams.h"
#include "pages/MainMenuItem.h"
#include "platform/system/Cancellation.h"
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/Event.h"
#include "platform/ui/KeyEventArgs.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/TappedRoutedEventArgs.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/UserLoginDetail.h"
#include "services/LibrariesServices.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QPointingDevice>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class AppContext;
class Frame;
class PushNotificationReceivedEventArgs;

class MainPage : public Page, public IShellPage
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    Q_PROPERTY(QString Title READ Title CONSTANT)
    Q_PROPERTY(QString UserDisplayName READ UserDisplayName CONSTANT)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    Q_PROPERTY(QObject* MainMenuItems READ MainMenuItemsModel CONSTANT)
    Q_PROPERTY(MainMenuItem* SelectedMainMenuItem READ SelectedMainMenuItem WRITE SetSelectedMainMenuItem
                   NOTIFY SelectedMainMenuItemChanged)
    // What the menu list writes when the user picks an entry.
    Q_PROPERTY(MainMenuItem* selectedMainMenuItem READ SelectedMainMenuItem WRITE SetSelectedMainMenuItem
                   NOTIFY SelectedMainMenuItemChanged)
    PEMBERLUX_PAGE_PROPERTY(bool, IsMainMenuItemsReady, _isMainMenuItemsReady)
    PEMBERLUX_PAGE_PROPERTY(QUrl, HolidayImage, _holidayImage)
    PEMBERLUX_PAGE_PROPERTY(QString, HolidayImageTooltip, _holidayImageTooltip)
    PEMBERLUX_PAGE_PROPERTY(int, NotificationsUnreadCount, _notificationsUnreadCount)
    Q_PROPERTY(QObject* Notifications READ NotificationsModel NOTIFY NotificationsChanged)
    Q_PROPERTY(QObject* frameContent READ FrameContentObject CONSTANT)
    // splitviewMainMenu's pane.
    Q_PROPERTY(bool IsPaneOpen READ IsPaneOpen NOTIFY IsPaneOpenChanged)
    // The settings entry under the menu is the settings list's selected item.
    Q_PROPERTY(bool IsSettingsSelected READ IsSettingsSelected NOTIFY IsSettingsSelectedChanged)
    // visualstategroupWindowWidth's state: "Narrow" or "Wide", empty before the layout loaded.
    Q_PROPERTY(QString WindowWidthState READ WindowWidthState NOTIFY WindowWidthStateChanged)
    // borderUserBustSymbol's tool tip: "Logged in as: " and the user's name in Narrow, none in Wide.
    Q_PROPERTY(QString UserBustToolTip READ UserBustToolTip NOTIFY UserBustToolTipChanged)
    // Whether that tool tip is showing now, as the QML tells.
    Q_PROPERTY(bool userBustToolTipOpen READ IsUserBustToolTipOpen WRITE SetUserBustToolTipOpen NOTIFY
                   UserBustToolTipOpenChanged)
    // autosuggestboxSearch's text.
    Q_PROPERTY(QString searchText READ SearchText WRITE SetSearchText NOTIFY SearchTextChanged)
    // borderNotifications' background; invalid while the application has no such brush.
    Q_PROPERTY(
        QColor NotificationsBackground READ NotificationsBackground NOTIFY NotificationsBackgroundChanged)

public:
    using MainMenuItem = ::MainMenuItem;
    using MainMenuItemList = ObservableCollection<std::shared_ptr<MainMenuItem>>;
    using NotificationList = ObservableCollection<std::shared_ptr<PushNotificationData>>;
    using Clock = std::function<QDate()>;

    enum class NotificationKind
    {
        None,
        Workspace,
        Commonry,
        Marketing
    };

    // The windows up to this wide get the narrow layout.
    static constexpr double MAX_NARROW_WIDTH = 650;
    static constexpr const char* GUN_METAL_BRUSH = "GunMetalBrush";
    static constexpr const char* SMOKE_BRUSH = "SmokeBrush";
    // The flyouts, by their element names.
    static constexpr const char* FLYOUT_SEARCH = "flyoutSearch";
    static constexpr const char* FLYOUT_NOTIFICATIONS = "flyoutNotifications";
    static constexpr const char* FLYOUT_USER_OPTIONS = "flyoutUserOptions";
    static constexpr const char* FLYOUT_USER_BUST = "flyoutUserBustSymbol";
    static const QString LOAD_FAILED;
    static const QString RETRY_LIBRARIES_FETCH;
    static const QString LOCAL_STORAGE;
    static const QString SIGNING_OUT;

    // Reads the cached sign-in record of the context's settings; without one the page cannot
    // be made (InvalidOperationException "State error: userLoginDetail was null").
    explicit MainPage(AppContext& context, QObject* parent = nullptr);
    ~MainPage() override;

    // The local date the seasonal banner is chosen by, for pages made from then on.
    static void SetClock(Clock clock);

    QString Title() const;
    QString UserDisplayName() const;
    const ::UserLoginDetail& UserLoginDetail() const { return _userLoginDetail; }

    MainMenuItemList& MainMenuItems() { return *_mainMenuItems; }
    MainMenuItem* SelectedMainMenuItem() const { return _selectedMainMenuItem.get(); }
    // Selecting an entry opens it (listviewMainMenuItems_SelectionChanged); none clears the
    // selection. An item that is not in the menu is taken as none.
    void SetSelectedMainMenuItem(MainMenuItem* item);
    NotificationList& Notifications() { return *_notifications; }
    Frame* FrameContent() const { return _frameContent; }
    bool IsPaneOpen() const { return _isPaneOpen; }
    bool IsSettingsSelected() const { return _isSettingsSelected; }
    QString WindowWidthState() const { return _visualstategroupWindowWidth.CurrentState(); }
    QString UserBustToolTip() const { return _userBustToolTip; }
    bool IsUserBustToolTipOpen() const { return _isUserBustToolTipOpen; }
    void SetUserBustToolTipOpen(bool open);
    QString SearchText() const { return _searchText; }
    void SetSearchText(const QString& text);
    QColor NotificationsBackground() const { return _notificationsBackground; }

    // The flyouts open now, by element name.
    bool IsFlyoutOpen(const QString& name) const { return _openFlyouts.contains(name); }
    // Opens a flyout as its button or symbol does; flyoutSearch_Opening runs for the search box.
    Q_INVOKABLE void ShowFlyout(const QString& name);
    Q_INVOKABLE void HideFlyout(const QString& name);
    // The QML's flyout closed by itself (a tap outside it, Escape): as HideFlyout.
    Q_INVOKABLE void FlyoutClosed(const QString& name);

    // ---- Handlers of the page's elements ----
    Q_INVOKABLE void rootGrid_Loaded();
    Q_INVOKABLE void buttonToggleMainMenu_Click();
    // `device` is the pointing device of the event; none is a mouse.
    Q_INVOKABLE void gridMainMenuItems_PointerEntered(const QPointingDevice* device);
    Q_INVOKABLE void gridMainMenuItems_PointerExited(const QPointingDevice* device);
    Q_INVOKABLE void listviewSettings_ItemClick();
    Q_INVOKABLE void borderUserBustSymbol_Tapped(const QPointingDevice* device);
    Q_INVOKABLE void gridNotificationsSymbol_Tapped();
    Q_INVOKABLE void borderNotifications_PointerEntered();
    Q_INVOKABLE void borderNotifications_PointerExited();
    Q_INVOKABLE void listviewNotifications_ItemClick(QObject* item);
    Q_INVOKABLE void autosuggestboxSearch_QuerySubmitted(const QString& queryText);
    Q_INVOKABLE void menuflyoutitemSignout_Click();

    void listviewMainMenuItems_SelectionChanged(const QList<MainMenuItem*>& addedItems,
                                                const QList<MainMenuItem*>& removedItems);
    void visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e);
    void CoreWindow_KeyDown(KeyEventArgs& e);
    void CoreWindow_KeyUp(KeyEventArgs& e);
    void CurrentWindow_VisibilityChanged(bool visible);
    void Frame_Tapped(TappedRoutedEventArgs& e);
    void MainPage_BackRequested(BackRequestedEventArgs& e);
    void PushNotificationsChannel_PushNotificationReceived(
        const std::shared_ptr<PushNotificationReceivedEventArgs>& args);

    // ---- Operations ----
    // The menu build with its retry loop; runs on a new navigation to the page.
    QCoro::Task<void> BuildMainMenuAsync();
    QCoro::Task<void> SyncNotificationsFromOnline();
    QCoro::Task<void> App_Resuming();
    // Each returns when its work is done; the handlers above start them detached.
    QCoro::Task<void> OpenNotificationAsync(std::shared_ptr<PushNotificationData> notification);
    QCoro::Task<void> FlyoutNotificationsClosedAsync();
    QCoro::Task<void> SearchAsync(QString queryText);
    QCoro::Task<void> SignOutAsync();

    // Opens what the notification points to and returns at once; the work goes on by itself
    // and its failures stay inside it. Reads only NotificationType and Link.
    void PushNotification_Click(std::shared_ptr<PushNotificationData> notification) override;

    // The kind is found by looking for "WORKSPACE", then "COMMONRY", then "Marketing" in the
    // type, as written (case matters); a marketing notification needs a link that is not empty.
    static NotificationKind KindOf(const QString& notificationType, const QString& link);
    // Only web addresses are opened: the link comes from outside.
    static bool IsOpenableLink(const QString& link);

signals:
    void SelectedMainMenuItemChanged();
    void NotificationsChanged();
    void IsPaneOpenChanged();
    void IsSettingsSelectedChanged();
    void WindowWidthStateChanged();
    void UserBustToolTipChanged();
    void UserBustToolTipOpenChanged();
    void SearchTextChanged();
    void NotificationsBackgroundChanged();
    // The QML opens or closes the flyout of that name.
    void flyoutRequested(const QString& name, bool open);
    // storyboardNewNotificationAnimation.Begin().
    void newNotificationAnimationRequested();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    // The libraries of the school, picked apart as the menu and the search box use them.
    struct SchoolLibraries
    {
        std::shared_ptr<Library> home;
        LibrariesServices::LibraryList hostedCollections;
        LibrariesServices::LibraryList additionalLibraries;
        std::shared_ptr<Library> commonry;
        std::shared_ptr<Library> workspace;
    };

    QObject* MainMenuItemsModel() const { return _mainMenuItems.get(); }
    QObject* NotificationsModel() const { return _notifications.get(); }
    QObject* FrameContentObject() const;
    void Unsubscribe();
    bool IsGuest() const;
    bool HasRight(const bool& (OnlineUser::*right)() const) const;
    void SetNotificationsBackground(const QString& brush);
    void SetIsPaneOpen(bool open);
    void SetIsSettingsSelected(bool selected);
    void UpdateUserBustToolTip();
    void GuardMainMenuPointerEvent();
    CancellationToken UserToken() const;
    static SchoolLibraries Split(const LibrariesServices::LibraryList& libraries);
    QCoro::Task<SchoolLibraries> FetchLibraries(bool forceRefresh);

    // The menu.
    static QCoro::Task<void> BuildMainMenuPass(QPointer<MainPage> page, CancellationToken token);
    void AddMainMenuEntries(const SchoolLibraries& libraries);
    void AddMainMenuItem(const char* icon, const QString& text, std::shared_ptr<Library> tag,
                         MainMenuItem::Handler handler, qsizetype index = -1);
    void FinishMainMenu();
    void EmptyPageCache(Frame* frame);
    void LibraryAction(const std::shared_ptr<Library>& library, ContentsPageParams::ParamType kind,
                       const QString& emptyText);
    void PageAction(const QString& pageType);
    void RecordVideoAction();
    void RetryLibrariesFetchAction();
    MainMenuItem* FindMainMenuEntry(const QString& text) const;
    // The kind (ContentsPageParams::ParamType) of the contents page frameContent shows; -1
    // when it shows another page or none.
    int ShownContentsKind() const;

    // The coroutines hold the page by QPointer: it may be gone when they resume.
    static QCoro::Task<void> Sync(QPointer<MainPage> page);
    static QCoro::Task<void> OpenNotification(QPointer<MainPage> page, QString notificationType,
                                              QString link);
    // The collection's menu entry; while its contents page is shown, that page again with what
    // is new: the workspace's page reloads itself, any other opens afresh.
    static QCoro::Task<void> OpenCollection(QPointer<MainPage> page, QString entryText,
                                            ContentsPageParams::ParamType kind);
    static QCoro::Task<void> CloseNotifications(QPointer<MainPage> page);
    static QCoro::Task<void> Search(QPointer<MainPage> page, QString queryText);
    static QCoro::Task<void> SignOut(QPointer<MainPage> page);
    static QCoro::Task<void> BuildMainMenu(QPointer<MainPage> page);
    static QCoro::Task<void> ClearPointerGuard(QPointer<MainPage> page);

    AppContext& _context;
    ::UserLoginDetail _userLoginDetail;
    std::unique_ptr<MainMenuItemList> _mainMenuItems;
    std::unique_ptr<NotificationList> _notifications;
    std::shared_ptr<MainMenuItem> _selectedMainMenuItem;
    int _busyCount = 0;
    bool _isMainMenuItemsReady = false;
    QUrl _holidayImage;
    QString _holidayImageTooltip = QStringLiteral("");
    int _notificationsUnreadCount = 0;
    bool _isCtrlKeyDown = false;
    bool _isFirstMainMenuItemSelectionChanged = true;
    bool _ignoreMainMenuPointerEvent = false;
    bool _isWindowVisible = true;

    Frame* _frameContent = nullptr;
    QVariant _frameContentParameter;
    VisualStateGroup _visualstategroupWindowWidth;
    bool _isPaneOpen = true;
    bool _isSettingsSelected = false;
    QString _userBustToolTip;
    bool _isUserBustToolTipOpen = false;
    QString _searchText;
    QColor _notificationsBackground;
    QSet<QString> _openFlyouts;
    // The navigation parameter of the latest new navigation, read when the menu is built.
    QString _navigationParameter;

    // The subscriptions of OnNavigatedTo, dropped in OnNavigatedFrom.
    EventToken _keyUpToken = 0;
    EventToken _keyDownToken = 0;
    EventToken _tappedToken = 0;
    EventToken _backRequestedToken = 0;
    QPointer<Frame> _tappedFrame;
    QList<QMetaObject::Connection> _connections;
};
