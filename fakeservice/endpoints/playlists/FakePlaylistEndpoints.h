#pragma once
// The playlist and favourites routes of the main API, with the lists kept in memory: they
// start from the "Playlists" seed section and are created, renamed, deleted, filled,
// emptied and shared by the calls. Every route wants a bearer token.
//
//     auto playlists = FakePlaylistEndpoints::Install(service);
//     ... playlists->Playlists() shows the lists as the service now holds them ...
#include <QJsonObject>
#include <QList>
#include <QUuid>
#include <memory>

class FakeService;
struct FakeRequest;
struct FakeResponse;

class FakePlaylistEndpoints
{
public:
    static std::shared_ptr<FakePlaylistEndpoints> Install(FakeService& service);

    // Stored form: the playlist records without their Videos.
    QList<QJsonObject> Playlists();
    QJsonObject Favourites();
    // The playlist answers of the routes, videos included.
    QJsonObject PlaylistAnswer(const QUuid& id);

private:
    explicit FakePlaylistEndpoints(FakeService& service);

    void GetFavourites(const FakeRequest& request, FakeResponse& response);
    void AddFavourite(const FakeRequest& request, FakeResponse& response);
    void RemoveFavourite(const FakeRequest& request, FakeResponse& response);
    void GetPlaylists(const FakeRequest& request, FakeResponse& response);
    void CreatePlaylist(const FakeRequest& request, FakeResponse& response);
    void GetPlaylist(const FakeRequest& request, FakeResponse& response);
    void RenamePlaylist(const FakeRequest& request, FakeResponse& response);
    void DeletePlaylist(const FakeRequest& request, FakeResponse& response);
    void AddToPlaylist(const FakeRequest& request, FakeResponse& response);
    void RemoveFromPlaylist(const FakeRequest& request, FakeResponse& response);
    void SharePlaylist(const FakeRequest& request, FakeResponse& response);

    QJsonObject* FindPlaylist(const FakeRequest& request, FakeResponse& response);
    const QJsonObject* FindVideo(const QUuid& id) const;
    QJsonObject Answer(const QJsonObject& playlist, bool withVideos) const;
    bool AddVideo(QJsonObject& playlist, const FakeRequest& request, FakeResponse& response);
    bool RemoveVideo(QJsonObject& playlist, const FakeRequest& request, FakeResponse& response);

    FakeService& _service;
    QList<QJsonObject> _videos;
    QJsonObject _favourites;
    QList<QJsonObject> _playlists;
};
