#pragma once
// The signed-in user's playlists and favourites list on the main API of the user's region.
// The favourites list lives under paths of its own; choosing between the two families is
// the playlist service's business, so there is one operation per server call.
#include "records/LoginToken.h"
#include "records/Playlist.h"
#include "records/PlaylistShare.h"
#include "rest/OnlineApis.h"

#include <QList>
#include <QUuid>
#include <memory>
#include <optional>

namespace OnlineApis {

class PlaylistApis : public SignedInApi
{
public:
    // Fails with a format error when the endpoint text is not an absolute address.
    PlaylistApis(const QString& endpointText, LoginToken loginToken);

    // Null when the answer is JSON null.
    QCoro::Task<std::shared_ptr<Playlist>> EnumerateFavouritesPlaylist(CancellationToken cancelToken) const;
    QCoro::Task<void> AddToFavouritesPlaylist(QUuid videoId, CancellationToken cancelToken) const;
    QCoro::Task<void> RemoveFromFavouritesPlaylist(QUuid videoId, CancellationToken cancelToken) const;

    // No list when the answer is JSON null; otherwise the playlists in answer order.
    QCoro::Task<std::optional<QList<std::shared_ptr<Playlist>>>>
    EnumeratePlaylists(CancellationToken cancelToken) const;
    QCoro::Task<std::shared_ptr<Playlist>> EnumeratePlaylistVideos(QUuid playlistId,
                                                                   CancellationToken cancelToken) const;
    QCoro::Task<void> AddToPlaylist(QUuid playlistId, QUuid videoId, CancellationToken cancelToken) const;
    QCoro::Task<void> RemoveFromPlaylist(QUuid playlistId, QUuid videoId,
                                         CancellationToken cancelToken) const;
    // The new playlist's id is not read back: callers list the playlists again.
    QCoro::Task<void> CreatePlaylist(QString playlistName, CancellationToken cancelToken) const;

    // These three address the playlist by its Id: a record without one fails with
    // InvalidOperationException before anything is sent.
    QCoro::Task<void> RenamePlaylist(std::shared_ptr<Playlist> playlist, QString newPlaylistName,
                                     CancellationToken cancelToken) const;
    QCoro::Task<void> DeletePlaylist(std::shared_ptr<Playlist> playlist, CancellationToken cancelToken) const;
    QCoro::Task<std::shared_ptr<PlaylistShare>> SharePlaylist(std::shared_ptr<Playlist> playlist,
                                                              CancellationToken cancelToken) const;

private:
    static QString IdOf(const std::shared_ptr<Playlist>& playlist);
};

} // namespace OnlineApis
