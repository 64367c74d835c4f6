#pragma once
// The signed-in user's playlists and favourites, with the user's sign-in token. Every call
// is routed by the playlist's Type to the playlist or the favourites endpoints; the
// favourites list cannot be renamed, deleted or shared.
#include "records/LoginToken.h"
#include "rest/PlaylistApis.h"

class Settings;

class PlaylistServices
{
public:
    using PlaylistList = QList<std::shared_ptr<Playlist>>;
    using VideoList = QList<std::shared_ptr<Video>>;

    // Fails when the settings' region has no main API address.
    PlaylistServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }

    // The favourites list first (when the service has one), then the playlists in answer order.
    QCoro::Task<PlaylistList> EnumeratePlaylists(CancellationToken cancellationToken) const;
    // A new list. The favourites without forceRefresh are the caller's own videos, copied,
    // and nothing is sent. An answer without a Videos list fails.
    QCoro::Task<VideoList> EnumeratePlaylistVideos(CancellationToken cancellationToken,
                                                   std::shared_ptr<Playlist> playlist,
                                                   bool forceRefresh) const;

    // These check before anything is sent and throw at the call itself: a null argument
    // (ArgumentNullException), an id without value, a playlist of an unknown type
    // ("Unexpected playlist type") and the favourites for rename, delete and share ("Cannot
    // rename favorites playlist") are InvalidOperationException. Then they return the REST call.
    QCoro::Task<void> AddToPlaylist(CancellationToken cancellationToken, std::shared_ptr<Playlist> playlist,
                                    std::shared_ptr<Video> video) const;
    QCoro::Task<void> RemoveFromPlaylist(CancellationToken cancellationToken,
                                         std::shared_ptr<Playlist> playlist,
                                         std::shared_ptr<Video> video) const;
    QCoro::Task<void> CreatePlaylist(CancellationToken cancellationToken, QString name) const;
    QCoro::Task<void> RenamePlaylist(CancellationToken cancellationToken, std::shared_ptr<Playlist> playlist,
                                     QString newName) const;
    QCoro::Task<void> DeletePlaylist(CancellationToken cancellationToken,
                                     std::shared_ptr<Playlist> playlist) const;
    QCoro::Task<std::shared_ptr<PlaylistShare>> SharePlaylist(CancellationToken cancellationToken,
                                                              std::shared_ptr<Playlist> playlist) const;

    static inline const QString UNEXPECTED_PLAYLIST_TYPE = QStringLiteral("Unexpected playlist type");
    static inline const QString CANNOT_RENAME_FAVOURITES = QStringLiteral("Cannot rename favorites playlist");

private:
    using PlaylistChange = QCoro::Task<void> (OnlineApis::PlaylistApis::*)(QUuid, QUuid,
                                                                           CancellationToken) const;
    using FavouritesChange = QCoro::Task<void> (OnlineApis::PlaylistApis::*)(QUuid, CancellationToken) const;

    // Adding and removing: routed by the playlist's type, checked before anything is sent.
    QCoro::Task<void> ChangeVideos(CancellationToken cancellationToken,
                                   const std::shared_ptr<Playlist>& playlist,
                                   const std::shared_ptr<Video>& video, PlaylistChange playlistCall,
                                   FavouritesChange favouritesCall) const;

    ::LoginToken _loginToken;
    OnlineApis::PlaylistApis _playlistApis;
};
