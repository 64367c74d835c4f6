#pragma once
// The settings page: the service region, the playback and recording qualities, the push
// notifications switch and the remembered sign-in, read from and written to the settings at
// once (there is no save step), and what is known of the installation. It opens in the
// root frame from the sign-in page, and in the main page's content frame from its menu.
//
// Five taps on the version panel open contentdialogConfig, where every service endpoint of
// the running process can be replaced or put back to the deployment's values (in memory
// only). Its 25 boxes are string properties of the page, named as the boxes; an address box
// whose text differs from its entry takes only https, or http to this machine, so the next
// user of a shared device cannot be sent to another host, least of all in the clear.
#include "platform/diagnostics/PackageInfo.h"
#include "platform/ui/Event.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppContext;
class BackRequestedEventArgs;
class ContentDialog;
class ContentDialogButtonClickEventArgs;
class SettingsConfigDialog;
Q_MOC_INCLUDE("pages/SettingsConfigDialog.h")

// An item of one of the page's lists: the text shown and the value it stands for.
class SettingsListItem
{
    Q_GADGET
    Q_PROPERTY(QString Content MEMBER Content)
    Q_PROPERTY(QVariant Tag MEMBER Tag)

public:
    QString Content;
    QVariant Tag;

    bool operator==(const SettingsListItem& other) const
    {
        return Content == other.Content && Tag == other.Tag;
    }
};

class SettingsPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    Q_PROPERTY(bool IsUserLoggedIn READ IsUserLoggedIn NOTIFY IsUserLoggedInChanged)
    Q_PROPERTY(QString EmailAddress READ EmailAddress WRITE SetEmailAddress NOTIFY EmailAddressChanged)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword NOTIFY PasswordChanged)
    Q_PROPERTY(bool RememberCredentials READ RememberCredentials WRITE SetRememberCredentials NOTIFY
                   RememberCredentialsChanged)
    Q_PROPERTY(bool EnablePushNotifications READ EnablePushNotifications WRITE SetEnablePushNotifications
                   NOTIFY EnablePushNotificationsChanged)
    Q_PROPERTY(QString CompanyName READ CompanyName CONSTANT)
    Q_PROPERTY(QString PackageVersion READ PackageVersionText CONSTANT)
    Q_PROPERTY(QString PackageInstallDate READ PackageInstallDate CONSTANT)
    Q_PROPERTY(bool UsingCustomConfig READ UsingCustomConfig NOTIFY UsingCustomConfigChanged)
    Q_PROPERTY(int VersionTapCount READ VersionTapCount NOTIFY VersionTapCountChanged)
    // The lists' texts, and the index of each list's selected item (-1 for none): a combo box
    // binds its current index and reports the user's choice through the handlers below.
    Q_PROPERTY(QStringList RegionNames READ RegionNames CONSTANT)
    Q_PROPERTY(QStringList PlaybackVideoQualityNames READ PlaybackVideoQualityNames CONSTANT)
    Q_PROPERTY(QStringList RecordingVideoQualityNames READ RecordingVideoQualityNames CONSTANT)
    // The selected items (a SettingsListItem, or null for none).
    Q_PROPERTY(QVariant SelectedRegion READ SelectedRegionValue NOTIFY SelectedRegionChanged)
    Q_PROPERTY(QVariant SelectedPlaybackVideoQuality READ SelectedPlaybackVideoQualityValue NOTIFY
                   SelectedPlaybackVideoQualityChanged)
    Q_PROPERTY(QVariant SelectedRecordingVideoQuality READ SelectedRecordingVideoQualityValue NOTIFY
                   SelectedRecordingVideoQualityChanged)
    Q_PROPERTY(int SelectedRegionIndex READ SelectedRegionIndex NOTIFY SelectedRegionChanged)
    Q_PROPERTY(int SelectedPlaybackVideoQualityIndex READ SelectedPlaybackVideoQualityIndex NOTIFY
                   SelectedPlaybackVideoQualityChanged)
    Q_PROPERTY(int SelectedRecordingVideoQualityIndex READ SelectedRecordingVideoQualityIndex NOTIFY
                   SelectedRecordingVideoQualityChanged)
    // The current state of visualstategroupWindowWidth: "Narrow", "Wide", or empty before
    // the layout has loaded.
    Q_PROPERTY(QString WindowWidthState READ WindowWidthState NOTIFY WindowWidthStateChanged)
    Q_PROPERTY(SettingsConfigDialog* contentdialogConfig READ ConfigDialog CONSTANT)
    // Why the last apply was refused, naming each refused box; empty otherwise.
    PEMBERLUX_PAGE_PROPERTY(QString, ConfigErrorText, _configErrorText)
    Q_PROPERTY(QStringList RefusedConfigBoxes READ RefusedConfigBoxes NOTIFY ConfigErrorTextChanged)
    // The boxes below in their order, for the dialog's rows: "name", "label" and "page" (this
    // page, which a row's delegate cannot otherwise reach).
    Q_PROPERTY(QVariantList ConfigBoxes READ ConfigBoxes CONSTANT)

    // The boxes of contentdialogConfig, in the order they are filled.
    PEMBERLUX_PAGE_PROPERTY(QString, textboxOnlineAUUrl, _textboxOnlineAUUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxOnlineUKUrl, _textboxOnlineUKUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxOnlineNZUrl, _textboxOnlineNZUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxOnlineZAUrl, _textboxOnlineZAUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxOnlineApiAUUrl, _textboxOnlineApiAUUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxOnlineApiUKUrl, _textboxOnlineApiUKUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxOnlineApiNZUrl, _textboxOnlineApiNZUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxOnlineApiZAUrl, _textboxOnlineApiZAUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxWebplayerApiUrl, _textboxWebplayerApiUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxSubtitleApiUrl, _textboxSubtitleApiUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxUploadApiAUUrl, _textboxUploadApiAUUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxUploadApiUKUrl, _textboxUploadApiUKUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxUploadApiNZUrl, _textboxUploadApiNZUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxUploadApiZAUrl, _textboxUploadApiZAUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxInternalApiAUUrl, _textboxInternalApiAUUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxInternalApiUKUrl, _textboxInternalApiUKUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxInternalApiNZUrl, _textboxInternalApiNZUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxInternalApiZAUrl, _textboxInternalApiZAUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxAnalyticsAccountAU, _textboxAnalyticsAccountAU)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxAnalyticsAccountUK, _textboxAnalyticsAccountUK)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxAnalyticsAccountNZ, _textboxAnalyticsAccountNZ)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxAnalyticsAccountZA, _textboxAnalyticsAccountZA)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxNotificationApiUrl, _textboxNotificationApiUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxLocalCacheApiUrl, _textboxLocalCacheApiUrl)
    PEMBERLUX_PAGE_PROPERTY(QString, textboxMasterApiUrl, _textboxMasterApiUrl)

public:
    static constexpr int TAPS_TO_OPEN_CONFIG = 5;
    // Qt's form of the installation date: "AP" gives the 12-hour clock with its marker.
    static constexpr const char* INSTALL_DATE_FORMAT = "dd MMMM, yyyy 'at' hh:mm:ss AP";

    explicit SettingsPage(AppContext& context, QObject* parent = nullptr);
    ~SettingsPage() override;

    // The installation the page describes; the current one unless a test gives another
    // before the page is shown.
    void SetPackage(const PackageDescription& package) { _package = package; }

    bool IsUserLoggedIn() const;
    QString EmailAddress() const;
    void SetEmailAddress(const QString& value);
    QString Password() const;
    void SetPassword(const QString& value);
    bool RememberCredentials() const;
    // Nothing is stored without a value.
    void SetRememberCredentials(std::optional<bool> value);
    bool EnablePushNotifications() const;
    void SetEnablePushNotifications(bool value);
    QString CompanyName() const;
    QString PackageVersionText() const;
    QString PackageInstallDate() const;
    bool UsingCustomConfig() const;
    int VersionTapCount() const { return _versionTapCount; }

    // The lists' items, in their order: the four regions, playback 240p to 1080p (tags 0 to
    // 4), recording 480p, 720p and 1080p (tags 0 to 2).
    static const QList<SettingsListItem>& RegionItems();
    static const QList<SettingsListItem>& PlaybackVideoQualityItems();
    static const QList<SettingsListItem>& RecordingVideoQualityItems();
    static QStringList RegionNames();
    static QStringList PlaybackVideoQualityNames();
    static QStringList RecordingVideoQualityNames();

    const std::optional<SettingsListItem>& SelectedRegion() const { return _selectedRegion; }
    // Stores the item and sets the region to its tag.
    void SetSelectedRegion(const std::optional<SettingsListItem>& item);
    const std::optional<SettingsListItem>& SelectedPlaybackVideoQuality() const
    {
        return _selectedPlaybackVideoQuality;
    }
    void SetSelectedPlaybackVideoQuality(const std::optional<SettingsListItem>& item);
    const std::optional<SettingsListItem>& SelectedRecordingVideoQuality() const
    {
        return _selectedRecordingVideoQuality;
    }
    void SetSelectedRecordingVideoQuality(const std::optional<SettingsListItem>& item);
    QVariant SelectedRegionValue() const;
    QVariant SelectedPlaybackVideoQualityValue() const;
    QVariant SelectedRecordingVideoQualityValue() const;
    int SelectedRegionIndex() const;
    int SelectedPlaybackVideoQualityIndex() const;
    int SelectedRecordingVideoQualityIndex() const;

    VisualStateGroup& visualstategroupWindowWidth() { return _visualstategroupWindowWidth; }
    QString WindowWidthState() const { return _visualstategroupWindowWidth.CurrentState(); }
    SettingsConfigDialog* ConfigDialog() const;
    QStringList RefusedConfigBoxes() const { return _refusedConfigBoxes; }
    // The names of the boxes in their order, and the label of each.
    static QStringList ConfigBoxNames();
    static QStringList ConfigBoxLabels();
    QVariantList ConfigBoxes();

    Q_INVOKABLE void gridContents_Loaded();
    // Each list selects the item of the stored value, without writing it back.
    Q_INVOKABLE void comboboxRegions_Loaded();
    Q_INVOKABLE void comboboxPlaybackVideoQuality_Loaded();
    Q_INVOKABLE void comboboxRecordingVideoQuality_Loaded();
    // The user chose the item at `index`: another region is stored and every service is
    // built again against its endpoints. Nothing while a user is signed in.
    Q_INVOKABLE void comboboxRegions_SelectionChanged(int index);
    Q_INVOKABLE void comboboxPlaybackVideoQuality_SelectionChanged(int index);
    Q_INVOKABLE void comboboxRecordingVideoQuality_SelectionChanged(int index);
    // Runs after the switch's position is stored. Returns at once; the requests of quick
    // toggles go out one after another.
    Q_INVOKABLE void toggleswitchPushNotifications_Toggled();
    // True when the key is taken: a space cannot be typed into an e-mail address.
    Q_INVOKABLE bool textboxEmailAddress_KeyDown(int key);
    Q_INVOKABLE void buttonBack_Click() { Page::buttonBack_Click(); }
    Q_INVOKABLE void stackpanelVersion_Tapped();
    void SettingsPage_BackRequested(BackRequestedEventArgs& e);

    void contentdialogConfig_Opened();
    void contentdialogConfig_PrimaryButtonClick(ContentDialog* sender,
                                                std::shared_ptr<ContentDialogButtonClickEventArgs> args);
    void contentdialogConfig_SecondaryButtonClick(ContentDialog* sender,
                                                  std::shared_ptr<ContentDialogButtonClickEventArgs> args);

    // Ends once the push requests of every toggle so far have ended.
    static QCoro::Task<void> PushNotificationsToggledAsync();

    // Whether a new endpoint address may replace the current one: an absolute https address
    // with a host and no user information, or plain http to a loopback host; with
    // `plainHttpAllowed`, plain http to any host. An empty text is always allowed.
    static bool IsAcceptableEndpoint(const QString& address, bool plainHttpAllowed);

signals:
    void IsUserLoggedInChanged();
    void EmailAddressChanged();
    void PasswordChanged();
    void RememberCredentialsChanged();
    void EnablePushNotificationsChanged();
    void UsingCustomConfigChanged();
    void VersionTapCountChanged();
    void WindowWidthStateChanged();
    void SelectedRegionChanged();
    void SelectedPlaybackVideoQualityChanged();
    void SelectedRecordingVideoQualityChanged();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    friend struct SettingsPageConfigBoxes;
    static QCoro::Task<void> ShowConfigDialog(QPointer<SettingsPage> page);
    void SetVersionTapCount(int value);

    AppContext& _context;
    PackageDescription _package;
    std::optional<SettingsListItem> _selectedRegion;
    std::optional<SettingsListItem> _selectedPlaybackVideoQuality;
    std::optional<SettingsListItem> _selectedRecordingVideoQuality;
    int _versionTapCount = 0;
    VisualStateGroup _visualstategroupWindowWidth;
    QPointer<SettingsConfigDialog> _contentdialogConfig;
    EventToken _backToken = 0;
    QString _configErrorText = QStringLiteral("");
    QStringList _refusedConfigBoxes;

    QString _textboxOnlineAUUrl = QStringLiteral("");
    QString _textboxOnlineUKUrl = QStringLiteral("");
    QString _textboxOnlineNZUrl = QStringLiteral("");
    QString _textboxOnlineZAUrl = QStringLiteral("");
    QString _textboxOnlineApiAUUrl = QStringLiteral("");
    QString _textboxOnlineApiUKUrl = QStringLiteral("");
    QString _textboxOnlineApiNZUrl = QStringLiteral("");
    QString _textboxOnlineApiZAUrl = QStringLiteral("");
    QString _textboxWebplayerApiUrl = QStringLiteral("");
    QString _textboxSubtitleApiUrl = QStringLiteral("");
    QString _textboxUploadApiAUUrl = QStringLiteral("");
    QString _textboxUploadApiUKUrl = QStringLiteral("");
    QString _textboxUploadApiNZUrl = QStringLiteral("");
    QString _textboxUploadApiZAUrl = QStringLiteral("");
    QString _textboxInternalApiAUUrl = QStringLiteral("");
    QString _textboxInternalApiUKUrl = QStringLiteral("");
    QString _textboxInternalApiNZUrl = QStringLiteral("");
    QString _textboxInternalApiZAUrl = QStringLiteral("");
    QString _textboxAnalyticsAccountAU = QStringLiteral("");
    QString _textboxAnalyticsAccountUK = QStringLiteral("");
    QString _textboxAnalyticsAccountNZ = QStringLiteral("");
    QString _textboxAnalyticsAccountZA = QStringLiteral("");
    QString _textboxNotificationApiUrl = QStringLiteral("");
    QString _textboxLocalCacheApiUrl = QStringLiteral("");
    QString _textboxMasterApiUrl = QStringLiteral("");
};
