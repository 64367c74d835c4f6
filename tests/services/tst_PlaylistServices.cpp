// The playlist service against the local service: favourites first, routing by playlist
// type, the refusals raised before anything is sent, and the videos of a playlist.
#include "fakeservice/endpoints/playlists/FakePlaylistEndpoints.h"
#include "platform/system/Timing.h"
#include "services/PlaylistServices.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QTest>

using TestSupport::Run;
using PlaylistType = Playlist::PlaylistType;

namespace {

// The first three are the playlists the local service is expected to list, in this order, so they
// must agree with its data. VIDEO is the one the tests add, remove and hold locally.
const QUuid FAVOURITES = QUuid::fromString(QStringLiteral("9c4b2a1d-7e6f-4058-a3b2-c1d0e9f8a7b6"));
const QUuid SCIENCE = QUuid::fromString(QStringLiteral("a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d"));
const QUuid MATHS = QUuid::fromString(QStringLiteral("b2c3d4e5-f6a7-4b8c-9d0e-1f2a3b4c5d6e"));
const QUuid VIDEO = QUuid::fromString(QStringLiteral("2b8d4f63-0c15-4e7a-9f32-4d6c8b0e1a25"));

// Gives an id the form it has in request paths; QUuid would otherwise put braces around it.
QByteArray Text(const QUuid& id)
{
    return id.toByteArray(QUuid::WithoutBraces);
}

// The inner bed comes first because the other members are initialised from it. `playlists` is the
// endpoint's own state, which lets a test check what a call changed as well as what it sent.
struct Bed
{
    ServiceTestBed bed;
    std::shared_ptr<FakePlaylistEndpoints> playlists = bed.Endpoints().playlists;
    PlaylistServices service{bed.AppSettings(), SignedInToken()};
};

// Builds a playlist in memory only, without a request. The type may be a value cast from an int
// that the enum doesn't name, and a missing id stands for a playlist the service can't address.
std::shared_ptr<Playlist> MakePlaylist(PlaylistType type, std::optional<QUuid> id)
{
    auto playlist = std::make_shared<Playlist>();
    playlist->SetType(type);
    playlist->SetId(id);
    playlist->SetName(QStringLiteral("Listed"));
    return playlist;
}

// Like MakePlaylist, this sends nothing; leave the id out to provoke the refusals.
std::shared_ptr<Video> MakeVideo(std::optional<QUuid> id, const QString& title = {})
{
    auto video = std::make_shared<Video>();
    video->SetId(id);
    video->SetTitle(title);
    return video;
}

// Reads the ids in the order the endpoint holds them. A missing or non-array "VideoIds" gives an
// empty list, because toArray() then returns an empty array.
QList<QUuid> IdsIn(const QJsonObject& playlist)
{
    QList<QUuid> ids;
    for (const QJsonValue& id : playlist.value(QStringLiteral("VideoIds")).toArray())
        ids.append(QUuid::fromString(id.toString()));
    return ids;
}

} // namespace

// Most expectations come in two parts: the result of the call, and the requests the bed logged for
// it. The log starts empty with each new Bed, so the counts cover one test only.
class tst_PlaylistServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }

    void favouritesComeFirst()
    {
        Bed bed;
        const auto playlists = Run(bed.service.EnumeratePlaylists({}));
        // Stops the test on a wrong size before the elements are indexed.
        QCOMPARE(playlists.size(), 3);
        QCOMPARE(playlists[0]->Type(), PlaylistType::Favourites);
        QCOMPARE(playlists[0]->Id(), std::optional<QUuid>(FAVOURITES));
        QCOMPARE(playlists[1]->Id(), std::optional<QUuid>(SCIENCE));
        QCOMPARE(playlists[2]->Id(), std::optional<QUuid>(MATHS));
        // Compares the full log, so an extra, missing or reordered request fails. The outer
        // parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(bed.bed.Requests(), (QByteArrayList{"GET /v1/favourites", "GET /v1/playlists"}));
    }

    void answersWithoutListsLeaveTheirPart_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<QUuid>>("listed");
        // An empty array and a null answer must have the same effect: the favourites stand alone.
        QTest::newRow("favourites only, no playlists")
            << "/v1/playlists" << QByteArray("[]") << QList<QUuid>{FAVOURITES};
        QTest::newRow("favourites only, null playlists")
            << "/v1/playlists" << QByteArray("null") << QList<QUuid>{FAVOURITES};
        // Without favourites the two playlists move up; no empty entry is left at the head.
        QTest::newRow("no favourites")
            << "/v1/favourites" << QByteArray("null") << QList<QUuid>{SCIENCE, MATHS};
    }
    void answersWithoutListsLeaveTheirPart()
    {
        QFETCH(QString, route);
        QFETCH(QByteArray, answer);
        Bed bed;
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", route,
                                FakeFault::Body(answer, FakeResponse::JSON_TYPE));
        QList<QUuid> listed;
        for (const auto& playlist : Run(bed.service.EnumeratePlaylists({})))
            listed.append(*playlist->Id());
        // Compares with the "listed" column of the current row, order included.
        QTEST(listed, "listed");
    }

    // Each of these is refused at the call, before any task exists, and sends nothing.
    void refusalsSendNothing_data()
    {
        QTest::addColumn<QString>("operation");
        // Held as an int so that a row can carry 7, which the rows below use as an unknown type.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("playlistHasId");
        QTest::addColumn<bool>("videoHasId");
        QTest::addColumn<QString>("message");
        const int playlist = int(PlaylistType::Playlist);
        const int favourites = int(PlaylistType::Favourites);
        // The one message expected for a missing id, whether it is the playlist's or the video's.
        const QString noValue = QStringLiteral("Nullable object must have a value.");
        // Three operations with two rows each and two with four each make 14 rows. addRow formats
        // the operation into the name, which keeps the names distinct.
        for (const char* operation : {"rename", "delete", "share"}) {
            // Both ids are present, so the type is the only ground for refusal. The three
            // operations share one message, although its constant speaks of renaming.
            QTest::addRow("%s the favourites", operation)
                << operation << favourites << true << true << PlaylistServices::CANNOT_RENAME_FAVOURITES;
            QTest::addRow("%s a playlist without id", operation)
                << operation << playlist << false << true << noValue;
        }
        for (const char* operation : {"add", "remove"}) {
            // The ids are complete here as well, which leaves the type as the only reason.
            QTest::addRow("%s to a playlist of unknown type", operation)
                << operation << 7 << true << true << PlaylistServices::UNEXPECTED_PLAYLIST_TYPE;
            QTest::addRow("%s to a playlist without id", operation)
                << operation << playlist << false << true << noValue;
            QTest::addRow("%s a video without id", operation)
                << operation << playlist << true << false << noValue;
            // The favourites are addressed without a playlist id, but the video's id is still
            // required.
            QTest::addRow("%s a video without id to the favourites", operation)
                << operation << favourites << true << false << noValue;
        }
    }
    void refusalsSendNothing()
    {
        QFETCH(QString, operation);
        QFETCH(int, type);
        QFETCH(bool, playlistHasId);
        QFETCH(bool, videoHasId);
        Bed bed;
        // std::optional(SCIENCE) and std::nullopt meet in one conditional expression, so the id
        // has to be wrapped explicitly.
        const auto playlist =
            MakePlaylist(PlaylistType(type), playlistHasId ? std::optional(SCIENCE) : std::nullopt);
        const auto video = MakeVideo(videoHasId ? std::optional(VIDEO) : std::nullopt);
        QString message;
        // The calls are deliberately not passed to Run: the exception has to leave the call
        // itself. A refusal that came only through the returned task would be dropped by the cast
        // to void.
        try {
            if (operation == "rename")
                (void)bed.service.RenamePlaylist({}, playlist, QStringLiteral("New name"));
            else if (operation == "delete")
                (void)bed.service.DeletePlaylist({}, playlist);
            else if (operation == "share")
                (void)bed.service.SharePlaylist({}, playlist);
            else if (operation == "add")
                (void)bed.service.AddToPlaylist({}, playlist, video);
            else
                (void)bed.service.RemoveFromPlaylist({}, playlist, video);
        } catch (const InvalidOperationException& error) {
            message = error.Message();
        }
        // The message stays empty if nothing was thrown, so a missing refusal fails here.
        QTEST(message, "message");
        // No request was logged, so the refusal came before any sending.
        QCOMPARE(bed.bed.Log().Count(), 0);
    }

    void videosOfAnUnknownTypeAreRefused()
    {
        Bed bed;
        try {
            // Unlike the calls above, this one goes through Run, so the refusal may come from the
            // call or from its task.
            Run(bed.service.EnumeratePlaylistVideos({}, MakePlaylist(PlaylistType(7), SCIENCE), true));
            // Reached only if no exception was thrown.
            QFAIL("an unknown playlist type must be refused");
        } catch (const InvalidOperationException& error) {
            QCOMPARE(error.Message(), PlaylistServices::UNEXPECTED_PLAYLIST_TYPE);
        }
        // A known type without an id is refused too, here with refresh off where the call above
        // had it on.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 Run(bed.service.EnumeratePlaylistVideos(
                                     {}, MakePlaylist(PlaylistType::Playlist, std::nullopt), false)));
        QCOMPARE(bed.bed.Log().Count(), 0);
    }

    // Without a refresh the service hands back the videos the playlist object already holds.
    void favouritesWithoutRefreshAreTheCallersOwn()
    {
        Bed bed;
        const auto favourites = MakePlaylist(PlaylistType::Favourites, FAVOURITES);
        const auto first = MakeVideo(VIDEO, QStringLiteral("Held"));
        // A newly created id is unknown to the local service, so this video can only have come
        // from the caller's object.
        const auto second = MakeVideo(QUuid::createUuid(), QStringLiteral("Also held"));
        favourites->Videos()->Add(first);
        favourites->Videos()->Add(second);

        const auto videos = Run(bed.service.EnumeratePlaylistVideos({}, favourites, false));
        // The elements are shared pointers, so this demands the very same objects in the same
        // order, not equal copies.
        QCOMPARE(videos, (PlaylistServices::VideoList{first, second}));
        QCOMPARE(bed.bed.Log().Count(), 0);
    }

    void favouritesWithRefreshAskTheService()
    {
        Bed bed;
        const auto favourites = MakePlaylist(PlaylistType::Favourites, FAVOURITES);
        // Held locally so that returning the caller's list in place of the service's answer would
        // show in the ids below.
        favourites->Videos()->Add(MakeVideo(VIDEO, QStringLiteral("Stale")));
        const auto videos = Run(bed.service.EnumeratePlaylistVideos({}, favourites, true));
        QCOMPARE(bed.bed.Requests(), QByteArrayList{"GET /v1/favourites"});
        QList<QUuid> ids;
        for (const auto& video : videos)
            ids.append(*video->Id());
        // The expected ids are read from the endpoint's state, not written out here, and the order
        // must match.
        QCOMPARE(ids, IdsIn(bed.playlists->Favourites()));

        // No favourites at all: an empty list, not a failure.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", "/v1/favourites", FakeFault::JsonNull());
        QVERIFY(Run(bed.service.EnumeratePlaylistVideos({}, favourites, true)).isEmpty());
    }

    // For an ordinary playlist the refresh flag makes no difference to where the videos come from:
    // false still sends a request.
    void playlistVideosComeFromThePlaylist()
    {
        Bed bed;
        const auto videos = Run(
            bed.service.EnumeratePlaylistVideos({}, MakePlaylist(PlaylistType::Playlist, SCIENCE), false));
        QCOMPARE(bed.bed.Requests(), QByteArrayList{"GET /v1/playlists/" + Text(SCIENCE)});
        // Only the number of videos is compared; the request above already shows which playlist
        // was asked for.
        QCOMPARE(videos.size(), IdsIn(bed.playlists->PlaylistAnswer(SCIENCE)).size());

        // Only the favourites turn a missing answer into an empty list.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", "/v1/playlists/{id}",
                                FakeFault::JsonNull().OnlyCall(1));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 Run(bed.service.EnumeratePlaylistVideos(
                                     {}, MakePlaylist(PlaylistType::Playlist, SCIENCE), true)));
        // The null fault was limited to one call, so this route now gives an object whose id and
        // videos are null. That must fail just like the missing answer.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", "/v1/playlists/{id}",
                                FakeFault::Body(R"({"Id":null,"Videos":null})", FakeResponse::JSON_TYPE));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 Run(bed.service.EnumeratePlaylistVideos(
                                     {}, MakePlaylist(PlaylistType::Playlist, SCIENCE), true)));
    }

    // The four calls run in sequence on the same state: each removal checks or follows the
    // addition before it.
    void addAndRemoveAreRoutedByType()
    {
        Bed bed;
        const auto video = MakeVideo(VIDEO);
        Run(bed.service.AddToPlaylist({}, MakePlaylist(PlaylistType::Favourites, FAVOURITES), video));
        // Only the video's id goes to the favourites: no playlist id, no body.
        const FakeRequest added = *bed.bed.Log().Last(FakeFamily::MainApi);
        QCOMPARE(added.method + ' ' + added.rawTarget, "POST /v1/favourites/videos/" + Text(VIDEO));
        QVERIFY(added.body.isEmpty());
        // Checks the effect as well as the request, and makes the later check for absence
        // meaningful.
        QVERIFY(IdsIn(bed.playlists->Favourites()).contains(VIDEO));

        Run(bed.service.RemoveFromPlaylist({}, MakePlaylist(PlaylistType::Favourites, FAVOURITES), video));
        QCOMPARE(bed.bed.Requests().last(), "DELETE /v1/favourites/videos/" + Text(VIDEO));
        QVERIFY(!IdsIn(bed.playlists->Favourites()).contains(VIDEO));

        Run(bed.service.AddToPlaylist({}, MakePlaylist(PlaylistType::Playlist, MATHS), video));
        // An ordinary playlist needs both ids in the path, the playlist's before the video's.
        QCOMPARE(bed.bed.Requests().last(), "POST /v1/playlists/" + Text(MATHS) + "/videos/" + Text(VIDEO));
        Run(bed.service.RemoveFromPlaylist({}, MakePlaylist(PlaylistType::Playlist, MATHS), video));
        QCOMPARE(bed.bed.Requests().last(), "DELETE /v1/playlists/" + Text(MATHS) + "/videos/" + Text(VIDEO));
        // Two calls for the favourites and two for the playlist, one request each: routing needs
        // no lookup beforehand.
        QCOMPARE(bed.bed.Log().Count(), 4);
    }

    void playlistsAreCreatedRenamedSharedAndDeleted()
    {
        Bed bed;
        Run(bed.service.CreatePlaylist({}, QStringLiteral("Art club")));
        // The two listed playlists and the new one.
        QCOMPARE(bed.playlists->Playlists().size(), 3);
        const auto maths = MakePlaylist(PlaylistType::Playlist, MATHS);
        Run(bed.service.RenamePlaylist({}, maths, QStringLiteral("Maths starters")));
        const auto share = Run(bed.service.SharePlaylist({}, maths));
        QVERIFY(share);
        // Comes last of the three calls on this playlist, because renaming and sharing need it to
        // exist.
        Run(bed.service.DeletePlaylist({}, maths));
        QStringList names;
        for (const QJsonObject& playlist : bed.playlists->Playlists())
            names.append(playlist.value(QStringLiteral("Name")).toString());
        // The new playlist stands at the end and the deleted one is gone. The renamed title can't
        // appear here; the rename is covered only by having completed without an exception.
        QCOMPARE(names, (QStringList{"Year 5 Science", "Art club"}));

        // Failures of the service come through unchanged.
        bed.bed.Service().Fault(FakeFamily::MainApi, "*", "/v1/playlists/{id}", FakeFault::Status(500));
        QVERIFY_THROWS_EXCEPTION(HttpRequestException,
                                 Run(bed.service.RenamePlaylist({}, maths, QStringLiteral("Again"))));
    }
};

// The tests need an event loop for the requests but no window, hence the variant without a GUI.
QTEST_GUILESS_MAIN(tst_PlaylistServices)
#include "tst_PlaylistServices.moc"
