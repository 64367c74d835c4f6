// The analytics service against the local service's sink: the body each event posts,
// compared as text so that the order of every bag's members is checked, the parts built
// for a user and for none, the machine's addresses and connection, and events that fail.
#include "core/Config.h"
#include "foundation/JsonMapper.h"
#include "fakeservice/endpoints/internal/FakeInternalEndpoints.h"
#include "platform/diagnostics/DeviceInfo.h"
#include "platform/diagnostics/NetworkInformation.h"
#include "platform/system/Tasks.h"
#include "platform/system/Timing.h"
#include "services/AnalyticsServices.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using HostNames = QList<NetworkInformation::HostName>;
using Profile = std::optional<NetworkInformation::ConnectionProfile>;

const QUuid SCHOOL("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51");
const QUuid VIDEO_ID("0c9a6d1e-3f52-4b7a-8e21-6d4c5b3a2f10");
const QUuid LIBRARY_ID("7e2b1c4d-5a6f-4e3d-9c8b-1a2b3c4d5e6f");

// Turns one JSON value into its compact text. QJsonDocument takes only an array or an object at
// its top level, so the value is wrapped in an array and the two brackets are cut off again: ["a"]
// becomes "a", quotes and escapes included.
QByteArray Text(const QJsonValue& value)
{
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

// Replaces the machine's addresses and connection for the whole process. The lambdas hold copies,
// because they are called long after this function has returned. Call it before logging the event
// that should see the values.
void SetMachine(HostNames names, Profile profile)
{
    NetworkInformation::SetSource({[names] { return names; }, [profile] { return profile; }});
}

// The first flag stands for wireless LAN and the second for mobile broadband, as the rows of
// connectionType_data() show.
const Profile WIFI = NetworkInformation::ConnectionProfile{true, false};

// The null year group is deliberate: it must come out as null in TEACHER_USER, while an event
// without a user says "0". With withSchool false the id stays unset but the school's name and
// CrmId remain, which is the case of the noSchoolId row.
std::shared_ptr<OnlineUser> Teacher(bool withSchool = true)
{
    auto user = std::make_shared<OnlineUser>();
    user->SetUsername(ServiceTestBed::TEACHER);
    user->SetRole(2);
    user->SetYearGroup(QString());
    if (withSchool)
        user->SetSchoolId(SCHOOL);
    user->SetCrmId(4411);
    user->SetSchoolName(QStringLiteral("Harbourside Primary"));
    return user;
}

// The name depends on the type, so the Service member of an expected body also tells which library
// was passed.
std::shared_ptr<Library> MakeLibrary(Library::LibraryType type)
{
    auto library = std::make_shared<Library>();
    library->SetId(LIBRARY_ID);
    library->SetName(type == Library::LibraryType::AdditionalLibrary ? QStringLiteral("Extra Science")
                                                                     : QStringLiteral("Harbourside Library"));
    library->SetType(type);
    return library;
}

// Differs from PlayableVideo() in the types that reach the event: the rating is plain text, the
// year a number and the library id is absent, giving "rating":"PG", "year":2019 and
// "libraryId":null.
std::shared_ptr<Video> CatalogueVideo()
{
    auto video = std::make_shared<Video>();
    video->SetId(VIDEO_ID);
    video->SetLibraryId(std::nullopt);
    video->SetCategoryName(QStringLiteral("Oceans"));
    video->SetRating(QStringLiteral("PG"));
    video->SetProducer(QStringLiteral("Tidal Films"));
    video->SetTitle(QStringLiteral("Tides"));
    video->SetTrackingCode(QStringLiteral("PX-77"));
    video->SetYear(2019);
    return video;
}

// Fills any video type that has these setters; the tests use LocalVideo and WebPlayerVideo. Here
// the rating is an object and the year a text. The values have to agree with PlayableVideoBag().
template <class V> std::shared_ptr<V> PlayableVideo()
{
    auto video = std::make_shared<V>();
    video->SetId(VIDEO_ID);
    video->SetLibraryId(LIBRARY_ID);
    video->SetCategoryName(QStringLiteral("Oceans"));
    auto rating = std::make_shared<WebPlayerRating>();
    rating->SetRatingCode(QStringLiteral("PG"));
    video->SetRating(rating);
    video->SetProducer(QStringLiteral("Tidal Films"));
    video->SetTitle(QStringLiteral("Tides"));
    video->SetTrackingCode(QStringLiteral("PX-77"));
    video->SetProductionYear(QStringLiteral("2019"));
    return video;
}

// The expected text for PlayableVideo(). The rating goes through JsonMapper, so this helper fixes
// where the object stands in the bag but not which members it has.
QByteArray PlayableVideoBag()
{
    auto rating = std::make_shared<WebPlayerRating>();
    rating->SetRatingCode(QStringLiteral("PG"));
    return R"({"categoryName":"Oceans","rating":)" + JsonMapper::Serialize(rating) +
           R"(,"embedded":false,"producer":"Tidal Films","title":"Tides","tokenId":"PX-77","year":"2019","libraryId":")" +
           LIBRARY_ID.toString(QUuid::WithoutBraces).toLatin1() + R"(","Id":")" +
           VIDEO_ID.toString(QUuid::WithoutBraces).toLatin1() + R"(","shareCode":"N/A"})";
}

// Built from VIDEO_ID during static initialisation, so it must stay below that constant in this
// file.
const QByteArray CATALOGUE_VIDEO_BAG =
    R"({"categoryName":"Oceans","rating":"PG","embedded":false,"producer":"Tidal Films","title":"Tides","tokenId":"PX-77","year":2019,"libraryId":null,"Id":")" +
    VIDEO_ID.toString(QUuid::WithoutBraces).toLatin1() + R"(","shareCode":"N/A"})";

// The address is filled in even without a user, because it comes from the machine. It is the one
// that init() sets.
const QByteArray NO_USER = R"("User":{"Role":"","Data":null,"Username":"N/A","Ip":"192.168.1.20","YearGroup":"0"})";
// Without a user the Id is the text "0" while CrmId is the number 0. A user who merely lacks a
// school id gets an empty Id instead.
const QByteArray NO_SCHOOL = R"("School":{"Id":"0","Name":"N/A","Data":null,"CrmId":0})";
// The role, set as the number 2, is sent as text.
const QByteArray TEACHER_USER =
    R"("User":{"Role":"2","Data":null,"Username":"teacher@harbourside.example","Ip":"192.168.1.20","YearGroup":null})";
const QByteArray TEACHER_SCHOOL =
    R"("School":{"Id":"5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51","Name":"Harbourside Primary","Data":null,"CrmId":4411})";

// Pairs a service test bed with the analytics instance under test. The bed is declared first, so
// it exists before the analytics object takes its settings and outlives it. The pointer lets a
// test destroy the instance early.
struct Bed
{
    ServiceTestBed bed;
    std::unique_ptr<AnalyticsServices> analytics;

    Bed() { analytics = std::make_unique<AnalyticsServices>(bed.AppSettings()); }

    // The one body the sink took, with its time stamp checked and taken out.
    QByteArray Body()
    {
        // Events are posted in the background, so the body has to be waited for. After ten seconds
        // without one the result is empty, which makes the caller's comparison fail; the other
        // failures below return a short text that shows up in the test output.
        if (!QTest::qWaitFor([this] { return !FakeInternalEndpoints::Bodies(bed.Service()).isEmpty(); }, 10000))
            return {};
        const QList<QByteArray> bodies = FakeInternalEndpoints::Bodies(bed.Service());
        if (bodies.size() != 1)
            return "more than one body";
        QByteArray body = bodies.first();
        // The fraction of a second is optional, but the closing Z is required, so a local time or
        // an offset does not match. Group 1 is the time alone, while the whole match is the member
        // that gets replaced.
        static const QRegularExpression timestamp(R"re("Timestamp":"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z)")re");
        const auto match = timestamp.match(QString::fromUtf8(body));
        if (!match.hasMatch())
            return "no UTC time stamp";
        const QDateTime stamp = QDateTime::fromString(match.captured(1), Qt::ISODateWithMs);
        // secsTo() is negative for a stamp in the future, so the absolute value allows a minute
        // either way.
        if (qAbs(stamp.secsTo(QDateTime::currentDateTimeUtc())) > 60)
            return "time stamp is not now";
        // ExpectedEvent() writes the same placeholder, which lets two bodies sent at different
        // moments be compared as plain text.
        return body.replace(match.captured(0).toUtf8(), R"("Timestamp":@TIMESTAMP@)");
    }
};

// Assembles a whole posted body: an array with one event. The user, data and school arguments are
// JSON text spliced in as they stand, so they must be well formed, and user and school bring their
// own member names. The WIFI connection and version 1.4.12 are fixed here, so it suits only tests
// that keep the machine and version set by init().
QByteArray ExpectedEvent(const QByteArray& user, const QByteArray& data, const QByteArray& school,
                         const QByteArray& eventName)
{
    const DeviceInfo device;
    // A null string must become null; passed through Text() it would come out as an empty pair of
    // quotes.
    const auto text = [](const QString& value) { return value.isNull() ? QByteArray("null") : Text(value); };
    return R"([{"Data":{)" + user + R"(,"Data":)" + data + "," + school +
           R"(,"Product":{"Name":"Pemberlux Windows 10 App","Data":null,"Version":"1.4.12"},"Platform":{"Os":"Windows","Data":{"Device":)" +
           text(device.FriendlyName()) + R"(,"Model":)" + text(device.SystemProductName()) + R"(,"Manufacturer":)" +
           text(device.SystemManufacturer()) +
           R"(,"ConnectionType":"WIFI"},"Browser":"N/A","OsVersion":"10","BrowserVersion":"N/A"},"Timestamp":@TIMESTAMP@},"EventName":")" +
           eventName + R"("}])";
}

} // namespace

class tst_AnalyticsServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Timing::SetScale(0.01);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.12.7"));
    }
    void init()
    {
        SetMachine({{QStringLiteral("192.168.1.20"), NetworkInformation::IANA_IEEE80211}}, WIFI);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.12.7"));
    }
    // The replaced source is process-wide state that no Bed cleans up.
    void cleanupTestCase() { NetworkInformation::ResetSource(); }

    // The example of a failed sign-in from a device with one wireless address on Wi-Fi.
    void failedSignInFixture()
    {
        Bed t;
        t.analytics->LogLoginFailedEvent(QStringLiteral("typed name"));
        // Nothing is sent on the caller's path.
        QVERIFY(t.bed.Log().Entries().isEmpty());
        const DeviceInfo device;
        const auto text = [](const QString& value) { return value.isNull() ? QByteArray("null") : Text(value); };
        // The replacements carry their own quotes, or are a bare null, and are read from the
        // machine running the test, so the comparison does not depend on its hardware.
        const QByteArray expected = TestSupport::Fixture(QStringLiteral("analytics/login-fail.json"))
                                        .replace("@DEVICE@", text(device.FriendlyName()))
                                        .replace("@MODEL@", text(device.SystemProductName()))
                                        .replace("@MANUFACTURER@", text(device.SystemManufacturer()));
        QCOMPARE(t.Body(), expected);
        const FakeRequest& posted = t.bed.Log().Entries().first();
        // The account in the path is the one the instance itself reports.
        QCOMPARE(posted.rawTarget, "/v1/analytics/" + t.analytics->AccountId().toLatin1() + "/events");
        QCOMPARE(posted.Header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    }

    // The operation picks a branch in eventBodies(), which makes the call that should produce the
    // expected text. Qt Test runs this function once, before init() of the first row; that is
    // fine, as the texts depend on constants and DeviceInfo, not on the machine that init() sets.
    void eventBodies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("expected");
        // The redirect address is handed to the call as well but must not appear in the event.
        QTest::newRow("login:ssoRedirect: no user, only the name")
            << "ssoRedirect" << ExpectedEvent(NO_USER, R"({"username":"harbourside"})", NO_SCHOOL, "login:ssoRedirect");
        // The provider and SchoolLoginUri members are left out altogether, not sent as null.
        QTest::newRow("login without single sign-on: only sso")
            << "login" << ExpectedEvent(TEACHER_USER, R"({"sso":false})", TEACHER_SCHOOL, "login");
        // Once single sign-on is used both members are present, and a missing record gives an
        // empty provider but a null SchoolLoginUri.
        QTest::newRow("login with single sign-on, no school record")
            << "loginSso" << ExpectedEvent(TEACHER_USER, R"({"sso":true,"provider":"","SchoolLoginUri":null})",
                                          TEACHER_SCHOOL, "login");
        // Has to hold the same values as the record built in eventBodies(), since its serialised
        // form is part of the expected text.
        SchoolLoginUri school;
        school.SchoolId = SCHOOL;
        school.IdpCode = QStringLiteral("HARBOUR-IDP");
        school.SchoolName = QStringLiteral("Harbourside Primary");
        QTest::newRow("login with single sign-on and its school record")
            << "loginSsoRecord"
            << ExpectedEvent(TEACHER_USER,
                             R"({"sso":true,"provider":"HARBOUR-IDP","SchoolLoginUri":)" + JsonMapper::Serialize(school) + "}",
                             TEACHER_SCHOOL, "login");
        QTest::newRow("a user without a school id: empty Id, not 0")
            << "noSchoolId"
            << ExpectedEvent(TEACHER_USER, R"({"sso":false})",
                             R"("School":{"Id":"","Name":"Harbourside Primary","Data":null,"CrmId":4411})", "login");
        // Service and ServiceType come from the library passed with the call, not from the video,
        // whose libraryId stays null.
        QTest::newRow("catalogue video in a supplementary library")
            << "watchedCatalogue"
            << ExpectedEvent(TEACHER_USER,
                             R"({"Video":)" + CATALOGUE_VIDEO_BAG + R"(,"Service":"Extra Science","ServiceType":"Supplementary"})",
                             TEACHER_SCHOOL, "videoWatched");
        QTest::newRow("catalogue video in the school's library: no ServiceType")
            << "watchedCatalogueHome"
            << ExpectedEvent(TEACHER_USER, R"({"Video":)" + CATALOGUE_VIDEO_BAG + R"(,"Service":"Harbourside Library"})",
                             TEACHER_SCHOOL, "videoWatched");
        // LocalVideo is what brings in LocalStorage; the download row sends the same bag from a
        // WebPlayerVideo without it.
        QTest::newRow("offline video: LocalStorage first, rating an object, year a text")
            << "watchedOffline"
            << ExpectedEvent(TEACHER_USER,
                             R"({"LocalStorage":true,"Video":)" + PlayableVideoBag() + R"(,"Service":"Harbourside Library"})",
                             TEACHER_SCHOOL, "videoWatched");
        QTest::newRow("download: no LocalStorage")
            << "download"
            << ExpectedEvent(TEACHER_USER,
                             R"({"Video":)" + PlayableVideoBag() + R"(,"Service":"Extra Science","ServiceType":"Supplementary"})",
                             TEACHER_SCHOOL, "videoDownload");
        QTest::newRow("videoRecord: the caller's object and nothing else")
            << "record" << ExpectedEvent(TEACHER_USER, R"({"clip":"a.mp4","seconds":12})", TEACHER_SCHOOL, "videoRecord");
        // The data may be an array too; it is passed on as it is, in its own order.
        QTest::newRow("videoUpload without a user")
            << "upload" << ExpectedEvent(NO_USER, R"(["x",1])", NO_SCHOOL, "videoUpload");
    }
    void eventBodies()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, expected);
        Bed t;
        const AnalyticsServices& analytics = *t.analytics;
        const auto supplementary = MakeLibrary(Library::LibraryType::AdditionalLibrary);
        const auto home = MakeLibrary(Library::LibraryType::HomeLibrary);
        // An operation without a branch would log nothing, and the row would fail after the wait
        // in Body() with an empty text.
        if (operation == "ssoRedirect") {
            analytics.LogSSORedirectEvent(QStringLiteral("https://sso.harbourside.example/"), QStringLiteral("harbourside"));
        } else if (operation == "login") {
            analytics.LogLoginEvent(Teacher(), false, std::nullopt);
        } else if (operation == "loginSso") {
            analytics.LogLoginEvent(Teacher(), true, std::nullopt);
        } else if (operation == "loginSsoRecord") {
            SchoolLoginUri school;
            school.SchoolId = SCHOOL;
            school.IdpCode = QStringLiteral("HARBOUR-IDP");
            school.SchoolName = QStringLiteral("Harbourside Primary");
            analytics.LogLoginEvent(Teacher(), true, school);
        } else if (operation == "noSchoolId") {
            analytics.LogLoginEvent(Teacher(false), false, std::nullopt);
        } else if (operation == "watchedCatalogue") {
            analytics.LogVideoWatchedEvent(Teacher(), CatalogueVideo(), supplementary);
        } else if (operation == "watchedCatalogueHome") {
            analytics.LogVideoWatchedEvent(Teacher(), CatalogueVideo(), home);
        } else if (operation == "watchedOffline") {
            analytics.LogVideoWatchedEvent(Teacher(), PlayableVideo<LocalVideo>(), home);
        } else if (operation == "download") {
            analytics.LogVideoDownloadEvent(Teacher(), PlayableVideo<WebPlayerVideo>(), supplementary);
        } else if (operation == "record") {
            // Given with seconds first but expected with clip first, because QJsonObject keeps its
            // keys sorted.
            analytics.LogVideoRecordedEvent(Teacher(), QJsonObject{{"seconds", 12}, {"clip", "a.mp4"}});
        } else if (operation == "upload") {
            analytics.LogVideoUploadedEvent(nullptr, QJsonArray{"x", 1});
        }
        QCOMPARE(t.Body(), expected);
    }

    // Only wireless and Ethernet adapters count, in the system's order, joined without spaces.
    void addresses_data()
    {
        QTest::addColumn<HostNames>("names");
        QTest::addColumn<QByteArray>("ip");
        using N = NetworkInformation;
        // No usable address is reported as null, not as an empty text.
        QTest::newRow("none") << HostNames{} << QByteArray("null");
        QTest::newRow("only loopback, mobile broadband and other adapters")
            << HostNames{{"127.0.0.1", N::IANA_SOFTWARE_LOOPBACK}, {"10.64.0.2", N::IANA_WWAN}, {"172.17.0.1", N::IANA_OTHER}}
            << QByteArray("null");
        QTest::newRow("IPv4 and IPv6 on one wireless adapter")
            << HostNames{{"192.168.1.20", N::IANA_IEEE80211}, {"fe80::1c2b:3a4d", N::IANA_IEEE80211}}
            << QByteArray(R"("192.168.1.20,fe80::1c2b:3a4d")");
        // The wired address comes first only because the system lists it first; neither kind is
        // preferred.
        QTest::newRow("wired and wireless among others")
            << HostNames{{"127.0.0.1", N::IANA_SOFTWARE_LOOPBACK}, {"10.1.1.5", N::IANA_ETHERNET},
                         {"10.64.0.2", N::IANA_WWAN}, {"192.168.1.20", N::IANA_IEEE80211}}
            << QByteArray(R"("10.1.1.5,192.168.1.20")");
    }
    void addresses()
    {
        QFETCH(HostNames, names);
        QFETCH(QByteArray, ip);
        SetMachine(names, WIFI);
        Bed t;
        t.analytics->LogLoginFailedEvent(QStringLiteral("x"));
        // The neighbouring members are part of the searched text, so an extra address at either
        // end of the list would make the check fail.
        QVERIFY(t.Body().contains(R"("Username":"N/A","Ip":)" + ip + R"(,"YearGroup":"0"})"));
    }

    void connectionType_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QByteArray>("member");
        // Without a profile the member is missing altogether; compare the address, which is sent
        // as null.
        QTest::newRow("no internet connection") << Profile{} << QByteArray();
        QTest::newRow("Wi-Fi") << WIFI << QByteArray(R"(,"ConnectionType":"WIFI")");
        QTest::newRow("mobile broadband") << Profile(NetworkInformation::ConnectionProfile{false, true})
                                          << QByteArray(R"(,"ConnectionType":"3G")");
        // LAN is the answer when neither flag is set.
        QTest::newRow("wired") << Profile(NetworkInformation::ConnectionProfile{false, false})
                               << QByteArray(R"(,"ConnectionType":"LAN")");
    }
    void connectionType()
    {
        QFETCH(Profile, profile);
        QFETCH(QByteArray, member);
        // The addresses play no part here, so the machine has none.
        SetMachine({}, profile);
        Bed t;
        t.analytics->LogLoginFailedEvent(QStringLiteral("x"));
        const QByteArray body = t.Body();
        // Finds the start of the platform's Data bag. The search text spans Os and Device, because
        // other parts of the event have a Data member as well.
        const int data = body.indexOf(R"("Platform":{"Os":"Windows","Data":{"Device":)");
        QVERIFY(data > 0);
        // Browser follows directly after the bag, so the brace before it closes the bag. The slice
        // leaves that brace out, which puts the last member at its very end.
        const int end = body.indexOf(R"(},"Browser":"N/A")", data);
        const QByteArray bag = body.mid(data, end - data);
        QVERIFY(bag.contains(R"(,"Manufacturer":)"));
        // An empty member needs its own check, since endsWith() is true for an empty text and
        // would prove nothing.
        if (member.isEmpty())
            QVERIFY(!bag.contains("ConnectionType"));
        else
            QVERIFY(bag.endsWith(member));
    }

    void versionHasThreeParts()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0.5.0"));
        Bed t;
        t.analytics->LogLoginFailedEvent(QStringLiteral("x"));
        QVERIFY(t.Body().contains(R"("Product":{"Name":"Pemberlux Windows 10 App","Data":null,"Version":"2.0.5"})"));
    }

    // A post that fails, and an event that cannot be built, are dropped: nothing reaches the
    // caller or the handling of unhandled failures.
    void failuresAreDropped_data()
    {
        // The first three rows break the post; the last two pass a null, so the event fails while
        // it is being built and is not sent.
        QTest::addColumn<QString>("failure");
        QTest::newRow("HTTP 500") << "500";
        QTest::newRow("dropped connection") << "drop";
        QTest::newRow("nobody listening") << "stopped";
        QTest::newRow("no video") << "video";
        QTest::newRow("no library") << "library";
    }
    void failuresAreDropped()
    {
        QFETCH(QString, failure);
        QStringList reported;
        // Collects the context of every failure that reaches the process-wide handler. The list
        // has to stay empty, as dropped events must not count as unhandled failures.
        Tasks::SetUnhandledErrorHandler(
            [&reported](const QString& context, std::exception_ptr) { reported.append(context); });
        Bed t;
        auto& service = t.bed.Service();
        const QString route = QStringLiteral("/v1/analytics/{account}/events");
        // Only the first call gets the 500, so the later event can succeed. The dropped connection
        // has no such limit, because Qt's second attempt would otherwise get through.
        if (failure == "500")
            service.Fault(FakeFamily::InternalApi, "POST", route, FakeFault::Status(500).OnlyCall(1));
        else if (failure == "drop")
            service.Fault(FakeFamily::InternalApi, "POST", route, FakeFault::Drop());
        else if (failure == "stopped")
            service.Stop();
        // The null is written with its type so that it stands for a catalogue video; a bare
        // nullptr would not say which kind of video is meant.
        if (failure == "video")
            t.analytics->LogVideoWatchedEvent(Teacher(), std::shared_ptr<Video>(), MakeLibrary(Library::LibraryType::HomeLibrary));
        else if (failure == "library")
            t.analytics->LogVideoDownloadEvent(Teacher(), PlayableVideo<WebPlayerVideo>(), nullptr);
        else
            t.analytics->LogLoginFailedEvent(QStringLiteral("x"));

        // Qt sends a request again once when its connection closes without an answer.
        if (failure == "500" || failure == "drop")
            QTRY_VERIFY(!t.bed.Log().Entries().isEmpty());
        else
            QTest::qWait(200);
        // A later event still goes through.
        if (failure != "stopped" && failure != "drop") {
            // Shows that one lost event does not block the next. The rows left out cannot pass
            // this: their service is stopped or keeps dropping connections.
            t.analytics->LogLoginFailedEvent(QStringLiteral("after"));
            // Exactly one body is expected, that of the later event, so the failed one must not
            // have reached the sink.
            QTRY_COMPARE(FakeInternalEndpoints::Bodies(service).size(), 1);
        }
        // For the two rows that skipped the check above this is the only limit on what the sink
        // may hold.
        QVERIFY(FakeInternalEndpoints::Bodies(service).size() <= 1);
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(", ")));
        // The handler refers to the local list, so it has to be removed before the list goes out
        // of scope.
        Tasks::SetUnhandledErrorHandler({});
    }

    // The instance may go (sign-out, a new region) while its events are on their way.
    void eventOutlivesTheInstance()
    {
        Bed t;
        t.analytics->LogLoginFailedEvent(QStringLiteral("typed name"));
        // Sending does not happen on the caller's path, so the event is still pending here and
        // must own everything it needs. Body() uses only the bed and keeps working without the
        // instance.
        t.analytics.reset();
        QVERIFY(t.Body().contains(R"("Data":{"username":"typed name"})"));
    }
};

// The guiless main creates a QCoreApplication, which gives the event loop and the application
// version these tests need without a display.
QTEST_GUILESS_MAIN(tst_AnalyticsServices)
#include "tst_AnalyticsServices.moc"
