/*
 * Serves a caller's favourites and playlists by reading and editing JSON records held in memory.
 * The constructor copies the videos, the favourites and the playlists out of the seed section, and
 * Install then binds the handlers to that one object. Handlers that name a playlist go through
 * FindPlaylist first, and adding or removing a video goes through AddVideo or RemoveVideo, which
 * fill in the error answer themselves. The favourites are a record with the same VideoIds array as
 * a playlist, so the same helpers serve both. Records store video ids only; Answer looks up the
 * videos when a reply is built.
 */
#include "fakeservice/endpoints/playlists/FakePlaylistEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>

using namespace FakeApi;

namespace {

const QString ID = QStringLiteral("Id");
const QString VIDEO_IDS = QStringLiteral("VideoIds");

QString Now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Six characters from a 32-character alphabet that leaves out I, O, 0 and 1, which are easily
// misread. bounded() excludes its argument, so the index runs from 0 to 31.
QString NewShareCode()
{
    static const QString ALPHABET = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString code;
    for (int i = 0; i < 6; ++i)
        code += ALPHABET.at(QRandomGenerator::global()->bounded(int(ALPHABET.size())));
    return code;
}

// Called after a rename and after a video is really added or removed. Sharing a playlist does not
// call it, so a new share code leaves DateModified as it was.
void Touch(QJsonObject& playlist)
{
    playlist.insert(QStringLiteral("DateModified"), Now());
}

} // namespace

FakePlaylistEndpoints::FakePlaylistEndpoints(FakeService& service) : _service(service)
{
    const QJsonObject seed = Section(service, QStringLiteral("Playlists"));
    for (const QJsonValue& video : seed.value(QLatin1String("Videos")).toArray())
        _videos.append(video.toObject());
    _favourites = seed.value(QLatin1String("Favourites")).toObject();
    for (const QJsonValue& playlist : seed.value(QLatin1String("Playlists")).toArray())
        _playlists.append(playlist.toObject());
}

std::shared_ptr<FakePlaylistEndpoints> FakePlaylistEndpoints::Install(FakeService& service)
{
    // The constructor is private, so std::make_shared could not reach it; the object is created
    // with new and handed to the shared_ptr at once.
    std::shared_ptr<FakePlaylistEndpoints> self(new FakePlaylistEndpoints(service));
    using Self = FakePlaylistEndpoints;
    const FakeRoutes routes(service, FakeFamily::MainApi, self, Bearer(service));
    // The placeholder names matter: FindPlaylist reads "id" and the video helpers read "videoId",
    // so renaming one here without the other turns the calls into 404 answers.
    routes.Add("GET", QStringLiteral("/v1/favourites"), &Self::GetFavourites);
    routes.Add("POST", QStringLiteral("/v1/favourites/videos/{videoId}"), &Self::AddFavourite);
    routes.Add("DELETE", QStringLiteral("/v1/favourites/videos/{videoId}"), &Self::RemoveFavourite);
    routes.Add("GET", QStringLiteral("/v1/playlists"), &Self::GetPlaylists);
    routes.Add("POST", QStringLiteral("/v1/playlists"), &Self::CreatePlaylist);
    routes.Add("GET", QStringLiteral("/v1/playlists/{id}"), &Self::GetPlaylist);
    routes.Add("PUT", QStringLiteral("/v1/playlists/{id}"), &Self::RenamePlaylist);
    routes.Add("DELETE", QStringLiteral("/v1/playlists/{id}"), &Self::DeletePlaylist);
    routes.Add("POST", QStringLiteral("/v1/playlists/{id}/videos/{videoId}"), &Self::AddToPlaylist);
    routes.Add("DELETE", QStringLiteral("/v1/playlists/{id}/videos/{videoId}"), &Self::RemoveFromPlaylist);
    routes.Add("POST", QStringLiteral("/v1/playlists/share/{id}"), &Self::SharePlaylist);
    return self;
}

QList<QJsonObject> FakePlaylistEndpoints::Playlists()
{
    // The copy to return is made before the lock is released, so the caller holds a snapshot that
    // later calls do not change.
    auto lock = _service.LockState();
    return _playlists;
}

QJsonObject FakePlaylistEndpoints::Favourites()
{
    auto lock = _service.LockState();
    return _favourites;
}

// Gives what GetPlaylist would answer for this id, but an unknown id yields an empty object
// instead of a 404.
QJsonObject FakePlaylistEndpoints::PlaylistAnswer(const QUuid& id)
{
    auto lock = _service.LockState();
    for (const QJsonObject& playlist : _playlists) {
        if (ParseGuid(playlist.value(ID).toString()) == id)
            return Answer(playlist, true);
    }
    return {};
}

// The pointer leads into _videos, which is filled only in the constructor, so it stays valid as
// long as this object lives. A record whose Id cannot be parsed equals no id and is never found.
const QJsonObject* FakePlaylistEndpoints::FindVideo(const QUuid& id) const
{
    for (const QJsonObject& video : _videos) {
        if (ParseGuid(video.value(ID).toString()) == id)
            return &video;
    }
    return nullptr;
}

// Works on a copy, so VideoCount and Videos never get into the stored record. Without videos the
// answer still has a Videos array, but an empty one.
QJsonObject FakePlaylistEndpoints::Answer(const QJsonObject& playlist, bool withVideos) const
{
    QJsonObject answer = playlist;
    const QJsonArray ids = playlist.value(VIDEO_IDS).toArray();
    QJsonArray videos;
    if (withVideos) {
        for (const QJsonValue& id : ids) {
            if (const QJsonObject* video = FindVideo(QUuid::fromString(id.toString()))) {
                videos.append(FakeApi::WithServedThumbnail(_service, *video));
            }
        }
    }
    // Counts the stored ids, not the videos found. With three ids of which one is not in the seed,
    // VideoCount is 3 and Videos has two entries; in the list of playlists the count is right
    // although Videos is empty.
    answer.insert(QStringLiteral("VideoCount"), int(ids.size()));
    answer.insert(QStringLiteral("Videos"), videos);
    return answer;
}

// Returns the stored record itself, so edits through the pointer are kept. Appending to or
// removing from _playlists can invalidate it. On nullptr the 404 is already written and the caller
// just returns.
QJsonObject* FakePlaylistEndpoints::FindPlaylist(const FakeRequest& request, FakeResponse& response)
{
    if (const auto id = GuidParam(request, QStringLiteral("id"))) {
        for (QJsonObject& playlist : _playlists) {
            if (ParseGuid(playlist.value(ID).toString()) == *id)
                return &playlist;
        }
    }
    FakeApi::Error(response, 404, QStringLiteral("The playlist could not be found."));
    return nullptr;
}

// True means the video is in the list afterwards, whether it was added now or was there before;
// false means the 404 is already written.
bool FakePlaylistEndpoints::AddVideo(QJsonObject& playlist, const FakeRequest& request,
                                     FakeResponse& response)
{
    const auto videoId = GuidParam(request, QStringLiteral("videoId"));
    if (!videoId || !FindVideo(*videoId)) {
        FakeApi::Error(response, 404, QStringLiteral("The video could not be found."));
        return false;
    }
    QJsonArray ids = playlist.value(VIDEO_IDS).toArray();
    for (const QJsonValue& id : ids) {
        // Ids are compared as parsed values, so a different letter case does not make a duplicate.
        // A repeated add succeeds and leaves the order and DateModified alone.
        if (QUuid::fromString(id.toString()) == *videoId)
            return true;
    }
    ids.append(GuidText(*videoId));
    // toArray() gave a separate array, so the change counts only once it is put back into the
    // record.
    playlist.insert(VIDEO_IDS, ids);
    Touch(playlist);
    return true;
}

bool FakePlaylistEndpoints::RemoveVideo(QJsonObject& playlist, const FakeRequest& request,
                                        FakeResponse& response)
{
    const auto videoId = GuidParam(request, QStringLiteral("videoId"));
    QJsonArray ids = playlist.value(VIDEO_IDS).toArray();
    // Without a usable videoId the loop does not run and the call ends in the 404 below. The video
    // need not be known to the seed, so an id that Answer skips can still be removed.
    for (qsizetype i = 0; videoId && i < ids.size(); ++i) {
        if (QUuid::fromString(ids.at(i).toString()) == *videoId) {
            ids.removeAt(i);
            playlist.insert(VIDEO_IDS, ids);
            Touch(playlist);
            return true;
        }
    }
    FakeApi::Error(response, 404, QStringLiteral("The video is not in the playlist."));
    return false;
}

void FakePlaylistEndpoints::GetFavourites(const FakeRequest&, FakeResponse& response)
{
    response.SetJson(Answer(_favourites, true));
}

void FakePlaylistEndpoints::AddFavourite(const FakeRequest& request, FakeResponse& response)
{
    if (AddVideo(_favourites, request, response))
        response.status = 200;
}

void FakePlaylistEndpoints::RemoveFavourite(const FakeRequest& request, FakeResponse& response)
{
    if (RemoveVideo(_favourites, request, response))
        response.status = 200;
}

void FakePlaylistEndpoints::GetPlaylists(const FakeRequest&, FakeResponse& response)
{
    QJsonArray answer;
    for (const QJsonObject& playlist : _playlists)
        answer.append(Answer(playlist, false));
    response.SetJson(answer);
}

void FakePlaylistEndpoints::CreatePlaylist(const FakeRequest& request, FakeResponse& response)
{
    QJsonObject body;
    if (!FakeApi::JsonObjectBody(request, response, QStringLiteral("The request body is not a playlist."),
                                 &body))
        return;
    const QString name = body.value(QLatin1String("Name")).toString();
    if (name.trimmed().isEmpty()) {
        FakeApi::Error(response, 400, QStringLiteral("A playlist name is required."));
        return;
    }
    // A missing or non-numeric Type reads as 0 and is accepted.
    if (body.value(QLatin1String("Type")).toInt() != 0) {
        FakeApi::Error(response, 400, QStringLiteral("Only playlists can be created."));
        return;
    }
    // Values 1 to 3 are kept and everything else becomes 1: a body without PrivacyId reads as 0
    // and is stored as 1, and so is 7.
    const int privacy = body.value(QLatin1String("PrivacyId")).toInt();
    // Taken once, so that DateCreated and DateModified of a new playlist are equal to the
    // millisecond.
    const QString now = Now();
    QJsonObject playlist{{ID, GuidText(QUuid::createUuid())},
                         {QStringLiteral("Name"), name},
                         {QStringLiteral("PrivacyId"), privacy >= 1 && privacy <= 3 ? privacy : 1},
                         {QStringLiteral("Type"), 0},
                         {QStringLiteral("ShortCode"), QJsonValue::Null},
                         {QStringLiteral("DateCreated"), now},
                         {QStringLiteral("DateModified"), now},
                         {VIDEO_IDS, QJsonArray()}};
    _playlists.append(playlist);
    response.SetJson(Answer(playlist, true));
}

void FakePlaylistEndpoints::GetPlaylist(const FakeRequest& request, FakeResponse& response)
{
    if (QJsonObject* playlist = FindPlaylist(request, response))
        response.SetJson(Answer(*playlist, true));
}

void FakePlaylistEndpoints::RenamePlaylist(const FakeRequest& request, FakeResponse& response)
{
    QJsonObject* playlist = FindPlaylist(request, response);
    if (!playlist)
        return;
    const QString name = request.QueryValue(QStringLiteral("newname"));
    // Trimming serves the test only; a name with outer spaces is stored as it was sent, here as in
    // CreatePlaylist.
    if (name.trimmed().isEmpty()) {
        FakeApi::Error(response, 400, QStringLiteral("A playlist name is required."));
        return;
    }
    playlist->insert(QStringLiteral("Name"), name);
    Touch(*playlist);
    response.status = 200;
}

void FakePlaylistEndpoints::DeletePlaylist(const FakeRequest& request, FakeResponse& response)
{
    if (const QJsonObject* playlist = FindPlaylist(request, response)) {
        // Compares addresses, not ids, so exactly the record that was found goes. The pointer must
        // not be used after this call.
        _playlists.removeIf([playlist](const QJsonObject& each) { return &each == playlist; });
        response.status = 200;
    }
}

void FakePlaylistEndpoints::AddToPlaylist(const FakeRequest& request, FakeResponse& response)
{
    // The playlist is looked up first, so with both ids unknown the answer is the playlist's 404,
    // and AddVideo does not run to overwrite it.
    if (QJsonObject* playlist = FindPlaylist(request, response);
        playlist && AddVideo(*playlist, request, response))
        response.status = 200;
}

void FakePlaylistEndpoints::RemoveFromPlaylist(const FakeRequest& request, FakeResponse& response)
{
    if (QJsonObject* playlist = FindPlaylist(request, response);
        playlist && RemoveVideo(*playlist, request, response))
        response.status = 200;
}

void FakePlaylistEndpoints::SharePlaylist(const FakeRequest& request, FakeResponse& response)
{
    QJsonObject* playlist = FindPlaylist(request, response);
    if (!playlist)
        return;
    QString code = playlist->value(QLatin1String("ShortCode")).toString();
    // A new playlist has a null ShortCode, which reads as empty text, so the code is made on the
    // first share. Later shares return that stored code, and links already given out keep the same
    // address.
    if (code.isEmpty()) {
        code = NewShareCode();
        playlist->insert(QStringLiteral("ShortCode"), code);
    }
    response.SetJson(
        QJsonObject{{QStringLiteral("ShortUrl"), _service.BaseUrl(FakeFamily::Web) + "/p/" + code},
                    {QStringLiteral("ShareCode"), code}});
}
