/*
 * Checks how Settings splits its values between a plain JSON-backed container and a protected
 * store, and what each getter does when its entry is absent, blank, of the wrong kind or
 * unreadable. Every test gets a fresh folder, container and store from init, and MakeSettings
 * builds further Settings objects over the same two to play the next run of the application.
 * Protected values are served from memory: LoadProtectedAsync fills them from the store, and
 * setters queue writes that FlushAsync waits for. Tests therefore load before reading stored
 * secrets and flush before looking into the store.
 */
#include "foundation/JsonMapper.h"
#include "core/Settings.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/system/Errors.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
// Builds a complete guest sign-in. The two token texts are distinctive, so tests can search the
// settings file for them to show that they never got there.
UserLoginDetail SignIn(const QString& username)
{
    UserLoginDetail detail;
    detail.User = std::make_shared<OnlineUser>();
    detail.User->SetUsername(username);
    detail.User->SetFirstName(QStringLiteral("Guest user"));
    detail.User->SetIsGuestUser(true);
    detail.User->SetMasterAuthToken(QStringLiteral("master-token-7f3a"));
    // Larger than 32 bits can hold, so the round trip through JSON also shows that the identifier
    // is not narrowed.
    detail.User->SetMasterCustomerId(18446744073709ull);
    ::LoginToken token;
    token.access_token = QStringLiteral("bearer-token-91c2");
    token.token_type = QStringLiteral("bearer");
    token.expires_in = 1209599;
    detail.LoginToken = token;
    return detail;
}

const QRegularExpression NO_KEYRING(QStringLiteral("No keyring is available|keyring"));
} // namespace

// One object serves all tests, so its members are rebuilt by init and released by cleanup around
// each of them.
class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        // The container has to exist before MakeSettings, which hands a reference to it to the new
        // Settings.
        _container = std::make_unique<LocalSettings>(SettingsFile());
        // Shared ownership lets a second Settings of the same test find what the first one stored.
        _store = std::make_shared<InMemoryProtectedStore>();
        _homeRegion = QStringLiteral("AU");
        _homeRegionReads = 0;
        _settings = MakeSettings();
    }

    void cleanup()
    {
        // The order matters: Settings refers to the container, and the container's file lies in
        // the temporary folder, so each goes before what it depends on.
        _settings.reset();
        _container.reset();
        _dir.reset();
    }

    // Rows cover the derivation used when no region is stored. Countries such as France and
    // Germany lead to GB, but South Africa keeps its own region although it belongs to the same
    // area. The comparison ignores case, and an unknown home region falls back to AU.
    void regionFromHomeRegion_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("France") << "FR"
                                << "GB";
        QTest::newRow("Germany in lower case") << "de"
                                               << "GB";
        // US is accepted as a stored region, yet a home region of US still derives AU.
        QTest::newRow("United States") << "US"
                                       << "AU";
        QTest::newRow("South Africa, also EMEA") << "ZA"
                                                 << "ZA";
        QTest::newRow("New Zealand") << "nz"
                                     << "NZ";
        QTest::newRow("United Kingdom") << "GB"
                                        << "GB";
        QTest::newRow("Australia") << "AU"
                                   << "AU";
        QTest::newRow("unknown") << ""
                                 << "AU";
    }

    void regionFromHomeRegion()
    {
        QFETCH(QString, home);
        QFETCH(QString, expected);
        _homeRegion = home;
        QSignalSpy changes(_settings.get(), &Settings::PropertyChanged);
        // The first read derives the region and writes it to the container. It raises no change
        // signal, since a default being filled in is not a change made by the user.
        QCOMPARE(_settings->Region(), expected);
        QCOMPARE(_container->GetString(Settings::REGION_KEY), std::optional<QString>(expected));
        QCOMPARE(changes.count(), 0);
        // Once stored, the home region is not asked again.
        _homeRegion = QStringLiteral("FR");
        QCOMPARE(_settings->Region(), expected);
        // Counts both reads above: only the first one called the home region function.
        QCOMPARE(_homeRegionReads, 1);
    }

    void storedRegion()
    {
        _container->SetString(Settings::REGION_KEY, QStringLiteral("US"));
        // A stored region is returned as it is. Deriving it from a US home region would have given
        // AU instead.
        QCOMPARE(_settings->Region(), QStringLiteral("US"));
        QCOMPARE(_homeRegionReads, 0);

        // White space alone counts as no region, so the value is derived again, here from FR to
        // GB. It also shows that Settings reads the container on each call and keeps no copy of
        // its own.
        _container->SetString(Settings::REGION_KEY, QStringLiteral("  "));
        _homeRegion = QStringLiteral("FR");
        QCOMPARE(_settings->Region(), QStringLiteral("GB"));

        QSignalSpy changes(_settings.get(), &Settings::PropertyChanged);
        _settings->SetRegion(QStringLiteral("NZ"));
        // The signal's only checked argument is the property name; takeFirst also empties the spy.
        QCOMPARE(changes.takeFirst().at(0).toString(), QStringLiteral("Region"));
        QCOMPARE(_settings->Region(), QStringLiteral("NZ"));
    }

    // Reading an absent quality stores its default as the bare number of lines, "480" for playback
    // and "720" for the camera, without a signal.
    void qualityDefaults()
    {
        QSignalSpy changes(_settings.get(), &Settings::PropertyChanged);
        QCOMPARE(_settings->VideoPlaybackQuality(), PlaybackResolutions::_480p);
        QCOMPARE(_container->GetString(Settings::VIDEO_PLAYBACK_QUALITY), std::optional<QString>("480"));
        QCOMPARE(_settings->CameraRecordingQuality(), RecordingResolutions::_720p);
        QCOMPARE(_container->GetString(Settings::VIDEO_CAMERA_QUALITY), std::optional<QString>("720"));
        QCOMPARE(changes.count(), 0);
    }

    // Two different fallbacks meet here. A text that is not recognised gives 720p for both
    // qualities, while a blank one counts as absent and gives the default, which for playback is
    // 480p.
    void storedQuality_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<PlaybackResolutions>("playback");
        QTest::addColumn<RecordingResolutions>("camera");
        // 240 and 360 exist for playback only, so as a camera quality they are unrecognised texts
        // and become 720p.
        QTest::newRow("240") << "240" << PlaybackResolutions::_240p << RecordingResolutions::_720p;
        QTest::newRow("360") << "360" << PlaybackResolutions::_360p << RecordingResolutions::_720p;
        QTest::newRow("480") << "480" << PlaybackResolutions::_480p << RecordingResolutions::_480p;
        QTest::newRow("1080") << "1080" << PlaybackResolutions::_1080p << RecordingResolutions::_1080p;
        QTest::newRow("999") << "999" << PlaybackResolutions::_720p << RecordingResolutions::_720p;
        // The text is not trimmed: " 480" does not match "480" and ends at 720p.
        QTest::newRow("padded") << " 480" << PlaybackResolutions::_720p << RecordingResolutions::_720p;
        QTest::newRow("blank gives the default")
            << " " << PlaybackResolutions::_480p << RecordingResolutions::_720p;
    }

    void storedQuality()
    {
        QFETCH(QString, stored);
        QFETCH(PlaybackResolutions, playback);
        QFETCH(RecordingResolutions, camera);
        _container->SetString(Settings::VIDEO_PLAYBACK_QUALITY, stored);
        _container->SetString(Settings::VIDEO_CAMERA_QUALITY, stored);
        QCOMPARE(_settings->VideoPlaybackQuality(), playback);
        QCOMPARE(_settings->CameraRecordingQuality(), camera);
    }

    // The qualities are given as plain integers so that rows can also hold values outside the
    // enumerations. Playback runs from 0 for 240p to 4 for 1080p, the camera from 0 for 480p to 2
    // for 1080p.
    void writtenQuality_data()
    {
        QTest::addColumn<int>("playback");
        QTest::addColumn<QString>("playbackText");
        QTest::addColumn<int>("camera");
        QTest::addColumn<QString>("cameraText");
        QTest::newRow("lowest") << 0 << "240" << 0 << "480";
        QTest::newRow("360 and 720") << 1 << "360" << 1 << "720";
        QTest::newRow("highest") << 4 << "1080" << 2 << "1080";
        // A value without an enumerator is written as "720", so the container never receives a
        // text that the getter would not recognise.
        QTest::newRow("outside the enumerations") << 42 << "720" << 9 << "720";
        QTest::newRow("negative") << -1 << "720" << -1 << "720";
    }

    void writtenQuality()
    {
        QFETCH(int, playback);
        QFETCH(QString, playbackText);
        QFETCH(int, camera);
        QFETCH(QString, cameraText);
        QSignalSpy changes(_settings.get(), &Settings::PropertyChanged);
        _settings->SetVideoPlaybackQuality(static_cast<PlaybackResolutions>(playback));
        _settings->SetCameraRecordingQuality(static_cast<RecordingResolutions>(camera));
        QCOMPARE(_container->GetString(Settings::VIDEO_PLAYBACK_QUALITY),
                 std::optional<QString>(playbackText));
        QCOMPARE(_container->GetString(Settings::VIDEO_CAMERA_QUALITY), std::optional<QString>(cameraText));
        // Unlike SetRegion, the two quality setters store silently.
        QCOMPARE(changes.count(), 0);
    }

    void booleans()
    {
        // With nothing stored, notifications and first use read as true and remembering
        // credentials as false.
        QVERIFY(_settings->EnablePushNotifications());
        QVERIFY(_settings->IsFirstAppUse());
        QVERIFY(!_settings->RememberCredentials());
        // Defaults of booleans are not written back.
        QVERIFY(_container->Keys().isEmpty());

        QSignalSpy changes(_settings.get(), &Settings::PropertyChanged);
        _settings->SetEnablePushNotifications(false);
        _settings->SetIsFirstAppUse(false);
        _settings->SetRememberCredentials(true);
        // Each setter signals once, in the order of the calls, with the property's own name.
        QCOMPARE(changes.count(), 3);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("EnablePushNotifications"));
        QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("IsFirstAppUse"));
        QCOMPARE(changes.at(2).at(0).toString(), QStringLiteral("RememberCredentials"));
        QVERIFY(!_settings->EnablePushNotifications());
        QVERIFY(!_settings->IsFirstAppUse());
        QVERIFY(_settings->RememberCredentials());
    }

    // An entry of the wrong kind is an error and is not replaced by the default. The getter throws
    // and leaves the entry as it was.
    void wrongStoredKind()
    {
        // The text "true" is not converted to a boolean.
        _container->SetString(Settings::REMEMBER_CREDENTIALS_KEY, QStringLiteral("true"));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, _settings->RememberCredentials());
        _container->SetBoolean(Settings::REGION_KEY, true);
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, _settings->Region());
        // The integer 480 is refused too, although the text "480" would be a valid quality.
        _container->SetInt64(Settings::VIDEO_PLAYBACK_QUALITY, 480);
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, _settings->VideoPlaybackQuality());
        _container->SetBoolean(Settings::DEVICE_APP_GUID, false);
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, _settings->DeviceAppGuid());
        // Nothing was overwritten by the failed reads.
        QCOMPARE(_container->GetBoolean(Settings::REGION_KEY), std::optional<bool>(true));
    }

    // A null, empty or white-space value becomes an empty text. Anything else is kept exactly,
    // including the spaces around it.
    void blankTexts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QString() << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("white space") << " \t "
                                     << "";
        QTest::newRow("kept as given") << " teacher@school.example "
                                       << " teacher@school.example ";
    }

    void blankTexts()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QSignalSpy changes(_settings.get(), &Settings::PropertyChanged);
        _settings->SetEmailAddress(value);
        _settings->SetPassword(value);
        // Both setters signal even when the new value is blank.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("EmailAddress"));
        QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("Password"));
        QCOMPARE(_settings->EmailAddress(), expected);
        // A blank address is kept as an empty entry and not removed, unlike an empty password,
        // which loses its entry in the store.
        QCOMPARE(_container->GetString(Settings::EMAIL_ADDRESS_KEY), std::optional<QString>(expected));
        QCOMPARE(_settings->Password(), expected);
        // QCOMPARE treats a null and an empty QString as equal, so the promise of a non-null text
        // needs its own check.
        QVERIFY(!_settings->EmailAddress().isNull());
        QVERIFY(!_settings->Password().isNull());
    }

    void passwordGoesToTheProtectedStoreOnly()
    {
        _settings->SetPassword(QStringLiteral("s3cret-pass"));
        // The setter only queues the write. Without waiting for the flush, the store might not
        // hold the password yet.
        TestSupport::Run(_settings->FlushAsync());
        QCOMPARE(_store->Entries().value(Settings::PASSWORD_KEY), QStringLiteral("s3cret-pass"));
        QVERIFY(!_container->Contains(Settings::PASSWORD_KEY));
        QVERIFY(!SettingsFileText().contains("s3cret-pass"));

        // The next run reads it back from the store.
        auto next = MakeSettings();
        // A new Settings does not know the stored password until this load has finished.
        TestSupport::Run(next->LoadProtectedAsync());
        QCOMPARE(next->Password(), QStringLiteral("s3cret-pass"));

        // An empty password leaves nothing behind.
        next->SetPassword(QString());
        TestSupport::Run(next->FlushAsync());
        // The entry itself is removed; an empty text is not written in its place.
        QVERIFY(!_store->Entries().contains(Settings::PASSWORD_KEY));
    }

    void cachedSignInRecord()
    {
        // Before any sign-in the record is absent, which is reported without a warning.
        QCOMPARE(_settings->CachedUserLoginDetail(), std::nullopt);
        QSignalSpy changes(_settings.get(), &Settings::PropertyChanged);
        _settings->SetCachedUserLoginDetail(SignIn(QStringLiteral("guest@school.example")));
        QCOMPARE(changes.takeFirst().at(0).toString(), QStringLiteral("CachedUserLoginDetail"));
        TestSupport::Run(_settings->FlushAsync());

        // The tokens stay out of the plain container and its file.
        QVERIFY(
            _store->Entries().value(Settings::LOGIN_DETAIL_KEY).contains(QLatin1String("bearer-token-91c2")));
        QVERIFY(!_container->Contains(Settings::LOGIN_DETAIL_KEY));
        QVERIFY(!SettingsFileText().contains("bearer-token-91c2"));
        QVERIFY(!SettingsFileText().contains("master-token-7f3a"));

        // A second object over the same container and store has no memory of the first, so what it
        // returns must have come from the store.
        auto next = MakeSettings();
        TestSupport::Run(next->LoadProtectedAsync());
        const std::optional<UserLoginDetail> read = next->CachedUserLoginDetail();
        // Guards the dereferences below: the record and both of its parts have to be present.
        QVERIFY(read && read->User && read->LoginToken);
        QCOMPARE(read->User->Username(), QStringLiteral("guest@school.example"));
        QVERIFY(read->User->IsGuestUser());
        QCOMPARE(read->User->FirstName(), QStringLiteral("Guest user"));
        QCOMPARE(read->User->MasterAuthToken(), QStringLiteral("master-token-7f3a"));
        QCOMPARE(read->User->MasterCustomerId(), 18446744073709ull);
        QCOMPARE(read->LoginToken->access_token, QStringLiteral("bearer-token-91c2"));
        QCOMPARE(read->LoginToken->expires_in, 1209599);
        // Each read decodes anew: callers never share a user object.
        QVERIFY(next->CachedUserLoginDetail()->User != read->User);

        // Clearing the record takes effect in memory at once, while its entry in the store goes
        // with the flush.
        next->SetCachedUserLoginDetail(std::nullopt);
        QCOMPARE(next->CachedUserLoginDetail(), std::nullopt);
        TestSupport::Run(next->FlushAsync());
        QVERIFY(!_store->Entries().contains(Settings::LOGIN_DETAIL_KEY));
    }

    // Each row is a text that does not yield a sign-in record: cut-off JSON, a null, a user of the
    // wrong kind and a list where an object is expected.
    void unreadableSignInRecord_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << "{\"User\": ";
        QTest::newRow("JSON null") << "null";
        QTest::newRow("wrong kind") << "{\"User\": 5}";
        QTest::newRow("a list") << "[]";
    }

    void unreadableSignInRecord()
    {
        QFETCH(QString, stored);
        // The text is put straight into the store, as the setter could only write well-formed
        // records. The load then brings it into memory undecoded.
        _store->SetEntry(Settings::LOGIN_DETAIL_KEY, stored);
        TestSupport::Run(_settings->LoadProtectedAsync());
        // The text null is valid JSON for having no record, so this row must work without the
        // warning.
        const bool parses = stored == QLatin1String("null");
        // ignoreMessage also makes the test fail if the message does not appear, so this line
        // demands the warning as well as hiding it.
        if (!parses)
            QTest::ignoreMessage(QtWarningMsg,
                                 "The cached sign-in record cannot be read; it counts as absent");
        QCOMPARE(_settings->CachedUserLoginDetail(), std::nullopt);
        // Nothing is removed.
        QCOMPARE(_store->Entries().value(Settings::LOGIN_DETAIL_KEY), stored);
        // Each registration covers one message, and the next call decodes the record again and
        // warns again.
        if (!parses)
            QTest::ignoreMessage(QtWarningMsg,
                                 "The cached sign-in record cannot be read; it counts as absent");
        // The saved region belongs to a user, so an unreadable record has the same result here as
        // having no sign-in.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, _settings->SavedSkyvaultRegionForUserInRegion());
    }

    // The value is stored per user and region under a key joined from both: "alice" with region
    // "NZ" gives "alice_NZ_SavedSkyvaultRegionForUser".
    void savedRecordedTelevisionRegion()
    {
        // Without a signed-in user no key can be formed, so both the getter and the setter throw.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, _settings->SavedSkyvaultRegionForUserInRegion());
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 _settings->SetSavedSkyvaultRegionForUserInRegion(QStringLiteral("SYD")));

        _settings->SetRegion(QStringLiteral("NZ"));
        _settings->SetCachedUserLoginDetail(SignIn(QStringLiteral("alice")));
        // A null text means that nothing is saved for this user and region.
        QVERIFY(_settings->SavedSkyvaultRegionForUserInRegion().isNull());
        QSignalSpy changes(_settings.get(), &Settings::PropertyChanged);
        _settings->SetSavedSkyvaultRegionForUserInRegion(QStringLiteral("AKL"));
        // Storing this value raises no change signal.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(_container->GetString(QStringLiteral("alice_NZ_SavedSkyvaultRegionForUser")),
                 std::optional<QString>("AKL"));

        _settings->SetCachedUserLoginDetail(SignIn(QStringLiteral("bob")));
        // The same region with another user is another key, so alice's choice is not visible to
        // bob.
        QVERIFY(_settings->SavedSkyvaultRegionForUserInRegion().isNull());
        _settings->SetSavedSkyvaultRegionForUserInRegion(QStringLiteral("WLG"));

        _settings->SetCachedUserLoginDetail(SignIn(QStringLiteral("alice")));
        QCOMPARE(_settings->SavedSkyvaultRegionForUserInRegion(), QStringLiteral("AKL"));
        _settings->SetRegion(QStringLiteral("AU"));
        // The region is part of the key as well: alice has saved nothing under AU.
        QVERIFY(_settings->SavedSkyvaultRegionForUserInRegion().isNull());
        _settings->SetRegion(QStringLiteral("NZ"));
        // A null value removes the entry of the current user and region only; bob's stays, as
        // checked below.
        _settings->SetSavedSkyvaultRegionForUserInRegion(QString());
        QVERIFY(!_container->Contains(QStringLiteral("alice_NZ_SavedSkyvaultRegionForUser")));
        QCOMPARE(_container->GetString(QStringLiteral("bob_NZ_SavedSkyvaultRegionForUser")),
                 std::optional<QString>("WLG"));
    }

    // The identifier is generated on the first read, stored at once and then stays the same for
    // every later Settings over this container.
    void deviceIdentifier()
    {
        const QUuid first = _settings->DeviceAppGuid();
        QVERIFY(!first.isNull());
        QCOMPARE(_settings->DeviceAppGuid(), first);
        const std::optional<QString> stored = _container->GetString(Settings::DEVICE_APP_GUID);
        QVERIFY(stored);
        // 36 characters are 32 hexadecimal digits and four hyphens, so the text is stored without
        // the braces that QUuid adds by default.
        QCOMPARE(stored->size(), 36);
        QCOMPARE(QUuid::fromString(*stored), first);
        QCOMPARE(MakeSettings()->DeviceAppGuid(), first);

        _container->SetString(Settings::DEVICE_APP_GUID,
                              QStringLiteral("00000000-0000-0000-0000-000000000000"));
        // A null identifier is still well formed, so it is returned as stored and no new one is
        // generated.
        QCOMPARE(_settings->DeviceAppGuid(), QUuid());
        _container->SetString(Settings::DEVICE_APP_GUID, QStringLiteral("not-a-guid"));
        // Malformed text throws and stays in place. Generating a replacement would silently give
        // the device a new identity.
        QVERIFY_THROWS_EXCEPTION(FormatException, _settings->DeviceAppGuid());
        QCOMPARE(_container->GetString(Settings::DEVICE_APP_GUID), std::optional<QString>("not-a-guid"));
    }

    // A getter that stores its default still answers when the file cannot be written, and
    // warns once. Root writes through a read-only file, so a file standing where the folder
    // should be is the failure that holds for every user.
    void derivedDefaultsWhenTheFileCannotBeWritten_data()
    {
        QTest::addColumn<bool>("readOnlyFile");
        QTest::addColumn<QString>("key");
        // Two kinds of failure times four keys give eight rows, each named after both.
        for (const bool readOnly : {true, false}) {
            for (const char* key : {Settings::REGION_KEY, Settings::VIDEO_PLAYBACK_QUALITY,
                                    Settings::VIDEO_CAMERA_QUALITY, Settings::DEVICE_APP_GUID}) {
                const QString name =
                    QStringLiteral("%1, %2").arg(readOnly ? "read-only file" : "folder is a file", key);
                QTest::newRow(qPrintable(name)) << readOnly << QString::fromLatin1(key);
            }
        }
    }
    void derivedDefaultsWhenTheFileCannotBeWritten()
    {
        QFETCH(bool, readOnlyFile);
        QFETCH(QString, key);
        if (readOnlyFile) {
            // QSKIP ends only the current row; the rows with the blocked folder still run for
            // root.
            if (::geteuid() == 0)
                QSKIP("root writes through a read-only file");
            // Writing some entry first creates the file, since permissions can only be set on one
            // that exists.
            _container->SetBoolean(QStringLiteral("RememberMe"), true);
            QVERIFY(QFile::setPermissions(SettingsFile(), QFileDevice::ReadOwner));
        } else {
            // With a plain file named "blocker", the path "blocker/settings.json" needs a folder
            // that cannot be created, whatever rights the user has.
            QFile blocker(_dir->filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            // The old Settings refers to the container replaced next, so it has to go first.
            _settings.reset();
            _container =
                std::make_unique<LocalSettings>(_dir->filePath(QStringLiteral("blocker/settings.json")));
            _settings = MakeSettings();
        }
        // Turns the four getters, which return different types, into one text so that the checks
        // below can be shared.
        const auto read = [this, &key]() -> QString {
            if (key == QLatin1String(Settings::REGION_KEY))
                return _settings->Region();
            if (key == QLatin1String(Settings::VIDEO_PLAYBACK_QUALITY))
                return QString::number(int(_settings->VideoPlaybackQuality()));
            if (key == QLatin1String(Settings::VIDEO_CAMERA_QUALITY))
                return QString::number(int(_settings->CameraRecordingQuality()));
            return _settings->DeviceAppGuid().toString();
        };
        const QRegularExpression warning(QStringLiteral("default of \"%1\" could not be stored").arg(key));
        QTest::ignoreMessage(QtWarningMsg, warning);
        // Together with the line above this means exactly one warning: the first is taken by
        // ignoreMessage, and another that matches would fail the test.
        QTest::failOnWarning(warning);

        const QString first = read();
        // Nothing was stored, so the second answer has to come from memory. This matters most for
        // the identifier, which would otherwise be a new one on every read.
        QCOMPARE(read(), first);
        // AU follows from the home region that init sets.
        if (key == QLatin1String(Settings::REGION_KEY))
            QCOMPARE(first, QStringLiteral("AU"));
        else if (key == QLatin1String(Settings::VIDEO_PLAYBACK_QUALITY))
            QCOMPARE(first, QString::number(int(PlaybackResolutions::_480p)));
        else if (key == QLatin1String(Settings::VIDEO_CAMERA_QUALITY))
            QCOMPARE(first, QString::number(int(RecordingResolutions::_720p)));
        else
            QVERIFY(!QUuid::fromString(first).isNull());
        // After the failed write the container does not hold the entry in memory either, so it
        // does not claim a value that is missing on disk.
        QVERIFY(!_container->Contains(key));
        QVERIFY(!SettingsFileText().contains(key.toUtf8()));
    }

    // An earlier version kept both values as plain entries: they move into the store once.
    void plainEntriesMoveIntoTheStore()
    {
        // Serialised with the program's own mapper, so the plain entry is a record that the getter
        // can decode after the move.
        const QString record = QString::fromUtf8(JsonMapper::Serialize(SignIn(QStringLiteral("carol"))));
        _container->SetString(Settings::PASSWORD_KEY, QStringLiteral("old-plain-pass"));
        _container->SetString(Settings::LOGIN_DETAIL_KEY, record);
        // The move is part of the load: each value goes into the store and then disappears from
        // the container and its file.
        TestSupport::Run(_settings->LoadProtectedAsync());

        QVERIFY(!_container->Contains(Settings::PASSWORD_KEY));
        QVERIFY(!_container->Contains(Settings::LOGIN_DETAIL_KEY));
        QVERIFY(!SettingsFileText().contains("old-plain-pass"));
        QCOMPARE(_store->Entries().value(Settings::PASSWORD_KEY), QStringLiteral("old-plain-pass"));
        // The record is moved as text, character for character, without being decoded and written
        // anew.
        QCOMPARE(_store->Entries().value(Settings::LOGIN_DETAIL_KEY), record);
        QCOMPARE(_settings->Password(), QStringLiteral("old-plain-pass"));
        QCOMPARE(_settings->CachedUserLoginDetail()->User->Username(), QStringLiteral("carol"));
    }

    // With the store unavailable, loading and writing only warn. Neither throws, and the values
    // live in memory until the end of the session.
    void withoutAKeyring()
    {
        _store->SetAvailable(false);
        // The load tries both keys and warns for each one, and it also reports the missing
        // keyring. All three messages have to appear for the test to pass.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not read \"AccountPassword\""));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No keyring is available"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not read \"login_detail\""));
        TestSupport::Run(_settings->LoadProtectedAsync());
        // The failed load is what tells Settings that the store cannot be used.
        QVERIFY(!_settings->IsProtectedStoreAvailable());

        // The session keeps working with the values in memory.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not keep \"AccountPassword\""));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not keep \"login_detail\""));
        _settings->SetPassword(QStringLiteral("session-pass"));
        _settings->SetCachedUserLoginDetail(SignIn(QStringLiteral("dave")));
        // The flush completes although both writes fail; a caller that waits for it at shutdown is
        // not held up.
        TestSupport::Run(_settings->FlushAsync());
        QCOMPARE(_settings->Password(), QStringLiteral("session-pass"));
        QCOMPARE(_settings->CachedUserLoginDetail()->User->Username(), QStringLiteral("dave"));
        // A failed write must not fall back to the plain container, or the secrets would end up
        // readable in the settings file.
        QVERIFY(!_container->Contains(Settings::PASSWORD_KEY));
        QVERIFY(!_container->Contains(Settings::LOGIN_DETAIL_KEY));
        QVERIFY(!SettingsFileText().contains("session-pass"));
        QVERIFY(!SettingsFileText().contains("bearer-token-91c2"));

        // Nothing secret survives the run.
        _store->SetAvailable(true);
        // The store works again, but the values that failed earlier were not kept for it, so a new
        // run starts without a password or a sign-in.
        auto next = MakeSettings();
        TestSupport::Run(next->LoadProtectedAsync());
        QCOMPARE(next->Password(), QStringLiteral(""));
        QCOMPARE(next->CachedUserLoginDetail(), std::nullopt);
        QVERIFY(next->IsProtectedStoreAvailable());
    }

    // Without a keyring a plain entry of an earlier version is used, and left in place
    // until a store can take it.
    void plainEntryWithoutAKeyring()
    {
        _container->SetString(Settings::PASSWORD_KEY, QStringLiteral("old-plain-pass"));
        _store->SetAvailable(false);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not read \"AccountPassword\""));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No keyring is available"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not read \"login_detail\""));
        TestSupport::Run(_settings->LoadProtectedAsync());
        // The plain value is taken into memory even though it could not be moved.
        QCOMPARE(_settings->Password(), QStringLiteral("old-plain-pass"));
        // Removing the entry now would lose the password, as no store holds it yet.
        QVERIFY(_container->Contains(Settings::PASSWORD_KEY));

        // A new value supersedes it: the old one must not come back.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not keep \"AccountPassword\""));
        _settings->SetPassword(QStringLiteral("new-pass"));
        TestSupport::Run(_settings->FlushAsync());
        // The plain entry goes even though the store could not take the new password. If it
        // stayed, a later load would move the old password into the store.
        QVERIFY(!_container->Contains(Settings::PASSWORD_KEY));
        QVERIFY(!SettingsFileText().contains("old-plain-pass"));
    }

    // A change made while the start-up load still waits for the store is not undone by it.
    void changeDuringLoadWins()
    {
        _store->SetEntry(Settings::PASSWORD_KEY, QStringLiteral("stored-pass"));
        // The delay keeps the load waiting long enough for the setter below to run in the middle
        // of it.
        _store->SetLatency(20ms);
        // Deliberately not waited for yet: the password has to change while the load is still
        // under way.
        auto load = _settings->LoadProtectedAsync();
        _settings->SetPassword(QStringLiteral("typed-pass"));
        TestSupport::Run(std::move(load));
        TestSupport::Run(_settings->FlushAsync());
        QCOMPARE(_settings->Password(), QStringLiteral("typed-pass"));
        // The store must agree with memory, or the next run would bring back the old password.
        QCOMPARE(_store->Entries().value(Settings::PASSWORD_KEY), QStringLiteral("typed-pass"));
    }

    // Writes queue behind a slow store; the last value of each key is the one kept.
    void writesKeepTheLastValue()
    {
        _store->SetLatency(10ms);
        _settings->SetPassword(QStringLiteral("one"));
        _settings->SetPassword(QStringLiteral("two"));
        _settings->SetPassword(QStringLiteral("three"));
        // The getter answers from memory and does not wait for the queued writes.
        QCOMPARE(_settings->Password(), QStringLiteral("three"));
        TestSupport::Run(_settings->FlushAsync());
        QCOMPARE(_store->Entries().value(Settings::PASSWORD_KEY), QStringLiteral("three"));
        // The first write may already be under way when the other two calls come, and those merge
        // into one. At most "one" and "three" are written, and "two" is skipped.
        QVERIFY(_store->WriteCount() <= 2);
    }

private:
    // The "config" folder is not created by the tests, so writing the first entry also shows that
    // LocalSettings makes missing folders.
    QString SettingsFile() const { return _dir->filePath(QStringLiteral("config/settings.json")); }
    // A file that cannot be opened, such as one not written yet, reads as empty, so the checks for
    // missing text hold for it too.
    QByteArray SettingsFileText() const
    {
        QFile file(SettingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Builds a Settings over the current container and store. The home region function reads the
    // member when it is called, so a test can change _homeRegion after construction, and it counts
    // its calls to show when a region was derived.
    std::unique_ptr<Settings> MakeSettings()
    {
        return std::make_unique<Settings>(*_container, _store, [this] {
            ++_homeRegionReads;
            return _homeRegion;
        });
    }

    // Members are destroyed in reverse order of declaration, so Settings goes before the container
    // and the folder goes last, as in cleanup. Keep this order when adding members.
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<LocalSettings> _container;
    std::shared_ptr<InMemoryProtectedStore> _store;
    std::unique_ptr<Settings> _settings;
    QString _homeRegion;
    // Reset by init; a value of 0 after a read shows that the region came from the container.
    int _homeRegionReads = 0;
};

// Runs the tests with a QCoreApplication and its event loop but no GUI, so no display is needed.
QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
