#include "rest/PlaylistApis.h"

namespace OnlineApis {

using namespace RestArgs;

PlaylistApis::PlaylistApis(const QString& endpointText, LoginToken loginToken)
    : SignedInApi(endpointText, std::move(loginToken))
{
}

QString PlaylistApis::IdOf(const std::shared_ptr<Playlist>& playlist)
{
    if (!playlist)
        throw ArgumentNullException(QStringLiteral("playlist"));
    if (!playlist->Id())
        throw InvalidOperationException(QStringLiteral("Nullable object must have a value."));
    return Guid(*playlist->Id());
}

QCoro::Task<std::shared_ptr<Playlist>>
PlaylistApis::EnumerateFavouritesPlaylist(CancellationToken cancelToken) const
{
    co_return co_await Send<std::shared_ptr<Playlist>>(RestRequest("GET", QStringLiteral("v1/favourites")),
                                                       cancelToken);
}

QCoro::Task<void> PlaylistApis::AddToFavouritesPlaylist(QUuid videoId, CancellationToken cancelToken) const
{
    const QString address = Format(QStringLiteral("v1/favourites/videos/{0}"), {Guid(videoId)});
    co_await SendWithoutResult(RestRequest("POST", address), cancelToken);
}

QCoro::Task<void> PlaylistApis::RemoveFromFavouritesPlaylist(QUuid videoId,
                                                             CancellationToken cancelToken) const
{
    const QString address = Format(QStringLiteral("v1/favourites/videos/{0}"), {Guid(videoId)});
    co_await SendWithoutResult(RestRequest("DELETE", address), cancelToken);
}

QCoro::Task<std::optional<QList<std::shared_ptr<Playlist>>>>
PlaylistApis::EnumeratePlaylists(CancellationToken cancelToken) const
{
    co_return co_await Send<QList<std::shared_ptr<Playlist>>>(
        RestRequest("GET", QStringLiteral("v1/playlists")), cancelToken);
}

QCoro::Task<std::shared_ptr<Playlist>>
PlaylistApis::EnumeratePlaylistVideos(QUuid playlistId, CancellationToken cancelToken) const
{
    const QString address = Format(QStringLiteral("v1/playlists/{0}"), {Guid(playlistId)});
    co_return co_await Send<std::shared_ptr<Playlist>>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<void> PlaylistApis::AddToPlaylist(QUuid playlistId, QUuid videoId,
                                              CancellationToken cancelToken) const
{
    const QString address =
        Format(QStringLiteral("v1/playlists/{0}/videos/{1}"), {Guid(playlistId), Guid(videoId)});
    co_await SendWithoutResult(RestRequest("POST", address), cancelToken);
}

QCoro::Task<void> PlaylistApis::RemoveFromPlaylist(QUuid playlistId, QUuid videoId,
                                                   CancellationToken cancelToken) const
{
    const QString address =
        Format(QStringLiteral("v1/playlists/{0}/videos/{1}"), {Guid(playlistId), Guid(videoId)});
    co_await SendWithoutResult(RestRequest("DELETE", address), cancelToken);
}

QCoro::Task<void> PlaylistApis::CreatePlaylist(QString playlistName, CancellationToken cancelToken) const
{
    Playlist playlist;
    playlist.SetName(playlistName);
    RestRequest request("POST", QStringLiteral("v1/playlists"));
    request.SetJsonContent(JsonMapper::Serialize(playlist));
    co_await SendWithoutResult(std::move(request), cancelToken);
}

QCoro::Task<void> PlaylistApis::RenamePlaylist(std::shared_ptr<Playlist> playlist, QString newPlaylistName,
                                               CancellationToken cancelToken) const
{
    RestRequest request("PUT", Format(QStringLiteral("v1/playlists/{0}?newname={1}"),
                                      {IdOf(playlist), Escape(newPlaylistName)}));
    co_await SendWithoutResult(std::move(request), cancelToken);
}

QCoro::Task<void> PlaylistApis::DeletePlaylist(std::shared_ptr<Playlist> playlist,
                                               CancellationToken cancelToken) const
{
    RestRequest request("DELETE", Format(QStringLiteral("v1/playlists/{0}"), {IdOf(playlist)}));
    co_await SendWithoutResult(std::move(request), cancelToken);
}

QCoro::Task<std::shared_ptr<PlaylistShare>> PlaylistApis::SharePlaylist(std::shared_ptr<Playlist> playlist,
                                                                        CancellationToken cancelToken) const
{
    RestRequest request("POST", Format(QStringLiteral("v1/playlists/share/{0}"), {IdOf(playlist)}));
    co_return co_await Send<std::shared_ptr<PlaylistShare>>(std::move(request), cancelToken);
}

} // namespace OnlineApis
