/*
 * Backs the settings screen: account, push, region and quality choices go straight to the
 * context's AppSettings, while endpoint edits wait in the page's box fields until the dialog's
 * Apply writes them to Config. Setters notify the view after storing, and list selections are kept
 * as optional items that are looked up by tag when each combo box loads. One table of ConfigBox
 * rows drives filling, checking and applying the endpoint boxes. A change of region or endpoints
 * ends by releasing the context's service instances, so it has to be stored first. Push requests
 * run detached and share one lock.
 */
#include "pages/SettingsPage.h"

#include "core/App.h"
#include "core/AppContext.h"
#include "core/Config.h"
#include "core/Settings.h"
#include "pages/SettingsConfigDialog.h"
#include "platform/push/PushNotificationChannel.h"
#include "platform/system/AsyncLock.h"
#include "platform/system/Cancellation.h"
#include "platform/system/Tasks.h"
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/ContentDialogButtonClickEventArgs.h"
#include "platform/ui/Frame.h"
#include "platform/ui/SystemNavigationManager.h"
#include "services/PushNotificationsServices.h"

#include <QHostAddress>
#include <QLocale>
#include <QUrl>

namespace {

// The test a box's text must pass in contentdialogConfig_PrimaryButtonClick before anything is
// applied. Boxes marked None skip it, since their text is not a URL.
enum class Check
{
    // An address: https, or http to this machine.
    Address,
    // An address that may also be plain http anywhere (the subtitles files).
    AddressOrHttp,
    // Not an address (an analytics account).
    None
};

// One box of the configuration dialog and the entry it shows: a region of a regional table,
// or a single address.
struct ConfigBox
{
    // Pointer to the page's text field for this box, so that loops over the table can read and
    // write it as page.*box.
    QString SettingsPage::*box;
    // Serves both as the property name given to OnPropertyChanged and as the name listed in the
    // refused boxes, so it must stay the same as the property the view binds to.
    const char* name;
    const char* label;
    Check check;
    // Exactly one of the two groups is set: table, setTable and region, or single and setSingle.
    // Current and Apply choose between them by testing table, so a row that filled neither would
    // call a null function pointer.
    Config::RegionMapPtr (*table)();
    void (*setTable)(Config::RegionMapPtr);
    QLatin1String region;
    QString (*single)();
    void (*setSingle)(const QString&);
};

// Builds a regional row from bare names. With Box textboxOnlineAUUrl and Table OnlineUrls it
// yields the field _textboxOnlineAUUrl, the name "textboxOnlineAUUrl" and the pair
// Config::OnlineUrls and Config::SetOnlineUrls. Renaming the field or either Config function
// therefore breaks the row at compile time.
#define REGIONAL(Box, Label, Check, Table, Region)                                                           \
    ConfigBox                                                                                                \
    {                                                                                                        \
        &SettingsPage::_##Box, #Box, Label, Check, &Config::Table, &Config::Set##Table, Region, nullptr,     \
            nullptr                                                                                          \
    }
// The counterpart for an entry without regions: the table pointers are null and the region is
// empty, which makes Current and Apply take the single accessors.
#define SINGLE(Box, Label, Check, Entry)                                                                     \
    ConfigBox                                                                                                \
    {                                                                                                        \
        &SettingsPage::_##Box, #Box, Label, Check, nullptr, nullptr, QLatin1String(), &Config::Entry,        \
            &Config::Set##Entry                                                                              \
    }

} // namespace

// The boxes in the order they are filled and applied. The "UK" boxes hold the "GB" entries.
struct SettingsPageConfigBoxes
{
    // Built once, on first use, and shared by all pages, because the rows hold member pointers and
    // functions but no page's values. Four boxes for each of five regional tables plus five single
    // entries make 25 rows. Handlers that need the values pass in their own page.
    static const QList<ConfigBox>& All()
    {
        static const QList<ConfigBox> boxes{
            REGIONAL(textboxOnlineAUUrl, "Web site (AU)", Check::Address, OnlineUrls, Config::REGION_ABBR_AU),
            REGIONAL(textboxOnlineUKUrl, "Web site (UK)", Check::Address, OnlineUrls, Config::REGION_ABBR_UK),
            REGIONAL(textboxOnlineNZUrl, "Web site (NZ)", Check::Address, OnlineUrls, Config::REGION_ABBR_NZ),
            REGIONAL(textboxOnlineZAUrl, "Web site (ZA)", Check::Address, OnlineUrls, Config::REGION_ABBR_ZA),
            REGIONAL(textboxOnlineApiAUUrl, "API (AU)", Check::Address, OnlineApiUrls,
                     Config::REGION_ABBR_AU),
            REGIONAL(textboxOnlineApiUKUrl, "API (UK)", Check::Address, OnlineApiUrls,
                     Config::REGION_ABBR_UK),
            REGIONAL(textboxOnlineApiNZUrl, "API (NZ)", Check::Address, OnlineApiUrls,
                     Config::REGION_ABBR_NZ),
            REGIONAL(textboxOnlineApiZAUrl, "API (ZA)", Check::Address, OnlineApiUrls,
                     Config::REGION_ABBR_ZA),
            SINGLE(textboxWebplayerApiUrl, "Web player API", Check::Address, WebPlayerApiUrl),
            SINGLE(textboxSubtitleApiUrl, "Subtitles", Check::AddressOrHttp, SubtitlesApiUrl),
            REGIONAL(textboxUploadApiAUUrl, "Upload API (AU)", Check::Address, UploadApiUrls,
                     Config::REGION_ABBR_AU),
            REGIONAL(textboxUploadApiUKUrl, "Upload API (UK)", Check::Address, UploadApiUrls,
                     Config::REGION_ABBR_UK),
            REGIONAL(textboxUploadApiNZUrl, "Upload API (NZ)", Check::Address, UploadApiUrls,
                     Config::REGION_ABBR_NZ),
            REGIONAL(textboxUploadApiZAUrl, "Upload API (ZA)", Check::Address, UploadApiUrls,
                     Config::REGION_ABBR_ZA),
            REGIONAL(textboxInternalApiAUUrl, "Internal API (AU)", Check::Address, InternalApiUrls,
                     Config::REGION_ABBR_AU),
            REGIONAL(textboxInternalApiUKUrl, "Internal API (UK)", Check::Address, InternalApiUrls,
                     Config::REGION_ABBR_UK),
            REGIONAL(textboxInternalApiNZUrl, "Internal API (NZ)", Check::Address, InternalApiUrls,
                     Config::REGION_ABBR_NZ),
            REGIONAL(textboxInternalApiZAUrl, "Internal API (ZA)", Check::Address, InternalApiUrls,
                     Config::REGION_ABBR_ZA),
            REGIONAL(textboxAnalyticsAccountAU, "Analytics account (AU)", Check::None, AnalyticAccount,
                     Config::REGION_ABBR_AU),
            REGIONAL(textboxAnalyticsAccountUK, "Analytics account (UK)", Check::None, AnalyticAccount,
                     Config::REGION_ABBR_UK),
            REGIONAL(textboxAnalyticsAccountNZ, "Analytics account (NZ)", Check::None, AnalyticAccount,
                     Config::REGION_ABBR_NZ),
            REGIONAL(textboxAnalyticsAccountZA, "Analytics account (ZA)", Check::None, AnalyticAccount,
                     Config::REGION_ABBR_ZA),
            SINGLE(textboxNotificationApiUrl, "Notifications API", Check::Address, NotificationUrl),
            SINGLE(textboxLocalCacheApiUrl, "Cache server directory", Check::Address, LocalCacheApiUrl),
            SINGLE(textboxMasterApiUrl, "Master API", Check::Address, MasterApiUrl),
        };
        return boxes;
    }

    // Asks Config at each call instead of keeping a copy, so the result follows whatever was last
    // applied or restored.
    static QString Current(const ConfigBox& box)
    {
        return box.table ? box.table()->value(box.region) : box.single();
    }

    // The page's box text as the entry's value: a cleared box is an empty entry, never the
    // null text that would put the default back.
    static QString Typed(const SettingsPage& page, const ConfigBox& box)
    {
        const QString& text = page.*box.box;
        return text.isNull() ? QStringLiteral("") : text;
    }

    // Config takes a regional table whole, so one region is changed by copying the current table,
    // replacing that region's entry and handing the copy over. The four rows of a table build on
    // each other: the UK row copies a table that already holds the new AU value and replaces only
    // "GB". The shared table that other holders may still be reading is not altered.
    static void Apply(const SettingsPage& page, const ConfigBox& box)
    {
        const QString value = Typed(page, box);
        if (box.table) {
            auto table = std::make_shared<Config::RegionMap>(*box.table());
            table->insert(box.region, value);
            box.setTable(std::move(table));
        } else {
            box.setSingle(value);
        }
    }
};

#undef REGIONAL
#undef SINGLE

namespace {

// Keeps the order of the items, so a position in the names shown is also a valid index into the
// item list.
QStringList Names(const QList<SettingsListItem>& items)
{
    QStringList names;
    for (const SettingsListItem& item : items)
        names.append(item.Content);
    return names;
}

// Gives -1, the combo box's "nothing selected", both when there is no item and when the item is
// not in the list.
int IndexOf(const QList<SettingsListItem>& items, const std::optional<SettingsListItem>& item)
{
    return item ? int(items.indexOf(*item)) : -1;
}

// An absent selection becomes an invalid QVariant, which QML sees as undefined.
QVariant Value(const std::optional<SettingsListItem>& item)
{
    return item ? QVariant::fromValue(*item) : QVariant();
}

// Returns the first item whose tag equals the given one. QVariant comparison takes the type into
// account, which is why the callers cast the quality enums to int, just as the lists do for their
// tags. A stored value that no item carries gives an empty selection, not a default one.
std::optional<SettingsListItem> ItemWithTag(const QList<SettingsListItem>& items, const QVariant& tag)
{
    for (const SettingsListItem& item : items) {
        if (item.Tag == tag)
            return item;
    }
    return std::nullopt;
}

// The push requests of every settings page, one after another: quick toggles leave the
// service as the switch was left.
AsyncLock& PushRequests()
{
    static AsyncLock lock;
    return lock;
}

// Takes the services and the channel as shared pointers by value, so both stay alive in the
// coroutine while it waits, even if the page is gone by then. It uses no page state for the same
// reason.
QCoro::Task<void> SendPushSubscription(std::shared_ptr<PushNotificationsServices> services,
                                       std::shared_ptr<PushNotificationChannel> channel, bool subscribe)
{
    // The lock is held until the coroutine ends, so the next request starts only after this one
    // has succeeded or failed.
    const AsyncLock::Holder held = co_await PushRequests().LockAsync();
    CancellationTokenSource source;
    try {
        if (subscribe)
            co_await services->AppSubscribe(source.Token(), channel->Uri());
        else
            co_await services->AppUnsubscribe(source.Token(), channel->Uri());
    } catch (const std::exception& error) {
        // The switch and the setting stay as the user left them.
        qInfo("Push notifications could not be %s: %s", subscribe ? "subscribed" : "unsubscribed",
              error.what());
    }
    source.Dispose();
}

} // namespace

// The dialog is created once and given this page as its parent, which
// SettingsConfigDialog::GetPage relies on to find the page again. Its Opened signal and both
// button events are routed back here, so the dialog holds no logic of its own.
SettingsPage::SettingsPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context), _package(PackageInfo::Current()),
      _visualstategroupWindowWidth(QStringLiteral("visualstategroupWindowWidth"),
                                   {QStringLiteral("Narrow"), QStringLiteral("Wide")}, this)
{
    connect(&_visualstategroupWindowWidth, &VisualStateGroup::StateChanged, this,
            &SettingsPage::WindowWidthStateChanged);
    _contentdialogConfig = new SettingsConfigDialog(this);
    connect(_contentdialogConfig, &ContentDialog::Opened, this, &SettingsPage::contentdialogConfig_Opened);
    _contentdialogConfig->PrimaryButtonClick.Subscribe(
        this, [this](ContentDialog* sender, std::shared_ptr<ContentDialogButtonClickEventArgs> args) {
            contentdialogConfig_PrimaryButtonClick(sender, std::move(args));
        });
    _contentdialogConfig->SecondaryButtonClick.Subscribe(
        this, [this](ContentDialog* sender, std::shared_ptr<ContentDialogButtonClickEventArgs> args) {
            contentdialogConfig_SecondaryButtonClick(sender, std::move(args));
        });
    SetNavigationCacheMode(NavigationCacheMode::Disabled);
}

// Runs before the page's members are destroyed, so a dialog still open is hidden while the box
// fields it shows exist. The pointer is tested because the dialog may already be gone.
SettingsPage::~SettingsPage()
{
    if (_contentdialogConfig)
        _contentdialogConfig->Hide();
}

// Back requests are listened to only while the page is shown: the token kept here is what
// OnNavigatedFrom needs to end the subscription. The navigation manager is shared by the view, so
// a subscription left behind would let a page no longer shown answer the back button.
void SettingsPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    _backToken = SystemNavigationManager::GetForCurrentView().BackRequested.Subscribe(
        this,
        [this](SystemNavigationManager*, BackRequestedEventArgs& args) { SettingsPage_BackRequested(args); });
}

void SettingsPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    Page::OnNavigatedFrom(e);
    SystemNavigationManager::GetForCurrentView().BackRequested.Unsubscribe(_backToken);
    _backToken = 0;
}

// Marks the request as handled only when the page does go back. Without a frame, or with nothing
// to go back to, the request is left untouched for other handlers.
void SettingsPage::SettingsPage_BackRequested(BackRequestedEventArgs& e)
{
    Frame* frame = GetFrame();
    if (!frame || !frame->CanGoBack())
        return;
    e.Handled = true;
    frame->GoBack();
}

void SettingsPage::gridContents_Loaded()
{
    ApplyWindowWidthStates(_visualstategroupWindowWidth, {});
}

// ---- The settings ---------------------------------------------------------------------------

bool SettingsPage::IsUserLoggedIn() const
{
    return _context.AppSettings().CachedUserLoginDetail().has_value();
}

QString SettingsPage::EmailAddress() const
{
    return _context.AppSettings().EmailAddress();
}

void SettingsPage::SetEmailAddress(const QString& value)
{
    _context.AppSettings().SetEmailAddress(value);
    OnPropertyChanged(QStringLiteral("EmailAddress"));
}

QString SettingsPage::Password() const
{
    return _context.AppSettings().Password();
}

void SettingsPage::SetPassword(const QString& value)
{
    _context.AppSettings().SetPassword(value);
    OnPropertyChanged(QStringLiteral("Password"));
}

bool SettingsPage::RememberCredentials() const
{
    return _context.AppSettings().RememberCredentials();
}

// An empty value, such as a check box's undetermined state, leaves the stored setting alone. The
// change is announced all the same, so the view reads the stored value again and drops the
// undetermined state.
void SettingsPage::SetRememberCredentials(std::optional<bool> value)
{
    if (value)
        _context.AppSettings().SetRememberCredentials(*value);
    OnPropertyChanged(QStringLiteral("RememberCredentials"));
}

bool SettingsPage::EnablePushNotifications() const
{
    return _context.AppSettings().EnablePushNotifications();
}

void SettingsPage::SetEnablePushNotifications(bool value)
{
    _context.AppSettings().SetEnablePushNotifications(value);
    OnPropertyChanged(QStringLiteral("EnablePushNotifications"));
}

bool SettingsPage::textboxEmailAddress_KeyDown(int key)
{
    return key == Qt::Key_Space;
}

// Sends the setting as it stands now, so SetEnablePushNotifications must have run before this
// handler. The value is passed along with the request instead of being read later: switching on
// and then off queues a subscribe followed by an unsubscribe. Without a logged-in user nothing is
// sent, and the setting is just kept.
void SettingsPage::toggleswitchPushNotifications_Toggled()
{
    if (!IsUserLoggedIn())
        return;
    const std::shared_ptr<PushNotificationChannel> channel = App::PushNotificationsChannel();
    // Without a channel there is no address to subscribe or unsubscribe.
    if (!channel)
        return;
    std::shared_ptr<PushNotificationsServices> services;
    // Getting the services can throw. That is caught here because the handler runs outside the
    // detached task, whose own error handling covers only the request itself.
    try {
        services = _context.GetPushNotificationServices();
    } catch (const std::exception& error) {
        qInfo("Push notifications could not be changed: %s", error.what());
        return;
    }
    Tasks::RunDetached(SendPushSubscription(std::move(services), channel, EnablePushNotifications()),
                       QStringLiteral("changing the push subscription"));
}

// Sends nothing itself. It waits for the lock that push requests hold and releases it at once, so
// a caller awaiting it continues after the request in progress has finished.
QCoro::Task<void> SettingsPage::PushNotificationsToggledAsync()
{
    const AsyncLock::Holder held = co_await PushRequests().LockAsync();
}

// ---- The installation -----------------------------------------------------------------------

QString SettingsPage::CompanyName() const
{
    return _package.PublisherDisplayName;
}

QString SettingsPage::PackageVersionText() const
{
    return _package.Version.ToString();
}

// An installation date that is not known gives an empty text; otherwise the fixed format is filled
// in with the names of the user's locale.
QString SettingsPage::PackageInstallDate() const
{
    if (!_package.InstalledDate.isValid())
        return QStringLiteral("");
    return QLocale().toString(_package.InstalledDate, QString::fromLatin1(INSTALL_DATE_FORMAT));
}

bool SettingsPage::UsingCustomConfig() const
{
    return Config::CONFIG_CHANGED();
}

// ---- The lists ------------------------------------------------------------------------------

const QList<SettingsListItem>& SettingsPage::RegionItems()
{
    // The order here is the order in the combo box, and SelectionChanged maps an index straight
    // back to an item: index 2 is the United Kingdom. The tag is what gets stored as the region,
    // so it has to be one of Config's region codes.
    static const QList<SettingsListItem> items{
        {QStringLiteral("Australia"), QString(Config::REGION_ABBR_AU)},
        {QStringLiteral("New Zealand"), QString(Config::REGION_ABBR_NZ)},
        {QStringLiteral("United Kingdom"), QString(Config::REGION_ABBR_UK)},
        {QStringLiteral("South Africa"), QString(Config::REGION_ABBR_ZA)}};
    return items;
}

// Tags are the enum values as int, which SetSelectedPlaybackVideoQuality casts back. A new quality
// needs its own enum value here, not its position in the list.
const QList<SettingsListItem>& SettingsPage::PlaybackVideoQualityItems()
{
    static const QList<SettingsListItem> items{{QStringLiteral("240p"), int(PlaybackResolutions::_240p)},
                                               {QStringLiteral("360p"), int(PlaybackResolutions::_360p)},
                                               {QStringLiteral("480p"), int(PlaybackResolutions::_480p)},
                                               {QStringLiteral("720p"), int(PlaybackResolutions::_720p)},
                                               {QStringLiteral("1080p"), int(PlaybackResolutions::_1080p)}};
    return items;
}

// A separate list from the playback one because the tags come from another enum. The same index
// means different things in each: index 0 is 480p here and 240p for playback.
const QList<SettingsListItem>& SettingsPage::RecordingVideoQualityItems()
{
    static const QList<SettingsListItem> items{{QStringLiteral("480p"), int(RecordingResolutions::_480p)},
                                               {QStringLiteral("720p"), int(RecordingResolutions::_720p)},
                                               {QStringLiteral("1080p"), int(RecordingResolutions::_1080p)}};
    return items;
}

QStringList SettingsPage::RegionNames()
{
    return Names(RegionItems());
}

QStringList SettingsPage::PlaybackVideoQualityNames()
{
    return Names(PlaybackVideoQualityItems());
}

QStringList SettingsPage::RecordingVideoQualityNames()
{
    return Names(RecordingVideoQualityItems());
}

QVariant SettingsPage::SelectedRegionValue() const
{
    return Value(_selectedRegion);
}

QVariant SettingsPage::SelectedPlaybackVideoQualityValue() const
{
    return Value(_selectedPlaybackVideoQuality);
}

QVariant SettingsPage::SelectedRecordingVideoQualityValue() const
{
    return Value(_selectedRecordingVideoQuality);
}

int SettingsPage::SelectedRegionIndex() const
{
    return IndexOf(RegionItems(), _selectedRegion);
}

int SettingsPage::SelectedPlaybackVideoQualityIndex() const
{
    return IndexOf(PlaybackVideoQualityItems(), _selectedPlaybackVideoQuality);
}

int SettingsPage::SelectedRecordingVideoQualityIndex() const
{
    return IndexOf(RecordingVideoQualityItems(), _selectedRecordingVideoQuality);
}

// An empty item clears what the page shows as selected but keeps the stored region. This setter
// does not rebuild the services; comboboxRegions_SelectionChanged does that after calling it.
void SettingsPage::SetSelectedRegion(const std::optional<SettingsListItem>& item)
{
    _selectedRegion = item;
    if (item)
        _context.AppSettings().SetRegion(item->Tag.toString());
    OnPropertyChanged(QStringLiteral("SelectedRegion"));
}

void SettingsPage::SetSelectedPlaybackVideoQuality(const std::optional<SettingsListItem>& item)
{
    _selectedPlaybackVideoQuality = item;
    if (item)
        _context.AppSettings().SetVideoPlaybackQuality(static_cast<PlaybackResolutions>(item->Tag.toInt()));
    OnPropertyChanged(QStringLiteral("SelectedPlaybackVideoQuality"));
}

void SettingsPage::SetSelectedRecordingVideoQuality(const std::optional<SettingsListItem>& item)
{
    _selectedRecordingVideoQuality = item;
    if (item)
        _context.AppSettings().SetCameraRecordingQuality(
            static_cast<RecordingResolutions>(item->Tag.toInt()));
    OnPropertyChanged(QStringLiteral("SelectedRecordingVideoQuality"));
}

// Sets the field directly instead of calling SetSelectedRegion, so that loading the list does not
// write the setting back.
void SettingsPage::comboboxRegions_Loaded()
{
    // Reading the region stores the one derived from the home region when none is stored.
    _selectedRegion = ItemWithTag(RegionItems(), _context.AppSettings().Region());
    OnPropertyChanged(QStringLiteral("SelectedRegion"));
}

// As with the region, only the field and the view are updated here. The enum is cast to int to
// match the type of the tags.
void SettingsPage::comboboxPlaybackVideoQuality_Loaded()
{
    _selectedPlaybackVideoQuality =
        ItemWithTag(PlaybackVideoQualityItems(), int(_context.AppSettings().VideoPlaybackQuality()));
    OnPropertyChanged(QStringLiteral("SelectedPlaybackVideoQuality"));
}

void SettingsPage::comboboxRecordingVideoQuality_Loaded()
{
    _selectedRecordingVideoQuality =
        ItemWithTag(RecordingVideoQualityItems(), int(_context.AppSettings().CameraRecordingQuality()));
    OnPropertyChanged(QStringLiteral("SelectedRecordingVideoQuality"));
}

// Ignores a change while a user is logged in, an index outside the list (-1 when the selection is
// cleared) and the region already selected. The last check keeps the selection made by
// comboboxRegions_Loaded from needlessly releasing the services.
void SettingsPage::comboboxRegions_SelectionChanged(int index)
{
    const QList<SettingsListItem>& items = RegionItems();
    if (IsUserLoggedIn() || index < 0 || index >= items.size() || _selectedRegion == items.at(index))
        return;
    // The region must be stored before the services are released, since those built afterwards
    // take their endpoints from it.
    SetSelectedRegion(items.at(index));
    // App::NotifyRegionChanged for the page's context: every service but the cache server's
    // is built again against the new region's endpoints.
    _context.ReleaseServiceInstances();
}

// Unlike the region, the quality may be changed while logged in, and no service depends on it
// here, so storing it is enough. An index of -1 is ignored and keeps the stored quality.
void SettingsPage::comboboxPlaybackVideoQuality_SelectionChanged(int index)
{
    if (index >= 0 && index < PlaybackVideoQualityItems().size())
        SetSelectedPlaybackVideoQuality(PlaybackVideoQualityItems().at(index));
}

void SettingsPage::comboboxRecordingVideoQuality_SelectionChanged(int index)
{
    if (index >= 0 && index < RecordingVideoQualityItems().size())
        SetSelectedRecordingVideoQuality(RecordingVideoQualityItems().at(index));
}

// ---- The endpoint configuration -------------------------------------------------------------

SettingsConfigDialog* SettingsPage::ConfigDialog() const
{
    return _contentdialogConfig;
}

void SettingsPage::SetVersionTapCount(int value)
{
    _versionTapCount = value;
    OnPropertyChanged(QStringLiteral("VersionTapCount"));
}

// The dialog opens on the tap that brings the count to TAPS_TO_OPEN_CONFIG. The count goes back to
// zero before it is shown, so opening it again takes a full run of taps.
void SettingsPage::stackpanelVersion_Tapped()
{
    SetVersionTapCount(_versionTapCount + 1);
    if (_versionTapCount < TAPS_TO_OPEN_CONFIG)
        return;
    SetVersionTapCount(0);
    Tasks::RunDetached(ShowConfigDialog(QPointer<SettingsPage>(this)),
                       QStringLiteral("the endpoint configuration"));
}

// Static, and uses the page only before its first wait: a QCoro task starts running when it is
// called, so the page still exists at that point. After the wait neither the page nor the dialog
// is touched, as both may have been destroyed while it was open.
QCoro::Task<void> SettingsPage::ShowConfigDialog(QPointer<SettingsPage> page)
{
    QPointer<SettingsConfigDialog> dialog = page->_contentdialogConfig;
    // Taps that arrive while the dialog is already showing end here instead of asking to show it
    // twice.
    if (!dialog || dialog->IsOpen())
        co_return;
    try {
        co_await dialog->ShowAsync();
    } catch (const std::exception& error) {
        // Another dialog is open, or there is no window to show it in.
        qInfo("The endpoint configuration could not be shown: %s", error.what());
    }
}

// Every opening starts from Config's present values, so text typed earlier and never applied is
// dropped, along with the last error and the list of refused boxes. Each box is announced by name
// because the fields are written directly, without a setter.
void SettingsPage::contentdialogConfig_Opened()
{
    _refusedConfigBoxes.clear();
    SetConfigErrorText(QStringLiteral(""));
    for (const ConfigBox& box : SettingsPageConfigBoxes::All()) {
        this->*box.box = SettingsPageConfigBoxes::Current(box);
        OnPropertyChanged(QString::fromLatin1(box.name));
    }
}

// Works in two passes: the first checks every box and collects the refused ones, the second writes
// all 25 entries. One refused box therefore leaves Config as it was, and the user sees all the
// refused labels at once instead of one per attempt.
void SettingsPage::contentdialogConfig_PrimaryButtonClick(
    ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs> args)
{
    // Nothing is applied while any box names an address that is not safe to send to.
    QStringList refused;
    QStringList labels;
    for (const ConfigBox& box : SettingsPageConfigBoxes::All()) {
        if (box.check == Check::None)
            continue;
        const QString typed = SettingsPageConfigBoxes::Typed(*this, box);
        // A box whose text was not changed is not tested, so an entry already in use never blocks
        // edits to the others. Qt treats null and empty text as equal, so a cleared box also
        // matches an entry that is null.
        if (typed == SettingsPageConfigBoxes::Current(box) ||
            IsAcceptableEndpoint(typed, box.check == Check::AddressOrHttp))
            continue;
        refused.append(QString::fromLatin1(box.name));
        labels.append(QString::fromLatin1(box.label));
    }
    _refusedConfigBoxes = refused;
    if (!refused.isEmpty()) {
        // Cancelling the click keeps the dialog open, with the typed text in place for correction.
        args->Cancel = true;
        SetConfigErrorText(
            QStringLiteral("Only https addresses without a user name, or http addresses of this "
                           "computer, can be used. Not accepted: %1.")
                .arg(labels.join(QStringLiteral(", "))));
        return;
    }
    SetConfigErrorText(QStringLiteral(""));

    Config::SetCONFIG_CHANGED(true);
    OnPropertyChanged(QStringLiteral("UsingCustomConfig"));
    for (const ConfigBox& box : SettingsPageConfigBoxes::All())
        SettingsPageConfigBoxes::Apply(*this, box);
    // Comes after the last entry is written, so services built from now on see the complete new
    // configuration and not a mix of old and new.
    _context.ReleaseServiceInstances();
}

// Null tables and null texts tell Config to go back to its defaults, unlike the empty text that
// Typed produces for a cleared box. The five tables and five single entries here cover every row
// of SettingsPageConfigBoxes::All, so an entry added there needs a line here too. The box fields
// are not refreshed; the next opening does that.
void SettingsPage::contentdialogConfig_SecondaryButtonClick(
    ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs>)
{
    Config::SetCONFIG_CHANGED(false);
    OnPropertyChanged(QStringLiteral("UsingCustomConfig"));
    Config::SetOnlineUrls(nullptr);
    Config::SetOnlineApiUrls(nullptr);
    Config::SetInternalApiUrls(nullptr);
    Config::SetSubtitlesApiUrl(QString());
    Config::SetUploadApiUrls(nullptr);
    Config::SetWebPlayerApiUrl(QString());
    Config::SetAnalyticAccount(nullptr);
    Config::SetNotificationUrl(QString());
    Config::SetLocalCacheApiUrl(QString());
    Config::SetMasterApiUrl(QString());
    _context.ReleaseServiceInstances();
}

QStringList SettingsPage::ConfigBoxNames()
{
    QStringList names;
    for (const ConfigBox& box : SettingsPageConfigBoxes::All())
        names.append(QString::fromLatin1(box.name));
    return names;
}

QStringList SettingsPage::ConfigBoxLabels()
{
    QStringList labels;
    for (const ConfigBox& box : SettingsPageConfigBoxes::All())
        labels.append(QString::fromLatin1(box.label));
    return labels;
}

// One row per box for the dialog's view. Each carries the page itself next to the property name,
// so a row can read and write its own box without knowing which one it is. The page is passed as a
// plain QObject pointer and stays owned as before.
QVariantList SettingsPage::ConfigBoxes()
{
    QVariantList rows;
    for (const ConfigBox& box : SettingsPageConfigBoxes::All())
        rows.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(box.name)},
                                {QStringLiteral("label"), QString::fromLatin1(box.label)},
                                {QStringLiteral("page"), QVariant::fromValue<QObject*>(this)}});
    return rows;
}

// Decides from the text alone and contacts nothing. Accepted are an empty text, any https address
// with a host, and http if the caller allows it or the host is this machine. Refused are text with
// spaces at either end, text without a scheme, an address carrying a user name or password, and
// other schemes such as ftp, even when plain http is allowed.
bool SettingsPage::IsAcceptableEndpoint(const QString& address, bool plainHttpAllowed)
{
    if (address.isEmpty())
        return true;
    if (address != address.trimmed())
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (plainHttpAllowed)
        return true;
    // The name localhost is compared separately because QHostAddress parses only numeric addresses
    // and does not look names up. Any other host name gives a null address, which is not loopback,
    // so it is refused over http.
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}
