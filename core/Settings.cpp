/*
 * Keeps the application's settings in two places. Plain values are read from and written to the
 * local container directly, and some getters that find nothing derive a default and try to store
 * it. The password and the sign-in record are answered from memory: LoadProtectedAsync fills them
 * from the keyring, and until then they read as absent unless set. Setting one changes memory at
 * once and leaves the keyring to a single background writer, which FlushAsync waits for. One mutex
 * guards that memory and the writer's flags; another guards the defaults that could not be stored.
 */
#include "core/Settings.h"

#include "core/Config.h"
#include "foundation/JsonMapper.h"
#include "core/UtilityFuncs.h"
#include "platform/storage/ProtectedStoreException.h"
#include "platform/system/Errors.h"
#include "platform/system/GlobalizationPreferences.h"
#include "platform/system/Tasks.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <qcoro/qcorosignal.h>

namespace {
// The map of protected values is filled from this list alone and looked up with at(), so a further
// protected key must be added here or its first use throws.
const char* const PROTECTED_KEYS[] = {Settings::PASSWORD_KEY, Settings::LOGIN_DETAIL_KEY};

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// QUuid reads malformed text as the null GUID; the all-zero GUID written out is valid.
std::optional<QUuid> ParseGuid(const QString& text)
{
    const QUuid id = QUuid::fromString(text.trimmed());
    if (!id.isNull())
        return id;
    static const QRegularExpression zero(QStringLiteral("^\\{?0{8}-0{4}-0{4}-0{4}-0{12}\\}?$"));
    if (zero.match(text.trimmed()).hasMatch())
        return id;
    return std::nullopt;
}
} // namespace

Settings::Settings(LocalSettings& dataContainer, std::shared_ptr<IProtectedStore> protectedStore,
                   HomeRegionSource homeGeographicRegion, QObject* parent)
    : QObject(parent), _DataContainer(dataContainer), _ProtectedStore(std::move(protectedStore)),
      _homeGeographicRegion(homeGeographicRegion
                                ? std::move(homeGeographicRegion)
                                : HomeRegionSource(&GlobalizationPreferences::HomeGeographicRegion))
{
    // The parameter has been moved from by now, so the member is the one to test.
    if (!_ProtectedStore)
        throw ArgumentNullException(QStringLiteral("protectedStore"));
    for (const char* key : PROTECTED_KEYS)
        _protected.emplace(QString::fromLatin1(key), ProtectedValue{});
}

Settings::~Settings() = default;

void Settings::OnPropertyChanged(const QString& name)
{
    emit PropertyChanged(name);
    emit SettingsChanged();
}

bool Settings::ReadBoolean(const char* key, bool defaultValue) const
{
    return _DataContainer.GetBoolean(QString::fromLatin1(key)).value_or(defaultValue);
}

// Getters call this, so a failed write must not fail the read: it is caught, warned about once per
// key for this object, and answered with false. No PropertyChanged is raised here, so reading a
// setting does not look like a change to listeners.
bool Settings::StoreDerivedDefault(const char* key, const QString& value) const
{
    const QString name = QString::fromLatin1(key);
    try {
        _DataContainer.SetString(name, value);
        return true;
    } catch (const Exception& error) {
        QMutexLocker lock(&_defaultsMutex);
        if (!_unstoredDefaultsReported.contains(name)) {
            _unstoredDefaultsReported.insert(name);
            qWarning("The default of \"%s\" could not be stored (%s); it is used without being kept", key,
                     qPrintable(error.Message()));
        }
        return false;
    }
}

// A blank entry counts as missing, so spaces stored as the region make Region derive it anew. A
// text with content comes back untrimmed.
std::optional<QString> Settings::ReadText(const QString& key) const
{
    const std::optional<QString> stored = _DataContainer.GetString(key);
    if (!stored || IsBlank(*stored))
        return std::nullopt;
    return stored;
}

bool Settings::IsFirstAppUse() const
{
    return ReadBoolean(IS_FIRST_APP_USE_KEY, true);
}

void Settings::SetIsFirstAppUse(bool value)
{
    _DataContainer.SetBoolean(QString::fromLatin1(IS_FIRST_APP_USE_KEY), value);
    OnPropertyChanged(QStringLiteral("IsFirstAppUse"));
}

// The text in memory is parsed anew on each call. An absent result can mean that nobody is signed
// in, that the keyring has not been loaded yet, or that the text does not parse.
std::optional<UserLoginDetail> Settings::CachedUserLoginDetail() const
{
    const std::optional<QString> text = ProtectedText(LOGIN_DETAIL_KEY);
    if (!text)
        return std::nullopt;
    try {
        return JsonMapper::Deserialize<std::optional<UserLoginDetail>>(text->toUtf8());
    } catch (...) {
        // The text holds tokens: it is neither logged nor removed.
        qWarning("The cached sign-in record cannot be read; it counts as absent");
        return std::nullopt;
    }
}

void Settings::SetCachedUserLoginDetail(const std::optional<UserLoginDetail>& value)
{
    SetProtected(LOGIN_DETAIL_KEY,
                 value ? std::optional<QString>(QString::fromUtf8(JsonMapper::Serialize(*value)))
                       : std::nullopt);
    OnPropertyChanged(QStringLiteral("CachedUserLoginDetail"));
}

QString Settings::EmailAddress() const
{
    return ReadText(QString::fromLatin1(EMAIL_ADDRESS_KEY)).value_or(QStringLiteral(""));
}

void Settings::SetEmailAddress(const QString& value)
{
    _DataContainer.SetString(QString::fromLatin1(EMAIL_ADDRESS_KEY),
                             IsBlank(value) ? QStringLiteral("") : value);
    OnPropertyChanged(QStringLiteral("EmailAddress"));
}

QString Settings::Password() const
{
    const std::optional<QString> text = ProtectedText(PASSWORD_KEY);
    return text && !IsBlank(*text) ? *text : QStringLiteral("");
}

void Settings::SetPassword(const QString& value)
{
    // An empty password is kept as no entry at all: nothing to protect.
    SetProtected(PASSWORD_KEY, IsBlank(value) ? std::nullopt : std::optional<QString>(value));
    OnPropertyChanged(QStringLiteral("Password"));
}

bool Settings::RememberCredentials() const
{
    return ReadBoolean(REMEMBER_CREDENTIALS_KEY, false);
}

void Settings::SetRememberCredentials(bool value)
{
    _DataContainer.SetBoolean(QString::fromLatin1(REMEMBER_CREDENTIALS_KEY), value);
    OnPropertyChanged(QStringLiteral("RememberCredentials"));
}

// A stored region wins. Otherwise the home region is compared with the known codes, and a match
// returns the code as the list spells it; failing that, a home region in the EMEA list gives the
// UK region and any other the AU one. The result is stored, so once that write succeeds a later
// change of the system's home region has no effect.
QString Settings::Region() const
{
    if (const std::optional<QString> stored = ReadText(QString::fromLatin1(REGION_KEY)))
        return *stored;
    const QString home = _homeGeographicRegion().toLower();
    QString region;
    for (const QString& code : Config::RegionCodes()) {
        if (home.compare(code, Qt::CaseInsensitive) == 0) {
            region = code;
            break;
        }
    }
    if (region.isEmpty())
        region = Config::EMEA_COUNTRY_CODES().contains(home) ? QString(Config::REGION_ABBR_UK)
                                                             : QString(Config::REGION_ABBR_AU);
    StoreDerivedDefault(REGION_KEY, region);
    return region;
}

void Settings::SetRegion(const QString& value)
{
    _DataContainer.SetString(QString::fromLatin1(REGION_KEY), value);
    OnPropertyChanged(QStringLiteral("Region"));
}

// On a miss "480" is stored and _480p returned; the two are a pair and must be changed together,
// since the next call converts the stored text.
PlaybackResolutions Settings::VideoPlaybackQuality() const
{
    const std::optional<QString> stored = ReadText(QString::fromLatin1(VIDEO_PLAYBACK_QUALITY));
    if (!stored) {
        StoreDerivedDefault(VIDEO_PLAYBACK_QUALITY, QStringLiteral("480"));
        return PlaybackResolutions::_480p;
    }
    return UtilityFuncs::StringToPlaybackResolution(*stored);
}

void Settings::SetVideoPlaybackQuality(PlaybackResolutions value)
{
    _DataContainer.SetString(QString::fromLatin1(VIDEO_PLAYBACK_QUALITY),
                             UtilityFuncs::PlaybackResolutionToString(value));
}

RecordingResolutions Settings::CameraRecordingQuality() const
{
    const std::optional<QString> stored = ReadText(QString::fromLatin1(VIDEO_CAMERA_QUALITY));
    if (!stored) {
        StoreDerivedDefault(VIDEO_CAMERA_QUALITY, QStringLiteral("720"));
        return RecordingResolutions::_720p;
    }
    return UtilityFuncs::StringToRecordingResolution(*stored);
}

void Settings::SetCameraRecordingQuality(RecordingResolutions value)
{
    _DataContainer.SetString(QString::fromLatin1(VIDEO_CAMERA_QUALITY),
                             UtilityFuncs::RecordingResolutionToString(value));
}

bool Settings::EnablePushNotifications() const
{
    return ReadBoolean(ENABLE_PUSHNOTIFICATIONS, true);
}

void Settings::SetEnablePushNotifications(bool value)
{
    _DataContainer.SetBoolean(QString::fromLatin1(ENABLE_PUSHNOTIFICATIONS), value);
    OnPropertyChanged(QStringLiteral("EnablePushNotifications"));
}

// User "ann" in region "uk" gets the key "ann_uk" plus the fixed suffix, so each user has a
// separate entry for each region. The sign-in record comes from memory, so this also throws before
// that record has been loaded or set. Changing the form of the key would orphan entries already
// stored.
QString Settings::SkyvaultRegionKey() const
{
    const std::optional<UserLoginDetail> detail = CachedUserLoginDetail();
    if (!detail || !detail->User) {
        throw InvalidOperationException(QStringLiteral(
            "The saved recorded-television region needs a signed-in user, and there is none."));
    }
    return detail->User->Username() + QLatin1Char('_') + Region() +
           QLatin1String(SAVED_SKYVAULT_REGION_FOR_USER);
}

QString Settings::SavedSkyvaultRegionForUserInRegion() const
{
    return _DataContainer.GetString(SkyvaultRegionKey()).value_or(QString());
}

// A null text removes the entry, while an empty one is stored and read back as empty.
void Settings::SetSavedSkyvaultRegionForUserInRegion(const QString& value)
{
    const QString key = SkyvaultRegionKey();
    if (value.isNull())
        _DataContainer.Remove(key);
    else
        _DataContainer.SetString(key, value);
}

// A stored text that is no GUID throws and is not replaced, so the device does not silently get a
// new identity. A new identifier that cannot be stored is held in the object, and later calls
// return that same one.
QUuid Settings::DeviceAppGuid() const
{
    const QString key = QString::fromLatin1(DEVICE_APP_GUID);
    if (const std::optional<QString> stored = _DataContainer.GetString(key)) {
        const std::optional<QUuid> id = ParseGuid(*stored);
        if (!id)
            throw FormatException(
                QStringLiteral("The stored device identifier \"%1\" is not a GUID.").arg(*stored));
        return *id;
    }
    QMutexLocker lock(&_defaultsMutex);
    if (_unstoredDeviceAppGuid)
        return *_unstoredDeviceAppGuid;
    // StoreDerivedDefault takes this same mutex when the write fails, so holding it here could
    // deadlock.
    lock.unlock();
    const QUuid id = QUuid::createUuid();
    if (!StoreDerivedDefault(DEVICE_APP_GUID, id.toString(QUuid::WithoutBraces))) {
        // Another thread may have failed in the same way while the lock was open; the first
        // identifier kept wins, so both callers get the same one.
        lock.relock();
        if (!_unstoredDeviceAppGuid)
            _unstoredDeviceAppGuid = id;
        return *_unstoredDeviceAppGuid;
    }
    return id;
}

// --- The protected values -------------------------------------------------------------

bool Settings::IsProtectedStoreAvailable() const
{
    QMutexLocker lock(&_protectedMutex);
    return _storeAvailable;
}

std::optional<QString> Settings::ProtectedText(const char* key) const
{
    QMutexLocker lock(&_protectedMutex);
    return _protected.at(QString::fromLatin1(key)).value;
}

// Getters see the new value as soon as the lock is released; the keyring follows later. The
// generation tells a load under way that its result is out of date. Only a caller that finds
// _writing false starts a writer, so an older write cannot overtake a newer one.
void Settings::SetProtected(const char* key, std::optional<QString> value)
{
    const QString name = QString::fromLatin1(key);
    bool startWriter = false;
    {
        QMutexLocker lock(&_protectedMutex);
        ProtectedValue& entry = _protected.at(name);
        entry.value = std::move(value);
        entry.dirty = true;
        ++entry.generation;
        startWriter = !_writing;
        _writing = true;
    }
    // A plain entry of an earlier version is superseded: it must not come back at the next start.
    if (_DataContainer.Contains(name))
        _DataContainer.Remove(name);
    if (startWriter)
        Tasks::RunDetached(DrainProtectedWrites(QPointer<Settings>(this), _ProtectedStore),
                           QStringLiteral("Settings: protected store"));
}

// The value is copied and its dirty flag cleared under one lock, so a set during the write marks
// the key again: with "a" being written, setting "b" and then "c" leads to one more write, of "c".
// Clearing _writing under the lock that found nothing dirty leaves no gap in which a new value
// could go without a writer.
std::optional<Settings::PendingWrite> Settings::TakePendingWrite()
{
    QMutexLocker lock(&_protectedMutex);
    for (auto& [key, entry] : _protected) {
        if (entry.dirty) {
            entry.dirty = false;
            return PendingWrite{key, entry.value};
        }
    }
    _writing = false;
    return std::nullopt;
}

// The signal goes out after the lock is released, because a listener may call
// IsProtectedStoreAvailable, which takes the same mutex.
void Settings::ReportStoreResult(bool available)
{
    bool changed = false;
    bool reportNow = false;
    {
        QMutexLocker lock(&_protectedMutex);
        changed = _storeAvailable != available;
        _storeAvailable = available;
        reportNow = !available && !_unavailableReported;
        if (reportNow)
            _unavailableReported = true;
    }
    if (reportNow) {
        qWarning("No keyring is available: the password and the sign-in are kept for this session only");
    }
    if (changed)
        emit SettingsChanged();
}

// Writes the latest value of each changed key, one at a time, until nothing is left. The
// store is held by the task itself, so a write under way survives the settings object.
QCoro::Task<void> Settings::DrainProtectedWrites(QPointer<Settings> self,
                                                 std::shared_ptr<IProtectedStore> store)
{
    while (self) {
        const std::optional<PendingWrite> write = self->TakePendingWrite();
        if (!write) {
            emit self->ProtectedWritesFinished();
            co_return;
        }
        bool available = true;
        try {
            if (write->value)
                co_await store->Write(write->key, *write->value);
            else
                co_await store->Remove(write->key);
        } catch (const ProtectedStoreException& error) {
            // The dirty flag is already cleared, so a failed write is not tried again until the
            // key is next set; the value stays readable in memory.
            available = false;
            qWarning("Could not keep \"%s\" in the keyring: %s", qPrintable(write->key),
                     qPrintable(error.Message()));
        }
        if (self)
            self->ReportStoreResult(available);
    }
}

// Waits until the writer has nothing left, which does not tell whether the keyring accepted the
// values. The flag is tested again after each signal, because a value set meanwhile may have
// started another writer.
QCoro::Task<void> Settings::FlushAsync()
{
    QPointer<Settings> self(this);
    while (self) {
        {
            QMutexLocker lock(&_protectedMutex);
            if (!_writing)
                co_return;
        }
        co_await qCoro(this, &Settings::ProtectedWritesFinished);
    }
}

QCoro::Task<void> Settings::LoadProtectedAsync()
{
    for (const char* key : PROTECTED_KEYS)
        co_await LoadProtectedValue(QString::fromLatin1(key));
}

// A text still among the plain settings is moved into the keyring and takes precedence; without
// one the keyring is read. If the keyring fails, the plain text still becomes the value in memory.
QCoro::Task<void> Settings::LoadProtectedValue(QString key)
{
    QPointer<Settings> self(this);
    const std::shared_ptr<IProtectedStore> store = _ProtectedStore;
    quint64 generation = 0;
    {
        QMutexLocker lock(&_protectedMutex);
        generation = _protected.at(key).generation;
    }

    std::optional<QString> legacy;
    if (const auto kind = _DataContainer.KindOf(key)) {
        if (*kind == LocalSettings::ValueKind::String) {
            legacy = _DataContainer.GetString(key);
        } else {
            qWarning("The plain setting \"%s\" holds a %s value, not a text; it is left as it is",
                     qPrintable(key), qPrintable(LocalSettings::KindName(*kind)));
        }
    }

    std::optional<QString> value;
    bool available = true;
    try {
        if (legacy) {
            // Written first and removed after: if the write throws, the plain entry is still there
            // for the next load.
            co_await store->Write(key, *legacy);
            if (!self)
                co_return;
            _DataContainer.Remove(key);
            value = legacy;
        } else {
            value = co_await store->Read(key);
        }
    } catch (const ProtectedStoreException& error) {
        available = false;
        // The plain entry stays where it was: removing it would lose it.
        value = legacy;
        qWarning("Could not read \"%s\" from the keyring: %s", qPrintable(key), qPrintable(error.Message()));
    } catch (const Exception& error) {
        qWarning("Could not move \"%s\" into the keyring: %s", qPrintable(key), qPrintable(error.Message()));
        value = legacy;
    }
    if (!self)
        co_return;
    ReportStoreResult(available);
    QMutexLocker lock(&_protectedMutex);
    ProtectedValue& entry = _protected.at(key);
    // A value set while the keyring was being asked must win. If the load began at generation 0
    // and SetPassword raised it to 1, the loaded text is dropped and the new password stays.
    if (entry.generation == generation)
        entry.value = value;
}
