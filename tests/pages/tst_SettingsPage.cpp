// The settings page through its object: the lists and what they store, the region change and
// the services it releases, the push switch against the local service, the remembered
// sign-in, the installation's values, and the endpoint configuration with its address checks,
// applied against a second local service.
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Config.h"
#include "fakeservice/endpoints/FakeEndpoints.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/notifications/FakeNotificationEndpoints.h"
#include "pages/LoginPage.h"
#include "pages/SettingsConfigDialog.h"
#include "pages/SettingsPage.h"
#include "platform/push/PushNotificationChannelManager.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/SystemNavigationManager.h"
#include "services/AppServices.h"
#include "services/LocalCacheService.h"
#include "services/UserServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {

// Each path counts only together with its method in PushRequests(): POST on this one, DELETE on
// the shorter one below. The paths are compared whole, since the shorter one is also the beginning
// of this one.
const QByteArray SUBSCRIBE_ROUTE = "/v1/app/notifications/windows";
const QByteArray UNSUBSCRIBE_ROUTE = "/v1/app/notifications";

// The local service, settings over its container whose home region is `home`, a context over
// them, and a root frame showing the sign-in page, then the settings page.
struct Bed
{
    // The order of these members matters, as they are built from top to bottom: the settings need
    // the service's container, and the context needs the settings and the address of the services.
    // Destruction runs the other way, so the container outlasts what was built on it.
    ServiceTestBed service;
    Settings settings;
    AppServices services;
    AppContext context{settings, &services};
    FakeWindowHost window;
    Frame* frame = new Frame;
    DialogRecorder dialogs;

    // The lambda keeps its own copy of `home`, so the settings can ask for the home region after
    // the constructor's argument is gone.
    explicit Bed(const QString& home = QStringLiteral("AU"))
        : settings(service.Container(), std::make_shared<InMemoryProtectedStore>(), [home] { return home; })
    {
        // The pages are registered before the first navigation because the frame is asked for a
        // page by name only. Starting on the sign-in page also gives the settings page something
        // to step back to.
        WindowHost::SetCurrent(&window);
        window.SetContent(frame);
        PageTestBed::RegisterPages(context);
        frame->Navigate(QString::fromLatin1(App::LOGIN_PAGE));
    }
    ~Bed()
    {
        // The current window host, the push channel and the CONFIG_CHANGED flag are reached
        // through static functions, so they would outlive this bed and reach the next test. The
        // body runs before the members are destroyed, so the context can still release its
        // instances here.
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        context.ReleaseServiceInstances();
        App::SetPushNotificationsChannel(nullptr);
        Config::SetCONFIG_CHANGED(false);
    }
    // Shows a new settings page with its lists loaded, as its QML does.
    SettingsPage* Open()
    {
        // Each call navigates again and returns a new page, which is how tests check that a value
        // was stored and not just held by the old page. The three Loaded handlers are called by
        // hand and the lists are ready only after them.
        frame->Navigate(QStringLiteral("SettingsPage"));
        SettingsPage* page = Page();
        page->comboboxRegions_Loaded();
        page->comboboxPlaybackVideoQuality_Loaded();
        page->comboboxRecordingVideoQuality_Loaded();
        return page;
    }
    // The cast gives null while the frame shows another page, such as the sign-in page, so callers
    // need the settings page to be in front.
    SettingsPage* Page() const { return qobject_cast<SettingsPage*>(frame->Content()); }
    void SignIn()
    {
        // Signing in here means storing a login record, without going through the sign-in page.
        // User and token name the same teacher, so requests made with the token are answered for
        // the user the settings hold. Tests that need a signed-in page call this before Open().
        UserLoginDetail record;
        auto user = std::make_shared<OnlineUser>();
        user->SetUsername(ServiceTestBed::TEACHER);
        user->SetDisplayName(QStringLiteral("Ms Harbour"));
        record.User = user;
        LoginToken token;
        token.access_token = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        token.token_type = QStringLiteral("bearer");
        record.LoginToken = token;
        settings.SetCachedUserLoginDetail(record);
    }
    void OpenChannel()
    {
        // Waits for the channel to open against the service's push relay and then hands it to App,
        // where the push code finds it. The destructor of the bed takes it away again.
        App::SetPushNotificationsChannel(TestSupport::Run(
            PushNotificationChannelManager::OpenChannelAsync(QUrl(service.Service().PushRelayUrl()))));
    }
    // "POST" and "DELETE" of the push subscription, in the order the service received them.
    QByteArrayList PushRequests()
    {
        // Other requests in the notifications log are skipped, also a known path with the wrong
        // method. A DELETE on the subscribe path, for example, would add nothing to the list.
        QByteArrayList requests;
        for (const FakeRequest& request : service.Log().Entries(FakeFamily::Notifications)) {
            if (request.Path() == QString::fromLatin1(SUBSCRIBE_ROUTE) && request.method == "POST")
                requests.append("POST");
            else if (request.Path() == QString::fromLatin1(UNSUBSCRIBE_ROUTE) && request.method == "DELETE")
                requests.append("DELETE");
        }
        return requests;
    }
    // Taps the version panel five times: the configuration dialog opens and is filled.
    SettingsConfigDialog* OpenConfig()
    {
        // Needs the settings page in front and its tap count at 0. The result is null if five taps
        // did not open the dialog, so tests that go on to use it check it first or rely on it
        // being open.
        SettingsPage* page = Page();
        for (int tap = 0; tap < SettingsPage::TAPS_TO_OPEN_CONFIG; ++tap)
            page->stackpanelVersion_Tapped();
        return page->ConfigDialog()->IsOpen() ? page->ConfigDialog() : nullptr;
    }
};

QString Box(SettingsPage* page, const QString& name)
{
    // The box is read through the meta-object by its property name. A name the page does not have
    // gives an invalid variant and so an empty string, which looks the same as a cleared box.
    return page->property(name.toLatin1().constData()).toString();
}

void SetBox(SettingsPage* page, const QString& name, const QString& value)
{
    // setProperty() answers false for a name that is not a declared property, so a misspelt box
    // name is reported here. QVERIFY leaves only this helper, and the calling test goes on with
    // its next line.
    QVERIFY(page->setProperty(name.toLatin1().constData(), value));
}

// Every entry of the configuration, as the boxes show them.
QStringList ConfigEntries()
{
    // The order must stay that of SettingsPage::ConfigBoxNames(), because tests compare the two
    // lists as wholes and use one index for both. Five regional maps give 20 entries and five
    // single addresses make 25. The upload address for ZA, for example, comes after 4 + 4 + 2 + 3
    // others and has index 13.
    QStringList entries;
    const auto regional = [&](const Config::RegionMapPtr& map) {
        for (const char* region : {"AU", "GB", "NZ", "ZA"})
            entries.append(map->value(QString::fromLatin1(region)));
    };
    // Regions go in the order AU, GB, NZ, ZA within each map. The map key is "GB" where the box
    // names say "UK".
    regional(Config::OnlineUrls());
    regional(Config::OnlineApiUrls());
    entries.append(Config::WebPlayerApiUrl());
    entries.append(Config::SubtitlesApiUrl());
    regional(Config::UploadApiUrls());
    regional(Config::InternalApiUrls());
    regional(Config::AnalyticAccount());
    entries.append(Config::NotificationUrl());
    entries.append(Config::LocalCacheApiUrl());
    entries.append(Config::MasterApiUrl());
    return entries;
}

QStringList Boxes(SettingsPage* page)
{
    // Read in the table's order, so that position n here and position n of ConfigEntries() belong
    // to the same entry.
    QStringList values;
    for (const QString& name : SettingsPage::ConfigBoxNames())
        values.append(Box(page, name));
    return values;
}

} // namespace

// Qt Test runs each private slot as a test, and runs a slot with a matching _data slot once for
// each row. Tests build their own Bed, so no settings, page or service is handed from one to the
// next.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void listsSelectTheStoredValue_data()
    {
        // A null `stored` means the key is absent. `index` is the list position expected on the
        // page, with -1 for no selection, and `after` is what the container must hold once the
        // page has been opened.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("after");
        const QString region = QString::fromLatin1(Settings::REGION_KEY);
        const QString playback = QString::fromLatin1(Settings::VIDEO_PLAYBACK_QUALITY);
        const QString recording = QString::fromLatin1(Settings::VIDEO_CAMERA_QUALITY);
        // The home region is France: an EMEA country, so "GB" is derived.
        QTest::newRow("no region") << region << QString() << 2 << QStringLiteral("GB");
        QTest::newRow("region NZ") << region << QStringLiteral("NZ") << 1 << QStringLiteral("NZ");
        // A stored region without an item leaves the list unselected and is not replaced: "US" is
        // still in the container afterwards.
        QTest::newRow("region no item has") << region << QStringLiteral("US") << -1 << QStringLiteral("US");
        // With nothing stored, the default is written to the container as well as shown. 480 is
        // the third of 240, 360, 480, 720 and 1080, so its index is 2.
        QTest::newRow("playback unset") << playback << QString() << 2 << QStringLiteral("480");
        QTest::newRow("playback 1080") << playback << QStringLiteral("1080") << 4 << QStringLiteral("1080");
        // Reading and storing differ here: the unknown text is shown as 720, at index 3, while the
        // container keeps "999".
        QTest::newRow("playback unknown reads as 720")
            << playback << QStringLiteral("999") << 3 << QStringLiteral("999");
        // The recording list has only 480, 720 and 1080, so 720 is at index 1 here and at index 3
        // in the playback list.
        QTest::newRow("recording unset") << recording << QString() << 1 << QStringLiteral("720");
        QTest::newRow("recording 480") << recording << QStringLiteral("480") << 0 << QStringLiteral("480");
    }
    void listsSelectTheStoredValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, index);
        QFETCH(QString, after);
        // The home region is given in lower case and must still be recognised as a country that
        // leads to "GB". It matters only to the row without a stored region.
        Bed bed(QStringLiteral("fr"));
        // The rows use null, not an empty string, for an unset key. Removing the key makes the row
        // independent of what the container held before.
        if (stored.isNull())
            bed.service.Container().Remove(key);
        else
            bed.service.Container().SetString(key, stored);
        // The spy watches every property of the settings, not the region alone. It starts before
        // the page opens, so it would catch a handler that writes its own selection back while the
        // list loads.
        QSignalSpy regionWrites(&bed.settings, &Settings::PropertyChanged);
        SettingsPage* page = bed.Open();
        const int shown = key == QLatin1String(Settings::REGION_KEY) ? page->SelectedRegionIndex()
                          : key == QLatin1String(Settings::VIDEO_PLAYBACK_QUALITY)
                              ? page->SelectedPlaybackVideoQualityIndex()
                              : page->SelectedRecordingVideoQualityIndex();
        QCOMPARE(shown, index);
        // An absent key is read as an empty string, so a default that was not written would fail
        // against "GB", "480" or "720".
        QCOMPARE(bed.service.Container().GetString(key).value_or(QString()), after);
        // Loading the lists writes nothing back through the settings' setters.
        QCOMPARE(regionWrites.count(), 0);
        // With no item selected, the selected value is an invalid variant and not an item with
        // empty text.
        if (index < 0)
            QVERIFY(!page->SelectedRegionValue().isValid());
    }

    void tagsStoreTheirText_data()
    {
        QTest::addColumn<bool>("playback");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("stored");
        // The position in each array is the tag. The same tag means different heights in the two
        // lists: tag 0 is 240 for playback and 480 for recording.
        const char* const playbackTexts[] = {"240", "360", "480", "720", "1080"};
        for (int tag = 0; tag < 5; ++tag)
            QTest::addRow("playback %d", tag) << true << tag << QString::fromLatin1(playbackTexts[tag]);
        const char* const recordingTexts[] = {"480", "720", "1080"};
        for (int tag = 0; tag < 3; ++tag)
            QTest::addRow("recording %d", tag) << false << tag << QString::fromLatin1(recordingTexts[tag]);
        // A recording tag outside 0 to 2 falls back to 720, the same value as an unset recording
        // quality.
        QTest::newRow("recording 7") << false << 7 << QStringLiteral("720");
    }
    void tagsStoreTheirText()
    {
        QFETCH(bool, playback);
        QFETCH(int, tag);
        QFETCH(QString, stored);
        Bed bed;
        SettingsPage* page = bed.Open();
        QSignalSpy changes(page, &SettingsPage::PropertyChanged);
        // The content is the same meaningless word for each row, so the stored text can only have
        // come from the tag.
        const SettingsListItem item{QStringLiteral("item"), tag};
        if (playback)
            page->SetSelectedPlaybackVideoQuality(item);
        else
            page->SetSelectedRecordingVideoQuality(item);
        const char* key = playback ? Settings::VIDEO_PLAYBACK_QUALITY : Settings::VIDEO_CAMERA_QUALITY;
        QCOMPARE(bed.service.Container().GetString(QString::fromLatin1(key)).value_or(QString()), stored);
        // The spy was made after Open(), so loading the lists is not counted. One choice must give
        // one change, named after the property that was set.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), playback ? QStringLiteral("SelectedPlaybackVideoQuality")
                                                          : QStringLiteral("SelectedRecordingVideoQuality"));
    }

    void chosenQualitiesAreStored()
    {
        Bed bed;
        SettingsPage* page = bed.Open();
        // This takes the path of the list itself, from an index to the stored quality, where the
        // test above sets an item directly. Index 4 in playback and index 2 in recording are both
        // 1080.
        page->comboboxPlaybackVideoQuality_SelectionChanged(4);
        page->comboboxRecordingVideoQuality_SelectionChanged(2);
        QCOMPARE(bed.settings.VideoPlaybackQuality(), PlaybackResolutions::_1080p);
        QCOMPARE(bed.settings.CameraRecordingQuality(), RecordingResolutions::_1080p);
        QCOMPARE(page->SelectedPlaybackVideoQualityIndex(), 4);
        QCOMPARE(page->SelectedRecordingVideoQualityIndex(), 2);
    }

    void anotherRegionReleasesTheServices()
    {
        Bed bed;
        // The instances are fetched before the page opens, so that later calls show whether the
        // context still hands out the same ones or has built new ones.
        const auto users = bed.context.GetUserServices();
        const auto cache = bed.context.GetLocalCacheService();
        SettingsPage* page = bed.Open();
        // Opening the page and choosing the shown region release nothing.
        page->comboboxRegions_SelectionChanged(0);
        QCOMPARE(bed.context.GetUserServices(), users);
        // Made after the first selection, so that the single change counted below belongs to the
        // move from AU to GB.
        QSignalSpy settingsChanges(&bed.settings, &Settings::PropertyChanged);
        page->comboboxRegions_SelectionChanged(2);
        QCOMPARE(bed.settings.Region(), QStringLiteral("GB"));
        QCOMPARE(page->SelectedRegionValue().value<SettingsListItem>().Content,
                 QStringLiteral("United Kingdom"));
        QCOMPARE(settingsChanges.count(), 1);
        QCOMPARE(settingsChanges.at(0).at(0).toString(), QStringLiteral("Region"));
        QVERIFY(bed.context.GetUserServices() != users);
        // Only the region's services are released. The local cache has one address for all
        // regions, and its service stays the same instance.
        QCOMPARE(bed.context.GetLocalCacheService(), cache);
    }

    void regionListOnlySignedOut()
    {
        Bed bed;
        QVERIFY(!bed.Open()->IsUserLoggedIn());
        bed.SignIn();
        // The page is opened again so that it is built with the login record in place.
        SettingsPage* page = bed.Open();
        QVERIFY(page->IsUserLoggedIn());
        const auto users = bed.context.GetUserServices();
        // Index 1 is NZ. For a signed-in user the choice must change neither the stored region nor
        // the services, which would otherwise move away from the region the user signed in to.
        page->comboboxRegions_SelectionChanged(1);
        QCOMPARE(bed.settings.Region(), QStringLiteral("AU"));
        QCOMPARE(bed.context.GetUserServices(), users);
    }

    void pushSwitch_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("channel");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QByteArrayList>("sent");
        // A request needs both a signed-in user and an open channel. If either is missing nothing
        // is sent, though the setting itself still changes.
        QTest::newRow("signed out") << false << true << true << QByteArrayList();
        QTest::newRow("signed in, on") << true << true << true << QByteArrayList{"POST"};
        QTest::newRow("signed in, off") << true << true << false << QByteArrayList{"DELETE"};
        QTest::newRow("no channel") << true << false << true << QByteArrayList();
    }
    void pushSwitch()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, channel);
        QFETCH(bool, on);
        QFETCH(QByteArrayList, sent);
        Bed bed;
        if (signedIn)
            bed.SignIn();
        if (channel)
            bed.OpenChannel();
        // The opposite value is stored first, so setting the switch to `on` is a real change in
        // every row.
        bed.settings.SetEnablePushNotifications(!on);
        SettingsPage* page = bed.Open();
        // The value is set before the toggle handler is called, because the handler takes no
        // argument and the request depends on the stored state: POST for on, DELETE for off.
        page->SetEnablePushNotifications(on);
        page->toggleswitchPushNotifications_Toggled();
        // Waits until the work started by the toggle has ended. The exact list compared below also
        // shows that this call adds no second request of its own.
        TestSupport::Run(SettingsPage::PushNotificationsToggledAsync());
        QCOMPARE(bed.settings.EnablePushNotifications(), on);
        QCOMPARE(bed.PushRequests(), sent);
        QVERIFY(bed.dialogs.Shown().isEmpty());
        if (!sent.isEmpty()) {
            const auto subscriptions = FakeNotificationEndpoints::Subscriptions(bed.service.Service());
            // Switching on leaves one subscription, whose device token is the address of the open
            // channel. Switching off leaves none.
            QCOMPARE(subscriptions.size(), on ? 1 : 0);
            if (on)
                QCOMPARE(subscriptions.at(0).deviceToken, App::PushNotificationsChannel()->Uri());
        }
    }

    void failingSubscriptionIsIgnored()
    {
        Bed bed;
        bed.SignIn();
        bed.OpenChannel();
        // The fault is limited to POST on the subscribe path and must be set before the toggle
        // that sends it.
        bed.service.Service().Fault(FakeFamily::Notifications, "POST", QString::fromLatin1(SUBSCRIBE_ROUTE),
                                    FakeFault::Status(500));
        SettingsPage* page = bed.Open();
        page->SetEnablePushNotifications(true);
        page->toggleswitchPushNotifications_Toggled();
        TestSupport::Run(SettingsPage::PushNotificationsToggledAsync());
        // The failed request is still logged, and a single POST shows that it is not tried again.
        // The user sees no dialog and the switch stays on.
        QCOMPARE(bed.PushRequests(), QByteArrayList{"POST"});
        QVERIFY(bed.dialogs.Shown().isEmpty());
        QVERIFY(page->EnablePushNotifications());
    }

    void quickTogglesEndAsTheSwitch()
    {
        Bed bed;
        bed.SignIn();
        bed.OpenChannel();
        bed.settings.SetEnablePushNotifications(false);
        SettingsPage* page = bed.Open();
        // The setting starts as off, so each of the three steps is a change. No step waits for the
        // request of the one before.
        for (const bool on : {true, false, true}) {
            page->SetEnablePushNotifications(on);
            page->toggleswitchPushNotifications_Toggled();
        }
        TestSupport::Run(SettingsPage::PushNotificationsToggledAsync());
        // The requests must arrive in the order of the toggles. If the DELETE came last, the
        // service would hold no subscription while the switch showed on.
        QCOMPARE(bed.PushRequests(), (QByteArrayList{"POST", "DELETE", "POST"}));
        QCOMPARE(FakeNotificationEndpoints::Subscriptions(bed.service.Service()).size(), 1);
    }

    void rememberedCredentials()
    {
        Bed bed;
        SettingsPage* page = bed.Open();
        QVERIFY(page->textboxEmailAddress_KeyDown(Qt::Key_Space));
        QVERIFY(!page->textboxEmailAddress_KeyDown(Qt::Key_A));
        QSignalSpy changes(page, &SettingsPage::PropertyChanged);
        // Each setter stores its value at once, and the settings are checked below without any
        // separate saving step.
        page->SetEmailAddress(ServiceTestBed::TEACHER);
        page->SetPassword(QStringLiteral("Harbour teacher 1"));
        page->SetRememberCredentials(true);
        QCOMPARE(bed.settings.EmailAddress(), ServiceTestBed::TEACHER);
        QCOMPARE(bed.settings.Password(), QStringLiteral("Harbour teacher 1"));
        QVERIFY(bed.settings.RememberCredentials());
        // No value leaves the switch as it was.
        page->SetRememberCredentials(std::nullopt);
        QVERIFY(bed.settings.RememberCredentials());
        QStringList names;
        for (const auto& change : changes)
            names.append(change.at(0).toString());
        // "RememberCredentials" appears twice: the call without a value changes nothing in the
        // settings but still raises the change.
        QCOMPARE(names,
                 (QStringList{QStringLiteral("EmailAddress"), QStringLiteral("Password"),
                              QStringLiteral("RememberCredentials"), QStringLiteral("RememberCredentials")}));
        // A new page shows what was stored.
        SettingsPage* again = bed.Open();
        QCOMPARE(again->EmailAddress(), ServiceTestBed::TEACHER);
        QCOMPARE(again->Password(), QStringLiteral("Harbour teacher 1"));
        QVERIFY(again->RememberCredentials());
    }

    void packageValues_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        // 15:04:09 becomes 03:04:09 PM. Only the month name follows the locale: the order of the
        // parts, the word "at" and the PM mark are the same in both rows.
        QTest::newRow("en_AU") << QStringLiteral("en_AU") << QStringLiteral("07 March, 2025 at 03:04:09 PM");
        QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << QStringLiteral("07 mars, 2025 at 03:04:09 PM");
    }
    void packageValues()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        // A QLocale built without arguments takes the current default, so it has to be made before
        // setDefault() to have something to put back at the end.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        Bed bed;
        SettingsPage* page = bed.Open();
        page->SetPackage({QStringLiteral("Harbour Software"),
                          PackageVersion::Parse(QStringLiteral("1.4.12.7")),
                          QDateTime(QDate(2025, 3, 7), QTime(15, 4, 9))});
        QCOMPARE(page->CompanyName(), QStringLiteral("Harbour Software"));
        QCOMPARE(page->PackageVersionText(), QStringLiteral("1.4.12.7"));
        QCOMPARE(page->PackageInstallDate(), date);
        page->SetPackage(
            {QStringLiteral("Harbour Software"), PackageVersion::Parse(QStringLiteral("2")), {}});
        QCOMPARE(page->PackageVersionText(), QStringLiteral("2.0.0.0"));
        QCOMPARE(page->PackageInstallDate(), QString());
        QLocale::setDefault(previous);
    }

    void backRequestStepsBack()
    {
        Bed bed;
        bed.Open();
        // The answer is true when a page has taken the request. The sign-in page the bed showed
        // first is the one returned to.
        QVERIFY(SystemNavigationManager::GetForCurrentView().RequestBack());
        QCOMPARE(bed.frame->SourcePageType(), &LoginPage::staticMetaObject);
        // Once left, the page takes no more requests.
        QVERIFY(!SystemNavigationManager::GetForCurrentView().RequestBack());
    }

    void signInPageOpensTheSettingsInTheRootFrame()
    {
        Bed bed;
        auto* login = qobject_cast<LoginPage*>(bed.frame->Content());
        QVERIFY(login->IsSettingsAvailable());
        QList<const QMetaObject*> navigated;
        // Subscribed after the bed's own first navigation, so the list holds only what the click
        // causes. One entry for the settings page shows that the root frame itself did the
        // navigation.
        bed.frame->Navigated.Subscribe(
            [&](Frame*, const NavigationEventArgs& e) { navigated.append(e.SourcePageType); });
        login->buttonSettings_Click();
        QCOMPARE(navigated, QList<const QMetaObject*>{&SettingsPage::staticMetaObject});
        QVERIFY(bed.Page());
        bed.Page()->buttonBack_Click();
        QCOMPARE(bed.frame->SourcePageType(), &LoginPage::staticMetaObject);
    }

    void tapsOpenTheDialog()
    {
        Bed bed;
        SettingsPage* page = bed.Open();
        // Counting from 1 stops one tap short: with five taps needed, four are made and the dialog
        // must still be closed.
        for (int tap = 1; tap < SettingsPage::TAPS_TO_OPEN_CONFIG; ++tap)
            page->stackpanelVersion_Tapped();
        QCOMPARE(page->VersionTapCount(), 4);
        QVERIFY(!page->ConfigDialog()->IsOpen());
        page->stackpanelVersion_Tapped();
        // Opening the dialog sets the count back to 0, so showing it again takes five new taps, as
        // the second opening below confirms.
        QCOMPARE(page->VersionTapCount(), 0);
        QVERIFY(page->ConfigDialog()->IsOpen());
        // Waits for the recorder to have noted the dialog before its first entry is read.
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().at(0).TypeName, QStringLiteral("SettingsConfigDialog"));
        page->ConfigDialog()->Hide();
        QVERIFY(bed.OpenConfig());
        QVERIFY(bed.dialogs.WaitForCount(2));
        page->ConfigDialog()->Hide();
        // A new page counts from 0.
        for (int tap = 1; tap < SettingsPage::TAPS_TO_OPEN_CONFIG; ++tap)
            page->stackpanelVersion_Tapped();
        SettingsPage* again = bed.Open();
        QCOMPARE(again->VersionTapCount(), 0);
        // With the four taps on the old page this would be the fifth, so the dialog would open if
        // the count were shared between pages.
        again->stackpanelVersion_Tapped();
        QVERIFY(!again->ConfigDialog()->IsOpen());
    }

    void fillingFollowsTheTable()
    {
        Bed bed;
        // Changed before the dialog opens, to show that the boxes are filled from the current
        // configuration and not from values fixed earlier.
        Config::SetMasterApiUrl(QStringLiteral("https://master.school.example"));
        SettingsPage* page = bed.Open();
        QSignalSpy changes(page, &SettingsPage::PropertyChanged);
        QVERIFY(bed.OpenConfig());
        QStringList filled;
        // The page may raise changes for other properties too, so only names that begin with
        // "textbox" are kept. The comparison below then requires one change for each box, in the
        // table's order.
        for (const auto& change : changes) {
            if (change.at(0).toString().startsWith(QLatin1String("textbox")))
                filled.append(change.at(0).toString());
        }
        QCOMPARE(filled, SettingsPage::ConfigBoxNames());
        QCOMPARE(Boxes(page), ConfigEntries());
        QCOMPARE(Box(page, QStringLiteral("textboxOnlineUKUrl")),
                 Config::OnlineUrls()->value(QStringLiteral("GB")));
        QCOMPARE(Box(page, QStringLiteral("textboxMasterApiUrl")),
                 QStringLiteral("https://master.school.example"));
    }

    void applyingWithoutEdits()
    {
        Bed bed;
        const QStringList before = ConfigEntries();
        const auto users = bed.context.GetUserServices();
        const auto cache = bed.context.GetLocalCacheService();
        SettingsPage* page = bed.Open();
        QVERIFY(!page->UsingCustomConfig());
        QSignalSpy notice(page, &SettingsPage::UsingCustomConfigChanged);
        SettingsConfigDialog* dialog = bed.OpenConfig();
        QVERIFY(dialog);
        // The primary button applies the boxes. The secondary button, used further down, restores
        // the defaults.
        dialog->Click(ContentDialogButton::Primary);
        QVERIFY(!dialog->IsOpen());
        // Applying counts as a custom configuration even if no box was edited: the flag is set,
        // one notice is raised and the services are released, while the entries keep their values.
        QVERIFY(Config::CONFIG_CHANGED());
        QVERIFY(page->UsingCustomConfig());
        QCOMPARE(notice.count(), 1);
        QCOMPARE(ConfigEntries(), before);
        QVERIFY(bed.context.GetUserServices() != users);
        QCOMPARE(bed.context.GetLocalCacheService(), cache);
    }

    void clearedBoxGivesAnEmptyEntry()
    {
        Bed bed;
        SettingsPage* page = bed.Open();
        SettingsConfigDialog* dialog = bed.OpenConfig();
        // One box is given a null string and the other an empty one. Both must end as an empty
        // entry that is not null.
        SetBox(page, QStringLiteral("textboxOnlineApiNZUrl"), QString());
        SetBox(page, QStringLiteral("textboxMasterApiUrl"), QStringLiteral(""));
        dialog->Click(ContentDialogButton::Primary);
        QVERIFY(!dialog->IsOpen());
        const QString nz = Config::OnlineApiUrls()->value(QStringLiteral("NZ"));
        QVERIFY(nz.isEmpty() && !nz.isNull());
        QCOMPARE(Config::MasterApiUrl(), QString());
        // Checked separately because QCOMPARE treats a null and an empty string as equal.
        QVERIFY(!Config::MasterApiUrl().isNull());
        QVERIFY(!Config::OnlineApiUrls()->value(QStringLiteral("AU")).isEmpty());
    }

    void restoringShowsEveryDefault()
    {
        Bed bed;
        SettingsPage* page = bed.Open();
        SettingsConfigDialog* dialog = bed.OpenConfig();
        const QStringList defaults = Boxes(page);
        // The box name is part of each address, so an entry applied from the wrong box would show.
        // Loopback addresses pass the check over plain http, and the analytics boxes take an
        // account, not an address.
        for (const QString& name : SettingsPage::ConfigBoxNames())
            SetBox(page, name,
                   name.contains(QLatin1String("Analytics")) ? QStringLiteral("account")
                                                             : QStringLiteral("http://localhost:1/") + name);
        dialog->Click(ContentDialogButton::Primary);
        QVERIFY(!dialog->IsOpen());
        QVERIFY(page->UsingCustomConfig());
        // The second opening fills the boxes from the custom configuration, which shows that there
        // is something to restore.
        QVERIFY(bed.OpenConfig());
        QCOMPARE(Box(page, QStringLiteral("textboxLocalCacheApiUrl")),
                 QStringLiteral("http://localhost:1/textboxLocalCacheApiUrl"));

        const auto users = bed.context.GetUserServices();
        const auto cache = bed.context.GetLocalCacheService();
        QSignalSpy notice(page, &SettingsPage::UsingCustomConfigChanged);
        dialog->Click(ContentDialogButton::Secondary);
        QVERIFY(!dialog->IsOpen());
        QVERIFY(!Config::CONFIG_CHANGED());
        QVERIFY(!page->UsingCustomConfig());
        QCOMPARE(notice.count(), 1);
        QVERIFY(bed.context.GetUserServices() != users);
        QCOMPARE(bed.context.GetLocalCacheService(), cache);
        // The boxes are filled again on opening, so the comparison reads the restored
        // configuration and not text left from before.
        QVERIFY(bed.OpenConfig());
        QCOMPARE(Boxes(page), defaults);
        // The defaults restored are the ones in force when the test began, with the addresses of
        // the local service.
        QCOMPARE(Box(page, QStringLiteral("textboxLocalCacheApiUrl")),
                 bed.service.Service().BaseUrl(FakeFamily::CacheDirectory));
        QCOMPARE(Box(page, QStringLiteral("textboxMasterApiUrl")),
                 bed.service.Service().BaseUrl(FakeFamily::MasterApi));
    }

    void aServiceBuiltBeforeIsRebuiltAgainstTheNewEndpoints()
    {
        Bed bed;
        FakeServiceFixture second;
        FakeEndpoints::InstallAll(second.Service());
        bed.SignIn();
        const auto before = bed.context.GetUserServices();
        const auto cache = bed.context.GetLocalCacheService();
        SettingsPage* page = bed.Open();
        SettingsConfigDialog* dialog = bed.OpenConfig();
        // All four regions get the second service, so the result does not depend on which region
        // the settings hold.
        for (const char* box : {"textboxOnlineApiAUUrl", "textboxOnlineApiUKUrl", "textboxOnlineApiNZUrl",
                                "textboxOnlineApiZAUrl"})
            SetBox(page, QString::fromLatin1(box), second.Service().BaseUrl(FakeFamily::MainApi));
        dialog->Click(ContentDialogButton::Primary);
        QVERIFY(!dialog->IsOpen());

        const auto after = bed.context.GetUserServices();
        QVERIFY(after != before);
        QCOMPARE(bed.context.GetLocalCacheService(), cache);
        // The first log is emptied just before the request, so any main API entry found in it
        // afterwards must come from this call.
        bed.service.Log().Clear();
        const QString token = bed.settings.CachedUserLoginDetail()->LoginToken->access_token;
        // The request goes through the instance fetched after applying. It must be logged by the
        // second service only, which shows that the new instance uses the new endpoints.
        const auto user = TestSupport::Run(after->GetCurrentUser({}, token));
        QVERIFY(user);
        QCOMPARE(user->Username(), ServiceTestBed::TEACHER);
        QVERIFY(!second.Log().Entries(FakeFamily::MainApi).isEmpty());
        QVERIFY(bed.service.Log().Entries(FakeFamily::MainApi).isEmpty());
    }

    void addressChecks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        const QString api = QStringLiteral("textboxOnlineApiAUUrl");
        QTest::newRow("plain http elsewhere") << api << QStringLiteral("http://evil.example") << false;
        QTest::newRow("user information") << api << QStringLiteral("https://u:p@host") << false;
        QTest::newRow("another scheme") << api << QStringLiteral("ftp://host") << false;
        QTest::newRow("no host") << api << QStringLiteral("https://") << false;
        QTest::newRow("relative") << api << QStringLiteral("host.example/v1") << false;
        QTest::newRow("space around") << api << QStringLiteral(" https://host.example") << false;
        QTest::newRow("https") << api << QStringLiteral("https://host.example") << true;
        QTest::newRow("loopback v4") << api << QStringLiteral("http://127.0.0.1:8080") << true;
        QTest::newRow("loopback v4, another") << api << QStringLiteral("http://127.8.9.10") << true;
        QTest::newRow("loopback v6") << api << QStringLiteral("http://[::1]") << true;
        QTest::newRow("localhost") << api << QStringLiteral("http://localhost") << true;
        QTest::newRow("empty") << api << QString() << true;
        // The subtitles box takes plain http to any host. The next row gives the same address to
        // the web player box, where it is refused, so the exception belongs to the box and not to
        // the address.
        QTest::newRow("subtitles over http")
            << QStringLiteral("textboxSubtitleApiUrl") << QStringLiteral("http://subtitles.example") << true;
        QTest::newRow("web player over http") << QStringLiteral("textboxWebplayerApiUrl")
                                              << QStringLiteral("http://subtitles.example") << false;
        QTest::newRow("master over http")
            << QStringLiteral("textboxMasterApiUrl") << QStringLiteral("http://master.example") << false;
        QTest::newRow("cache directory over http")
            << QStringLiteral("textboxLocalCacheApiUrl") << QStringLiteral("http://cache.example") << false;
        QTest::newRow("web site of the UK over http")
            << QStringLiteral("textboxOnlineUKUrl") << QStringLiteral("http://online.example") << false;
        // Analytics accounts are plain text, so even something that looks like a refused address
        // is taken as it is.
        QTest::newRow("account not checked")
            << QStringLiteral("textboxAnalyticsAccountZA") << QStringLiteral("http://anything") << true;
    }
    void addressChecks()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        Bed bed;
        const QStringList before = ConfigEntries();
        const auto users = bed.context.GetUserServices();
        SettingsPage* page = bed.Open();
        SettingsConfigDialog* dialog = bed.OpenConfig();
        SetBox(page, box, value);
        dialog->Click(ContentDialogButton::Primary);
        // Names, labels and entries share one order, so a single index serves all three. For
        // textboxOnlineApiAUUrl it is 4, right after the four web site addresses.
        const int index = int(SettingsPage::ConfigBoxNames().indexOf(box));
        if (accepted) {
            QVERIFY(!dialog->IsOpen());
            QVERIFY(Config::CONFIG_CHANGED());
            // A null value in a row stands for a cleared box, which is applied as an empty entry.
            QCOMPARE(ConfigEntries().at(index), value.isNull() ? QStringLiteral("") : value);
            QVERIFY(page->RefusedConfigBoxes().isEmpty());
            return;
        }
        // A refusal keeps the dialog open and names the box by its label. The flag, the entries
        // and the service instances must all be as they were before the click.
        QVERIFY(dialog->IsOpen());
        QCOMPARE(page->RefusedConfigBoxes(), QStringList{box});
        QVERIFY2(page->ConfigErrorText().contains(SettingsPage::ConfigBoxLabels().at(index)),
                 qPrintable(page->ConfigErrorText()));
        QVERIFY(!Config::CONFIG_CHANGED());
        QVERIFY(!page->UsingCustomConfig());
        QCOMPARE(ConfigEntries(), before);
        QCOMPARE(bed.context.GetUserServices(), users);
    }

    void refusalNamesEachBoxAndAppliesNothingUntilCorrected()
    {
        Bed bed;
        const QStringList before = ConfigEntries();
        SettingsPage* page = bed.Open();
        SettingsConfigDialog* dialog = bed.OpenConfig();
        // This edit is valid, but it sits beside two that are refused for different reasons: plain
        // http to another host, and user information before the host. None of the three may be
        // applied.
        SetBox(page, QStringLiteral("textboxOnlineAUUrl"), QStringLiteral("https://online.school.example"));
        SetBox(page, QStringLiteral("textboxUploadApiZAUrl"), QStringLiteral("http://upload.example"));
        SetBox(page, QStringLiteral("textboxNotificationApiUrl"),
               QStringLiteral("https://me@notify.example"));
        dialog->Click(ContentDialogButton::Primary);
        QVERIFY(dialog->IsOpen());
        QCOMPARE(page->RefusedConfigBoxes(), (QStringList{QStringLiteral("textboxUploadApiZAUrl"),
                                                          QStringLiteral("textboxNotificationApiUrl")}));
        QVERIFY(page->ConfigErrorText().contains(QStringLiteral("Upload API (ZA)")));
        QVERIFY(page->ConfigErrorText().contains(QStringLiteral("Notifications API")));
        QCOMPARE(ConfigEntries(), before);

        // Only the two refused boxes are corrected. The AU address is not entered again, yet it is
        // applied below, so a refusal must leave the other edits in their boxes.
        SetBox(page, QStringLiteral("textboxUploadApiZAUrl"), QStringLiteral("https://upload.example"));
        SetBox(page, QStringLiteral("textboxNotificationApiUrl"), QStringLiteral("https://notify.example"));
        dialog->Click(ContentDialogButton::Primary);
        QVERIFY(!dialog->IsOpen());
        QVERIFY(page->ConfigErrorText().isEmpty());
        QCOMPARE(Config::OnlineUrls()->value(QStringLiteral("AU")),
                 QStringLiteral("https://online.school.example"));
        QCOMPARE(Config::UploadApiUrls()->value(QStringLiteral("ZA")),
                 QStringLiteral("https://upload.example"));
        QCOMPARE(Config::NotificationUrl(), QStringLiteral("https://notify.example"));
        // The next showing starts without the old refusal.
        QVERIFY(bed.OpenConfig());
        QVERIFY(page->RefusedConfigBoxes().isEmpty());
    }

    void unchangedPlainHttpDeploymentValueIsAccepted()
    {
        Bed bed;
        // The deployment is loaded before the page opens, so the box is filled with its plain http
        // address. The value is a single string, and the AU entry must take it.
        QVERIFY(Config::LoadDeployment(
            QJsonObject{{QStringLiteral("OnlineUrls"), QStringLiteral("http://online.school.example")}}));
        SettingsPage* page = bed.Open();
        SettingsConfigDialog* dialog = bed.OpenConfig();
        QCOMPARE(Box(page, QStringLiteral("textboxOnlineAUUrl")),
                 QStringLiteral("http://online.school.example"));
        // The same kind of address is refused when it is typed into a box. Here it equals the
        // configured value, and applying must accept it, or a deployment with such an address
        // could not change any other entry without changing this one.
        dialog->Click(ContentDialogButton::Primary);
        QVERIFY(!dialog->IsOpen());
        QCOMPARE(Config::OnlineUrls()->value(QStringLiteral("AU")),
                 QStringLiteral("http://online.school.example"));
    }
};

// Supplies main() with the application object and the event loop the tests need. The moc file is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestSettingsPage)
#include "tst_SettingsPage.moc"
