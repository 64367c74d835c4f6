/*
 * Runs each playlist and favourites operation of the client against a fake service that keeps real
 * lists, and checks the raw request, the decoded answer and the change left on the server. Each
 * test builds a Service of its own, so it starts from the same seeded playlists and an empty
 * request log. The operations that change something give no result, so their effect is read back
 * with a second call or straight from the fake's store. The later tests set a fault first and pin
 * down which exception or empty result each kind of bad answer leads to.
 */
#include "fakeservice/endpoints/playlists/FakePlaylistEndpoints.h"
#include "platform/system/Timing.h"
#include "rest/PlaylistApis.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/ExpectedRequest.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <functional>

using OnlineApis::PlaylistApis;
using namespace std::chrono_literals;

namespace {

// These ids name entries in the fake's seeded data, and the tests below rely on the titles and the
// order found there. Some are written in upper case on purpose of no account to QUuid, which holds
// the value and not the text; addresses are expected in lower case without braces.
const QUuid FAVOURITES("{9c4b2a1d-7e6f-4058-a3b2-c1d0e9f8a7b6}");
const QUuid SCIENCE("{a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d}");
const QUuid MATHS("{b2c3d4e5-f6a7-4b8c-9d0e-1f2a3b4c5d6e}");
const QUuid PLANT_CELLS("{1A7C3E52-9B04-4D6F-8E21-3C5B7A9D0F14}");
const QUuid WEATHER("{2b8d4f63-0c15-4e7a-9f32-4d6c8b0e1a25}");
const QUuid FRACTIONS("{3c9e5a74-1d26-4f8b-8a43-5e7d9c1f2b36}");
const QUuid ADAPTATIONS("{4daf6b85-2e37-4a9c-9b54-6f8e0d2a3c47}");

// The operations on a playlist object address it by its id. The name is the same whatever the id,
// so a rename test using MATHS also shows that the object's own name is not what gets sent.
// Passing nullopt gives a playlist that has no id yet.
std::shared_ptr<Playlist> PlaylistWithId(std::optional<QUuid> id)
{
    auto playlist = std::make_shared<Playlist>();
    playlist->SetId(id);
    playlist->SetName(QStringLiteral("Year 5 Science"));
    return playlist;
}

struct Service : ClientHarness<PlaylistApis>
{
    std::shared_ptr<FakePlaylistEndpoints> playlists = FakePlaylistEndpoints::Install(fixture.Service());

    // Reads the fake's own store instead of asking the client, so a rename is checked
    // independently of the client's decoding. The ids are compared as QUuid, which makes case and
    // braces irrelevant. An unknown id gives an empty string.
    QString NameOf(const QUuid& id)
    {
        for (const QJsonObject& playlist : playlists->Playlists()) {
            if (QUuid::fromString(playlist.value("Id").toString()) == id)
                return playlist.value("Name").toString();
        }
        return {};
    }
};

// Keeps the order of the list, because the tests check the order as well as the content. The
// pointer must not be null.
QStringList Titles(const Playlist::VideoList& videos)
{
    QStringList titles;
    for (const auto& video : videos->Items())
        titles << video->Title();
    return titles;
}

using Call = std::function<void(PlaylistApis&)>;

} // namespace

// Needed for storing both types in the QVariant columns of the data tables. Call wraps operations
// with different arguments and results into one type.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(ExpectedRequest)

class tst_PlaylistApis : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }

    // Every operation: verb, raw address, body, the bearer of the client's token and
    // nothing else that authenticates.
    void sendsTheRequestOfEachOperation_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<ExpectedRequest>("expected");
        // The rows capture this pointer by value, which keeps the playlist alive after this
        // function has returned and until the last row has run. A capture by reference would
        // dangle by then.
        const auto science = PlaylistWithId(SCIENCE);
        QTest::newRow("EnumerateFavouritesPlaylist")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.EnumerateFavouritesPlaylist({})); })
            << ExpectedRequest{"GET", "/v1/favourites", {}, {}};
        QTest::newRow("AddToFavouritesPlaylist")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.AddToFavouritesPlaylist(FRACTIONS, {})); })
            << ExpectedRequest{"POST", "/v1/favourites/videos/3c9e5a74-1d26-4f8b-8a43-5e7d9c1f2b36", {}, {}};
        QTest::newRow("RemoveFromFavouritesPlaylist") << Call([](PlaylistApis& c) {
            TestSupport::Run(c.RemoveFromFavouritesPlaylist(PLANT_CELLS, {}));
        }) << ExpectedRequest{"DELETE", "/v1/favourites/videos/1a7c3e52-9b04-4d6f-8e21-3c5b7a9d0f14", {}, {}};
        QTest::newRow("EnumeratePlaylists")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.EnumeratePlaylists({})); })
            << ExpectedRequest{"GET", "/v1/playlists", {}, {}};
        QTest::newRow("EnumeratePlaylistVideos")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.EnumeratePlaylistVideos(SCIENCE, {})); })
            << ExpectedRequest{"GET", "/v1/playlists/a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d", {}, {}};
        // Both arguments have the same type, so the compiler cannot notice when they are swapped.
        // Two different ids in the expected path fix the order: first the playlist, then the
        // video.
        QTest::newRow("AddToPlaylist playlist then video")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.AddToPlaylist(MATHS, FRACTIONS, {})); })
            << ExpectedRequest{"POST",
                               "/v1/playlists/b2c3d4e5-f6a7-4b8c-9d0e-1f2a3b4c5d6e/videos/"
                               "3c9e5a74-1d26-4f8b-8a43-5e7d9c1f2b36",
                               {},
                               {}};
        QTest::newRow("RemoveFromPlaylist playlist then video")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.RemoveFromPlaylist(SCIENCE, WEATHER, {})); })
            << ExpectedRequest{"DELETE",
                               "/v1/playlists/a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d/videos/"
                               "2b8d4f63-0c15-4e7a-9f32-4d6c8b0e1a25",
                               {},
                               {}};
        // Properties that were never set are written too: null for the dates, the id and the short
        // code, 0 for the numbers and [] for the two lists. Name is the one value that comes from
        // the argument.
        QTest::newRow("CreatePlaylist writes every property")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.CreatePlaylist("Rocks", {})); })
            << ExpectedRequest{
                   "POST", "/v1/playlists",
                   R"({"DateCreated":null,"DateModified":null,"Id":null,"Name":"Rocks","PrivacyId":0,
                                   "Type":0,"VideoCount":0,"ShortCode":null,"VideoIds":[],"Videos":[]})",
                   "application/json; charset=utf-8"};
        // A space must become %20 and not a plus sign. A bare & would end the value, and the
        // server would read the name as "Term 1 ".
        QTest::newRow("RenamePlaylist keeps spaces and ampersand in the value")
            << Call([science](PlaylistApis& c) {
                   TestSupport::Run(c.RenamePlaylist(science, "Term 1 & 2", {}));
               })
            << ExpectedRequest{
                   "PUT",
                   "/v1/playlists/a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d?newname=Term%201%20%26%202",
                   {},
                   {}};
        // A bare # would start the fragment and cut the name down to "a". The characters ?, / and
        // = are escaped as well, giving %3F, %2F and %3D.
        QTest::newRow("RenamePlaylist escapes #, ? and /")
            << Call([science](PlaylistApis& c) {
                   TestSupport::Run(c.RenamePlaylist(science, "a#b?c/d=e", {}));
               })
            << ExpectedRequest{"PUT",
                               "/v1/playlists/a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d?newname=a%23b%3Fc%2Fd%3De",
                               {},
                               {}};
        // The new name is a query value: "." and ".." are only text there.
        for (const char* dots : {".", ".."}) {
            // dots points to a string literal, which lives as long as the program, so copying just
            // the pointer into the lambda is enough.
            QTest::addRow("RenamePlaylist to %s", dots)
                << Call([science, dots](PlaylistApis& c) {
                       TestSupport::Run(c.RenamePlaylist(science, QString::fromLatin1(dots), {}));
                   })
                << ExpectedRequest{"PUT",
                                   "/v1/playlists/a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d?newname=" + QByteArray(dots),
                                   {},
                                   {}};
        }
        QTest::newRow("DeletePlaylist")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.DeletePlaylist(PlaylistWithId(MATHS), {})); })
            << ExpectedRequest{"DELETE", "/v1/playlists/b2c3d4e5-f6a7-4b8c-9d0e-1f2a3b4c5d6e", {}, {}};
        // Here the word "share" comes before the id, unlike the videos addresses, where the fixed
        // word follows it.
        QTest::newRow("SharePlaylist")
            << Call([science](PlaylistApis& c) { TestSupport::Run(c.SharePlaylist(science, {})); })
            << ExpectedRequest{"POST", "/v1/playlists/share/a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d", {}, {}};
    }

    void sendsTheRequestOfEachOperation()
    {
        QFETCH(Call, call);
        QFETCH(ExpectedRequest, expected);
        Service service;
        FakeRequest received;
        CallAndCompareRequest(
            service.fixture, [&] { call(service.client); }, expected, received);
        // The checks inside CallAndCompareRequest can end that function but not this one, so a
        // failure there has to be picked up here before received is used.
        if (QTest::currentTestFailed())
            return;
        // The list must hold exactly one value, so a second Authorization header would fail too.
        QCOMPARE(received.HeaderValues("Authorization"),
                 QList<QByteArray>{"Bearer " + service.token.access_token.toLatin1()});
        QVERIFY(!received.HasHeader("x-api-auth-token"));
        QCOMPARE(received.answerStatus, 200);
    }

    void decodesTheFavouritesAndThePlaylists()
    {
        Service service;
        const auto favourites = TestSupport::Run(service.client.EnumerateFavouritesPlaylist({}));
        QVERIFY(favourites);
        QCOMPARE(favourites->Id(), std::optional<QUuid>(FAVOURITES));
        QCOMPARE(favourites->Type(), Playlist::PlaylistType::Favourites);
        QCOMPARE(favourites->VideoCount(), 2);
        QCOMPARE(Titles(favourites->Videos()), (QStringList{"Plant Cells", "Animal Adaptations"}));
        QCOMPARE(favourites->Videos()->Items().first()->Id(), std::optional<QUuid>(PLANT_CELLS));
        // The ids are optional in the model, hence the element type. They come in the same order
        // as the videos above.
        QCOMPARE(favourites->VideoIds()->Items(), (QList<std::optional<QUuid>>{PLANT_CELLS, ADAPTATIONS}));

        const auto lists = TestSupport::Run(service.client.EnumeratePlaylists({}));
        QVERIFY(lists);
        QCOMPARE(lists->size(), 2);
        QCOMPARE(lists->at(0)->Name(), QStringLiteral("Year 5 Science"));
        QCOMPARE(lists->at(0)->PrivacyId(), 2);
        QCOMPARE(lists->at(0)->ShortCode(), QStringLiteral("Y5SCI2"));
        // The expected time is wrapped because the property is an optional and QCOMPARE wants the
        // same type on both sides.
        QCOMPARE(lists->at(0)->DateCreated(),
                 std::optional(QDateTime(QDate(2023, 11, 6), QTime(10, 0), Qt::UTC)));
        QCOMPARE(lists->at(1)->Name(), QStringLiteral("Maths warm-ups"));
        // The second playlist has no short code, which reads as an empty string. Qt treats null
        // and empty strings as equal here.
        QCOMPARE(lists->at(1)->ShortCode(), QString());

        const auto science = TestSupport::Run(service.client.EnumeratePlaylistVideos(SCIENCE, {}));
        QVERIFY(science);
        QCOMPARE(Titles(science->Videos()),
                 (QStringList{"Plant Cells", "Weather & Seasons", "Animal Adaptations"}));
        QCOMPARE(science->Videos()->Items().at(1)->Duration(), 1845);
        QCOMPARE(science->Videos()->Items().at(1)->Filesize(), qint64(254113802));
    }

    // The server's own lists change with the calls, and the client reads them back.
    void playlistsAreCreatedFilledEmptiedRenamedSharedAndDeleted()
    {
        Service service;
        auto& client = service.client;
        TestSupport::Run(client.CreatePlaylist(QStringLiteral("Rocks & Minerals"), {}));
        // Creating returns nothing, so the new id has to be found by listing again. The seeded two
        // become three, and the fake puts the new one last.
        auto lists = *TestSupport::Run(client.EnumeratePlaylists({}));
        QCOMPARE(lists.size(), 3);
        const auto rocks = lists.last();
        QCOMPARE(rocks->Name(), QStringLiteral("Rocks & Minerals"));
        QVERIFY(rocks->Id());
        // The request for a new playlist carries PrivacyId 0, so the 1 read back is a value chosen
        // by the server.
        QCOMPARE(rocks->PrivacyId(), 1);

        // Two videos go in and the first comes out again. That one title is left shows that the
        // removal hit the right video and did not empty the list.
        TestSupport::Run(client.AddToPlaylist(*rocks->Id(), FRACTIONS, {}));
        TestSupport::Run(client.AddToPlaylist(*rocks->Id(), WEATHER, {}));
        TestSupport::Run(client.RemoveFromPlaylist(*rocks->Id(), FRACTIONS, {}));
        QCOMPARE(Titles(TestSupport::Run(client.EnumeratePlaylistVideos(*rocks->Id(), {}))->Videos()),
                 QStringList{"Weather & Seasons"});

        TestSupport::Run(client.RenamePlaylist(rocks, QStringLiteral("Rocks, Gems & Minerals #2?"), {}));
        // The name holds a comma, &, # and ?, and the last two characters would be lost if # went
        // out bare. The store must hold it unchanged.
        QCOMPARE(service.NameOf(*rocks->Id()), QStringLiteral("Rocks, Gems & Minerals #2?"));

        const auto share = TestSupport::Run(client.SharePlaylist(rocks, {}));
        QVERIFY(share);
        QCOMPARE(share->ShareCode().size(), 6);
        QCOMPARE(share->ShortUrl(),
                 service.fixture.Service().BaseUrl(FakeFamily::Web) + "/p/" + share->ShareCode());
        // Sharing again must give the code that already exists, not a new one.
        QCOMPARE(TestSupport::Run(client.SharePlaylist(rocks, {}))->ShareCode(), share->ShareCode());

        TestSupport::Run(client.DeletePlaylist(rocks, {}));
        QCOMPARE(TestSupport::Run(client.EnumeratePlaylists({}))->size(), 2);
        try {
            // rocks is the client's own object and still has its id after the deletion, so it can
            // be used to ask for the playlist that is gone.
            TestSupport::Run(client.EnumeratePlaylistVideos(*rocks->Id(), {}));
            QFAIL("a deleted playlist is not found");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(404));
        }
    }

    void favouritesAreFilledAndEmptied()
    {
        Service service;
        TestSupport::Run(service.client.AddToFavouritesPlaylist(FRACTIONS, {}));
        TestSupport::Run(service.client.RemoveFromFavouritesPlaylist(PLANT_CELLS, {}));
        const auto favourites = TestSupport::Run(service.client.EnumerateFavouritesPlaylist({}));
        // The seeded pair is Plant Cells and Animal Adaptations. The added video goes to the end
        // and the first one is removed, so the count stays at 2 and the titles are what shows the
        // change.
        QCOMPARE(Titles(favourites->Videos()),
                 (QStringList{"Animal Adaptations", "Fractions in the Kitchen"}));
        QCOMPARE(favourites->VideoCount(), 2);
    }

    void renameSendsTheWholeName()
    {
        Service service;
        TestSupport::Run(
            service.client.RenamePlaylist(PlaylistWithId(MATHS), QStringLiteral("Term 1 & 2 revision"), {}));
        // An unescaped & would split the name into two query items.
        QCOMPARE(service.Last().RawQueryItems().size(), 1);
        QCOMPARE(service.NameOf(MATHS), QStringLiteral("Term 1 & 2 revision"));
    }

    // An empty name still sends the key; the server refuses it, which is an ordinary failure.
    void renameToAnEmptyName()
    {
        Service service;
        try {
            TestSupport::Run(service.client.RenamePlaylist(PlaylistWithId(MATHS), QString(), {}));
            QFAIL("the server refuses an empty name");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(400));
        }
        // The equals sign with nothing behind it shows that the key was sent with an empty value,
        // not dropped.
        QCOMPARE(service.Last().rawTarget,
                 QByteArray("/v1/playlists/b2c3d4e5-f6a7-4b8c-9d0e-1f2a3b4c5d6e?newname="));
        // After the refusal the server still has the seeded name.
        QCOMPARE(service.NameOf(MATHS), QStringLiteral("Maths warm-ups"));
    }

    void aPlaylistWithoutIdSendsNothing_data()
    {
        QTest::addColumn<Call>("call");
        // Each of the three operations takes the id from the playlist object, so none of them can
        // build an address for this one.
        const auto noId = PlaylistWithId(std::nullopt);
        QTest::newRow("rename") << Call(
            [noId](PlaylistApis& c) { TestSupport::Run(c.RenamePlaylist(noId, "x", {})); });
        QTest::newRow("delete") << Call(
            [noId](PlaylistApis& c) { TestSupport::Run(c.DeletePlaylist(noId, {})); });
        QTest::newRow("share") << Call(
            [noId](PlaylistApis& c) { TestSupport::Run(c.SharePlaylist(noId, {})); });
    }
    void aPlaylistWithoutIdSendsNothing()
    {
        QFETCH(Call, call);
        Service service;
        // A playlist that lacks an id and a null pointer are told apart: the first is an
        // InvalidOperationException, the second an ArgumentNullException. The null check does not
        // depend on the row and is simply repeated for each.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, call(service.client));
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException,
                                 TestSupport::Run(service.client.DeletePlaylist(nullptr, {})));
        // Gives a request that was sent in spite of the exception time to reach the fake before
        // the log is counted.
        QTest::qWait(30);
        QCOMPARE(service.fixture.Log().Count(), 0);
    }

    // The operations without a result accept any 2xx answer and never read it.
    void resultlessOperationsIgnoreTheAnswerBody_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("pattern");
        const auto science = PlaylistWithId(SCIENCE);
        // The parts in braces stand for the ids in the address, so the fault applies whatever id
        // the call uses.
        QTest::newRow("AddToPlaylist")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.AddToPlaylist(SCIENCE, WEATHER, {})); })
            << QByteArray("POST") << "/v1/playlists/{id}/videos/{v}";
        QTest::newRow("RemoveFromPlaylist")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.RemoveFromPlaylist(SCIENCE, WEATHER, {})); })
            << QByteArray("DELETE") << "/v1/playlists/{id}/videos/{v}";
        QTest::newRow("AddToFavouritesPlaylist")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.AddToFavouritesPlaylist(WEATHER, {})); })
            << QByteArray("POST") << "/v1/favourites/videos/{v}";
        QTest::newRow("RemoveFromFavouritesPlaylist")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.RemoveFromFavouritesPlaylist(WEATHER, {})); })
            << QByteArray("DELETE") << "/v1/favourites/videos/{v}";
        QTest::newRow("CreatePlaylist")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.CreatePlaylist("x", {})); })
            << QByteArray("POST") << "/v1/playlists";
        QTest::newRow("RenamePlaylist")
            << Call([science](PlaylistApis& c) { TestSupport::Run(c.RenamePlaylist(science, "x", {})); })
            << QByteArray("PUT") << "/v1/playlists/{id}";
        QTest::newRow("DeletePlaylist")
            << Call([science](PlaylistApis& c) { TestSupport::Run(c.DeletePlaylist(science, {})); })
            << QByteArray("DELETE") << "/v1/playlists/{id}";
    }
    void resultlessOperationsIgnoreTheAnswerBody()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, pattern);
        Service service;
        // The status is a 2xx other than 200 and the body is no JSON, so a client that insisted on
        // 200 or parsed the body would throw. The content type is text/plain because an HTML
        // answer is treated as a failure, as the next test shows.
        service.fixture.Service().Fault(FakeFamily::MainApi, method, pattern,
                                        FakeFault::Status(202).WithBody("<not json>", "text/plain"));
        call(service.client);
        // Proves that the fault answered and not the fake's ordinary endpoint, which gives 200.
        QCOMPARE(service.Last().answerStatus, 202);
    }

    // A captive portal or proxy answers in the service's place with a sign-in page: that
    // is no answer of the service, whether the call reads a result or not.
    void aWebPageInsteadOfTheServiceFails_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("contentType");
        const auto science = PlaylistWithId(SCIENCE);
        QTest::newRow("EnumeratePlaylists, a result")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.EnumeratePlaylists({})); }) << QByteArray("GET")
            << "/v1/playlists" << QByteArray("text/html");
        // The content type carries a charset parameter here, so a comparison with the whole header
        // value would miss it.
        QTest::newRow("EnumerateFavouritesPlaylist, a record")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.EnumerateFavouritesPlaylist({})); })
            << QByteArray("GET") << "/v1/favourites" << QByteArray("text/html; charset=utf-8");
        // Media types do not depend on case, so the mixed spelling must be recognised too.
        QTest::newRow("RenamePlaylist, no result")
            << Call([science](PlaylistApis& c) { TestSupport::Run(c.RenamePlaylist(science, "x", {})); })
            << QByteArray("PUT") << "/v1/playlists/{id}" << QByteArray("Text/HTML");
        // The same id serves as playlist and video because the fault answers before the ids can
        // matter.
        QTest::newRow("AddToPlaylist, no result")
            << Call([](PlaylistApis& c) { TestSupport::Run(c.AddToPlaylist(SCIENCE, SCIENCE, {})); })
            << QByteArray("POST") << "/v1/playlists/{id}/videos/{videoId}" << QByteArray("text/html");
    }
    void aWebPageInsteadOfTheServiceFails()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, pattern);
        QFETCH(QByteArray, contentType);
        Service service;
        service.fixture.Service().Fault(
            FakeFamily::MainApi, method, pattern,
            FakeFault::Body("<html><body>Sign in to the guest network</body></html>", contentType));
        try {
            call(service.client);
            QFAIL("a web page must fail the call");
        } catch (const HttpRequestException& error) {
            // The message has to tell what happened and name the method of the call, since the
            // status of 200 by itself explains nothing.
            QVERIFY2(error.Message().contains("web page"), qPrintable(error.Message()));
            QVERIFY2(error.Message().contains(QString::fromLatin1(method)), qPrintable(error.Message()));
            // The error keeps the real status, even though 200 normally means success.
            QCOMPARE(error.StatusCode(), std::optional<int>(200));
        }
        QCOMPARE(service.Last().answerStatus, 200);
    }

    // Any other answer that is not JSON says which call it broke and what came instead.
    void aJsonErrorNamesTheCallAndTheContentType()
    {
        Service service;
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/playlists",
                                        FakeFault::Body("Service temporarily unavailable", "text/plain"));
        try {
            TestSupport::Run(service.client.EnumeratePlaylists({}));
            QFAIL("text is not a list");
        } catch (const JsonException& error) {
            // The address in the message is relative to the host, without the leading slash that
            // the request itself has.
            QVERIFY2(error.Message().contains("GET v1/playlists"), qPrintable(error.Message()));
            QVERIFY2(error.Message().contains("text/plain"), qPrintable(error.Message()));
        }
    }

    void jsonNullGivesNoResult()
    {
        Service service;
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "^.*$", FakeFault::JsonNull());
        // The single records come as shared pointers, so null JSON gives a null pointer. The list
        // of playlists comes as an optional and is left without a value.
        QCOMPARE(TestSupport::Run(service.client.EnumerateFavouritesPlaylist({})), nullptr);
        QCOMPARE(TestSupport::Run(service.client.EnumeratePlaylistVideos(SCIENCE, {})), nullptr);
        QVERIFY(!TestSupport::Run(service.client.EnumeratePlaylists({})).has_value());
    }

    void anEmptyArrayIsAnEmptyList()
    {
        Service service;
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/playlists",
                                        FakeFault::Body("[]", FakeResponse::JSON_TYPE));
        const auto lists = TestSupport::Run(service.client.EnumeratePlaylists({}));
        // An empty array is an answer with nothing in it: the optional has a value and the list is
        // empty. Together with the null test above this keeps "no answer" and "no playlists"
        // apart.
        QVERIFY(lists.has_value());
        QVERIFY(lists->isEmpty());
    }

    void statusFailuresAreHttpRequestErrors_data()
    {
        QTest::addColumn<int>("status");
        // The exception type is the point of this row: even for 401 the call must raise
        // HttpRequestException.
        QTest::newRow("401 is not the unauthorized-access error") << 401;
        QTest::newRow("404 is not an empty result") << 404;
        QTest::newRow("500") << 500;
    }
    void statusFailuresAreHttpRequestErrors()
    {
        QFETCH(int, status);
        Service service;
        service.fixture.Service().Fault(FakeFamily::MainApi, "*", "^.*$", FakeFault::Status(status));
        // One call of each kind: a record, a list, a share answer and an operation without a
        // result. The lambdas refer to the local service and run before it goes out of scope.
        const std::function<void()> calls[] = {
            [&] { TestSupport::Run(service.client.EnumerateFavouritesPlaylist({})); },
            [&] { TestSupport::Run(service.client.EnumeratePlaylists({})); },
            [&] { TestSupport::Run(service.client.SharePlaylist(PlaylistWithId(SCIENCE), {})); },
            [&] { TestSupport::Run(service.client.AddToPlaylist(SCIENCE, WEATHER, {})); },
        };
        for (const auto& call : calls) {
            try {
                call();
                QFAIL("a failing status must fail the call");
            } catch (const UnauthorizedAccessException&) {
                QFAIL("no playlist call raises the unauthorized-access error");
            } catch (const HttpRequestException& error) {
                QCOMPARE(error.StatusCode(), std::optional<int>(status));
            }
        }
    }

    // The service refuses a call without a token, and a bare "Bearer" is what goes out.
    void aNullTokenSendsTheBareScheme()
    {
        Service service;
        // A second client on the same fake, with an empty token in place of the harness's own. Its
        // requests land in the same log, so service.Last() sees them.
        PlaylistApis anonymous(service.fixture.Service().BaseUrl(FakeFamily::MainApi), LoginToken());
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, TestSupport::Run(anonymous.EnumeratePlaylists({})));
        // The raw header block is searched because the space after the scheme must be there, and a
        // parsed value could have been trimmed.
        QVERIFY(service.Last().rawHead.contains("\r\nAuthorization: Bearer \r\n"));
        QCOMPARE(service.Last().answerStatus, 401);
    }

    void theAnswerTimeOfThirtySecondsIsAccepted()
    {
        Service service;
        // The delay goes through Timing::Scaled, so it follows the scale set in initTestCase and
        // the test does not wait 17 real seconds. The late answer must still be decoded in full.
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/playlists",
                                        FakeFault::Delay(Timing::Scaled(17s)));
        QCOMPARE(TestSupport::Run(service.client.EnumeratePlaylists({}))->size(), 2);
    }

    void aBadEndpointFailsTheConstructor()
    {
        // The address has no scheme. The constructor itself must throw, so a wrong setting shows
        // up before the first call.
        QVERIFY_THROWS_EXCEPTION(FormatException,
                                 PlaylistApis(QStringLiteral("api.example/v1"), LoginToken()));
    }
};

QTEST_GUILESS_MAIN(tst_PlaylistApis)
#include "tst_PlaylistApis.moc"
