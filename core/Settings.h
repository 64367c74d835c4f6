#pragma once
// The typed view of the user's persisted settings. Every plain property reads and writes
// the local settings container on each access. The password and the cached sign-in record
// (which carries the user's tokens) live only in the protected store; since that store
// answers asynchronously, their values are read into memory once at start
// (LoadProtectedAsync) and each change is written through to the store in the background
// (FlushAsync waits for it). Without a keyring both are kept for this run only: nothing
// secret is ever written anywhere else.
#include "platform/storage/IProtectedStore.h"
#include "platform/storage/LocalSettings.h"
#include "records/RecordEnums.h"
#include "records/UserLoginDetail.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class Settings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool IsFirstAppUse READ IsFirstAppUse WRITE SetIsFirstAppUse NOTIFY SettingsChanged)
    Q_PROPERTY(QString EmailAddress READ EmailAddress WRITE SetEmailAddress NOTIFY SettingsChanged)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword NOTIFY SettingsChanged)
    Q_PROPERTY(
        bool RememberCredentials READ RememberCredentials WRITE SetRememberCredentials NOTIFY SettingsChanged)
    Q_PROPERTY(QString Region READ Region WRITE SetRegion NOTIFY SettingsChanged)
    Q_PROPERTY(RecordEnums::PlaybackResolutions VideoPlaybackQuality READ VideoPlaybackQuality WRITE
                   SetVideoPlaybackQuality NOTIFY SettingsChanged)
    Q_PROPERTY(RecordEnums::RecordingResolutions CameraRecordingQuality READ CameraRecordingQuality WRITE
                   SetCameraRecordingQuality NOTIFY SettingsChanged)
    Q_PROPERTY(bool EnablePushNotifications READ EnablePushNotifications WRITE SetEnablePushNotifications
                   NOTIFY SettingsChanged)
    Q_PROPERTY(bool IsProtectedStoreAvailable READ IsProtectedStoreAvailable NOTIFY SettingsChanged)

public:
    using HomeRegionSource = std::function<QString()>;

    // Reads nothing. The home region source gives the device's home region code; the
    // default asks the desktop's regional settings.
    Settings(LocalSettings& dataContainer, std::shared_ptr<IProtectedStore> protectedStore,
             HomeRegionSource homeGeographicRegion = {}, QObject* parent = nullptr);
    ~Settings() override;

    // Reads the password and the cached sign-in record from the protected store, first
    // moving a plain entry that an earlier version left under either key into it. Call it
    // once at start, before either value is read. Never throws: without a keyring both
    // read as absent (or as the plain entry, which then stays where it is).
    QCoro::Task<void> LoadProtectedAsync();
    // Completes when every change of a protected value has reached the store (or failed to).
    QCoro::Task<void> FlushAsync();
    // False once the store failed, until it works again.
    bool IsProtectedStoreAvailable() const;

    // Default true; nothing written back.
    bool IsFirstAppUse() const;
    void SetIsFirstAppUse(bool value);

    // None when absent or unreadable (nothing is removed then).
    std::optional<UserLoginDetail> CachedUserLoginDetail() const;
    // None removes the record from the store.
    void SetCachedUserLoginDetail(const std::optional<UserLoginDetail>& value);

    // Empty when absent; none, empty or white space is stored as empty.
    QString EmailAddress() const;
    void SetEmailAddress(const QString& value);
    QString Password() const;
    void SetPassword(const QString& value);

    bool RememberCredentials() const;
    void SetRememberCredentials(bool value);

    // The stored code as it stands; when absent or blank, the one derived from the home
    // region ("AU", "NZ", "GB", "ZA"; other EMEA countries "GB", the rest "AU"), stored
    // without a notification. The getters that store a default never throw for it: a file
    // that cannot be written is warned of once per key, and the default is still given.
    QString Region() const;
    void SetRegion(const QString& value);

    // Absent or blank stores and gives 480 (playback) / 720 (camera); unknown texts read as
    // 720, and values outside the enumeration are stored as "720". No notification.
    PlaybackResolutions VideoPlaybackQuality() const;
    void SetVideoPlaybackQuality(PlaybackResolutions value);
    RecordingResolutions CameraRecordingQuality() const;
    void SetCameraRecordingQuality(RecordingResolutions value);

    // Default true; nothing written back.
    bool EnablePushNotifications() const;
    void SetEnablePushNotifications(bool value);

    // The recorded-television region saved for the cached user in the current region;
    // a null text when none is saved. Without a cached sign-in record the key cannot be
    // composed: InvalidOperationException. A null text removes the entry. No notification.
    QString SavedSkyvaultRegionForUserInRegion() const;
    void SetSavedSkyvaultRegionForUserInRegion(const QString& value);

    // Made and stored on first read; a stored text that is not a GUID throws FormatException.
    // When it cannot be stored, the one made is kept in memory for this run.
    QUuid DeviceAppGuid() const;

    void OnPropertyChanged(const QString& name);

    static constexpr const char* IS_FIRST_APP_USE_KEY = "IsFirstAppUse";
    static constexpr const char* LOGIN_DETAIL_KEY = "login_detail";
    static constexpr const char* EMAIL_ADDRESS_KEY = "AccountEmailAddress";
    static constexpr const char* PASSWORD_KEY = "AccountPassword";
    static constexpr const char* REMEMBER_CREDENTIALS_KEY = "RememberMe";
    static constexpr const char* REGION_KEY = "RegionCountry";
    static constexpr const char* VIDEO_PLAYBACK_QUALITY = "VideoPlaybackQuality";
    static constexpr const char* VIDEO_CAMERA_QUALITY = "VideoBackCameraQuality";
    static constexpr const char* ENABLE_PUSHNOTIFICATIONS = "EnablePushNotifications";
    static constexpr const char* SAVED_SKYVAULT_REGION_FOR_USER = "_SavedSkyvaultRegionForUser";
    static constexpr const char* DEVICE_APP_GUID = "DeviceAppGUID";

signals:
    void PropertyChanged(const QString& name);
    // Raised with every PropertyChanged, for QML bindings.
    void SettingsChanged();
    // The background writes to the protected store have all ended.
    void ProtectedWritesFinished();

private:
    struct ProtectedValue
    {
        std::optional<QString> value;
        // Counts the changes, so a load that ends after a change does not undo it.
        quint64 generation = 0;
        bool dirty = false;
    };
    struct PendingWrite
    {
        QString key;
        std::optional<QString> value;
    };

    bool ReadBoolean(const char* key, bool defaultValue) const;
    // False when the default could not be stored.
    bool StoreDerivedDefault(const char* key, const QString& value) const;
    // Absent, empty or white space gives nullopt.
    std::optional<QString> ReadText(const QString& key) const;
    std::optional<QString> ProtectedText(const char* key) const;
    void SetProtected(const char* key, std::optional<QString> value);
    std::optional<PendingWrite> TakePendingWrite();
    void ReportStoreResult(bool available);
    QCoro::Task<void> LoadProtectedValue(QString key);
    QString SkyvaultRegionKey() const;
    static QCoro::Task<void> DrainProtectedWrites(QPointer<Settings> self,
                                                  std::shared_ptr<IProtectedStore> store);

    LocalSettings& _DataContainer;
    std::shared_ptr<IProtectedStore> _ProtectedStore;
    HomeRegionSource _homeGeographicRegion;
    mutable QMutex _protectedMutex;
    std::map<QString, ProtectedValue> _protected;
    bool _writing = false;
    bool _storeAvailable = true;
    bool _unavailableReported = false;
    mutable QMutex _defaultsMutex;
    mutable QSet<QString> _unstoredDefaultsReported;
    mutable std::optional<QUuid> _unstoredDeviceAppGuid;
};
