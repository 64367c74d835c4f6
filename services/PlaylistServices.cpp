/*
 * Routes playlist work to the playlist or the favourites endpoints by the playlist's type, after
 * checking the arguments. Adding and removing share ChangeVideos, which receives one client method
 * for each type; renaming, deleting and sharing refuse the favourites first. Those methods are
 * plain functions that return the client's task, so their checks throw at the call. The two
 * Enumerate methods are coroutines, so their failures surface when the task is awaited.
 */
#include "services/PlaylistServices.h"

#include "core/Settings.h"
#include "services/RegionalEndpoints.h"

namespace {

using PlaylistType = Playlist::PlaylistType;

const Playlist& Checked(const std::shared_ptr<Playlist>& playlist)
{
    if (!playlist)
        throw ArgumentNullException(QStringLiteral("playlist"));
    return *playlist;
}

// Besides supplying the id, this serves as a bare check: some callers drop the result and want
// just the exception for a playlist without an id.
QUuid IdOf(const std::optional<QUuid>& id)
{
    if (!id)
        throw InvalidOperationException(QStringLiteral("Nullable object must have a value."));
    return *id;
}

QUuid VideoIdOf(const std::shared_ptr<Video>& video)
{
    if (!video)
        throw ArgumentNullException(QStringLiteral("video"));
    return IdOf(video->Id());
}

// A playlist without a list is an error, whereas one whose list is empty gives an empty result.
PlaylistServices::VideoList VideosOf(const Playlist& playlist)
{
    const auto videos = playlist.Videos();
    if (!videos)
        throw InvalidOperationException(QStringLiteral("The playlist has no list of videos."));
    return videos->Items();
}

// Neither playlist nor favourites: nothing may be sent for it.
[[noreturn]] void ThrowUnexpectedType()
{
    throw InvalidOperationException(PlaylistServices::UNEXPECTED_PLAYLIST_TYPE);
}

void RefuseFavourites(const Playlist& playlist)
{
    if (playlist.Type() == PlaylistType::Favourites)
        throw InvalidOperationException(PlaylistServices::CANNOT_RENAME_FAVOURITES);
}

} // namespace

// The token is copied into _loginToken before it is moved into the client. Members are initialised
// in declaration order, so _loginToken has to stay declared ahead of _playlistApis, or it would be
// copied from a moved-from token.
PlaylistServices::PlaylistServices(Settings& settings, ::LoginToken loginToken)
    : _loginToken(loginToken), _playlistApis(RegionalEndpoints::OnlineApiUrl(settings), std::move(loginToken))
{
}

QCoro::Task<PlaylistServices::PlaylistList>
PlaylistServices::EnumeratePlaylists(CancellationToken cancellationToken) const
{
    // The requests run one after the other, and either may come back empty without failing the
    // whole. Favourites plus three playlists give four entries, with the favourites at index 0;
    // without favourites the same answer gives three. The second request uses the member client
    // after a wait, so this object must live until the task completes.
    PlaylistList playlists;
    if (auto favourites = co_await _playlistApis.EnumerateFavouritesPlaylist(cancellationToken))
        playlists.append(std::move(favourites));
    if (const auto answer = co_await _playlistApis.EnumeratePlaylists(std::move(cancellationToken)))
        playlists.append(*answer);
    co_return playlists;
}

QCoro::Task<PlaylistServices::VideoList>
PlaylistServices::EnumeratePlaylistVideos(CancellationToken cancellationToken,
                                          std::shared_ptr<Playlist> playlist, bool forceRefresh) const
{
    // The reference stays valid across the waits because the coroutine holds its own shared
    // pointer to the playlist.
    const Playlist& checked = Checked(playlist);
    switch (checked.Type()) {
    case PlaylistType::Playlist: {
        const QUuid id = IdOf(checked.Id());
        const auto answer = co_await _playlistApis.EnumeratePlaylistVideos(id, std::move(cancellationToken));
        if (!answer)
            throw InvalidOperationException(QStringLiteral("The service sent no playlist."));
        co_return VideosOf(*answer);
    }
    case PlaylistType::Favourites: {
        // An ordinary playlist is fetched whatever forceRefresh says; the flag matters for the
        // favourites alone, whose videos the caller's object is expected to hold already.
        if (!forceRefresh)
            co_return VideosOf(checked);
        const auto answer = co_await _playlistApis.EnumerateFavouritesPlaylist(std::move(cancellationToken));
        // No favourites list at the service counts as no videos, unlike an ordinary playlist,
        // where a missing answer is an error.
        if (!answer)
            co_return VideoList();
        co_return VideosOf(*answer);
    }
    }
    // The switch has no default, so a type value outside the two cases falls through to here.
    ThrowUnexpectedType();
}

QCoro::Task<void> PlaylistServices::AddToPlaylist(CancellationToken cancellationToken,
                                                  std::shared_ptr<Playlist> playlist,
                                                  std::shared_ptr<Video> video) const
{
    return ChangeVideos(std::move(cancellationToken), playlist, video,
                        &OnlineApis::PlaylistApis::AddToPlaylist,
                        &OnlineApis::PlaylistApis::AddToFavouritesPlaylist);
}

QCoro::Task<void> PlaylistServices::RemoveFromPlaylist(CancellationToken cancellationToken,
                                                       std::shared_ptr<Playlist> playlist,
                                                       std::shared_ptr<Video> video) const
{
    return ChangeVideos(std::move(cancellationToken), playlist, video,
                        &OnlineApis::PlaylistApis::RemoveFromPlaylist,
                        &OnlineApis::PlaylistApis::RemoveFromFavouritesPlaylist);
}

QCoro::Task<void> PlaylistServices::ChangeVideos(CancellationToken cancellationToken,
                                                 const std::shared_ptr<Playlist>& playlist,
                                                 const std::shared_ptr<Video>& video,
                                                 PlaylistChange playlistCall,
                                                 FavouritesChange favouritesCall) const
{
    const Playlist& checked = Checked(playlist);
    switch (checked.Type()) {
    case PlaylistType::Playlist: {
        // The playlist's id is checked before the video: if both are bad, the caller sees the
        // InvalidOperationException for the id, not the ArgumentNullException for the video.
        // Favourites need no id of their own.
        const QUuid playlistId = IdOf(checked.Id());
        return (_playlistApis.*playlistCall)(playlistId, VideoIdOf(video), std::move(cancellationToken));
    }
    case PlaylistType::Favourites:
        return (_playlistApis.*favouritesCall)(VideoIdOf(video), std::move(cancellationToken));
    }
    ThrowUnexpectedType();
}

QCoro::Task<void> PlaylistServices::CreatePlaylist(CancellationToken cancellationToken, QString name) const
{
    return _playlistApis.CreatePlaylist(std::move(name), std::move(cancellationToken));
}

QCoro::Task<void> PlaylistServices::RenamePlaylist(CancellationToken cancellationToken,
                                                   std::shared_ptr<Playlist> playlist, QString newName) const
{
    RefuseFavourites(Checked(playlist));
    // Runs for its exception alone, and must come before the return statement, which moves the
    // playlist pointer away.
    IdOf(playlist->Id());
    return _playlistApis.RenamePlaylist(std::move(playlist), std::move(newName),
                                        std::move(cancellationToken));
}

QCoro::Task<void> PlaylistServices::DeletePlaylist(CancellationToken cancellationToken,
                                                   std::shared_ptr<Playlist> playlist) const
{
    RefuseFavourites(Checked(playlist));
    IdOf(playlist->Id());
    return _playlistApis.DeletePlaylist(std::move(playlist), std::move(cancellationToken));
}

QCoro::Task<std::shared_ptr<PlaylistShare>>
PlaylistServices::SharePlaylist(CancellationToken cancellationToken, std::shared_ptr<Playlist> playlist) const
{
    RefuseFavourites(Checked(playlist));
    IdOf(playlist->Id());
    return _playlistApis.SharePlaylist(std::move(playlist), std::move(cancellationToken));
}
