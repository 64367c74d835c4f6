#pragma once
// The catalogue of the main regional API: the school's libraries, their categories, pages
// of videos in a sort order, the two library searches, the user's workspace (size, removal,
// adding a television-catalogue programme) and the share records of videos. Seeded from the
// "Catalogue" section (catalogue.json beside it), whose "Libraries" (the workspace, a hosted
// collection, an additional library) join the school's own when the endpoints are installed.
//
//     auto catalogue = FakeCatalogueEndpoints::Install(service);
//     { auto lock = service.LockState(); catalogue->videos.removeLast(); }
//
// Every route wants a bearer token (FakeAuth), but the videos' thumbnails: a video's
// "ThumbUrl" seeded as "{Thumbnails}/NAME.png" is sent as the web site's "/thumbs/NAME.png",
// a picture made for the name (FakeThumbnails). The state is what the routes change; handlers
// run under the service's state lock, so tests take LockState() to read or change it.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

class FakeService;
struct FakeRequest;
struct FakeResponse;

class FakeCatalogueEndpoints
{
public:
    // Throws std::runtime_error when the seed section is missing or malformed.
    static std::shared_ptr<FakeCatalogueEndpoints> Install(FakeService& service);

    // Videos in one page of every list and search.
    qint32 pageSize = 4;
    // Flat, each with its "ParentId"; the categories call nests them.
    QList<QJsonObject> categories;
    // The videos of every library. "Views" (popularity) and "ProgrammeId" (a programme added
    // to the workspace) are the service's own and never sent.
    QList<QJsonObject> videos;
    QUuid workspaceLibraryId;
    qint64 allocationInBytes = 0;
    QList<QJsonObject> shares;
    // The television-catalogue programmes that can be added to the workspace, by "Id".
    QList<QJsonObject> programmes;

    QJsonObject* FindVideo(const QString& trackingCode);
    QList<QJsonObject> VideosOf(const QUuid& libraryId) const;
    qint64 WorkspaceSizeInBytes() const;
    // A video as the service sends it.
    QJsonObject Published(const QJsonObject& video) const;
    QJsonArray PublishedArray(const QList<QJsonObject>& videos) const;

private:
    explicit FakeCatalogueEndpoints(FakeService& service) : _service(service) {}

    void GetLibraries(const FakeRequest& request, FakeResponse& response);
    void GetCategories(const FakeRequest& request, FakeResponse& response);
    void GetLibraryVideos(const FakeRequest& request, FakeResponse& response);
    void GetLibraryCategoryVideos(const FakeRequest& request, FakeResponse& response);
    void GetCategoryVideos(const FakeRequest& request, FakeResponse& response);
    void SearchByQuery(const FakeRequest& request, FakeResponse& response);
    void SearchByPath(const FakeRequest& request, FakeResponse& response);
    void DeleteWorkspaceItem(const FakeRequest& request, FakeResponse& response);
    void GetWorkspaceSize(const FakeRequest& request, FakeResponse& response);
    void Share(const FakeRequest& request, FakeResponse& response);
    void AddProgrammeToWorkspace(const FakeRequest& request, FakeResponse& response);
    void GetThumbnail(const FakeRequest& request, FakeResponse& response);

    const QJsonObject* FindCategory(const QUuid& id) const;
    QJsonObject CategoryTree(const QJsonObject& category) const;
    // Sorted and paged, or an answer of 400 for an unknown order.
    void AnswerVideoPage(const FakeRequest& request, FakeResponse& response, QList<QJsonObject> list);
    QJsonObject& ShareOf(const QString& trackingCode, const QString& emailAddress);

    FakeService& _service;
    int _nextShortCode = 1;
};
