#pragma once
// The curriculum routes of the main API: the data version, the learning-area tree, and the
// videos, per-library counts and links of curriculum nodes, from the "Curriculum" seed
// section. A test can move the version on to make the client fetch the tree again. Every
// route wants a bearer token.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <memory>

class FakeService;
struct FakeRequest;
struct FakeResponse;

class FakeCurriculumEndpoints
{
public:
    static std::shared_ptr<FakeCurriculumEndpoints> Install(FakeService& service);

    QString Version();
    // Sets the version that both the version and the learning-area answers carry.
    void SetVersion(const QString& version);
    // "2024.02.1" -> "2024.02.2"; returns the new version.
    QString BumpVersion();

private:
    explicit FakeCurriculumEndpoints(FakeService& service);

    void GetVersion(const FakeRequest& request, FakeResponse& response);
    void GetLearningAreas(const FakeRequest& request, FakeResponse& response);
    void GetRecommended(const FakeRequest& request, FakeResponse& response);
    void GetRecentlyAdded(const FakeRequest& request, FakeResponse& response);
    void GetVideoCount(const FakeRequest& request, FakeResponse& response);
    void SearchVideos(const FakeRequest& request, FakeResponse& response);
    void GetVideoLinks(const FakeRequest& request, FakeResponse& response);

    struct Node
    {
        QUuid year;
        QUuid strand;
        QUuid subStrand;
    };
    // The library placeholder: a library of the school, or "commonry" when allowed.
    bool LibraryOf(const FakeRequest& request, FakeResponse& response, bool commonryAllowed, QUuid* library);
    bool NodeOf(const FakeRequest& request, FakeResponse& response, Node* node);
    QList<QJsonObject> VideosAt(const QUuid& library, const Node& node) const;
    QUuid CommonryLibrary() const;
    QJsonObject Answer(const QJsonObject& video) const;

    FakeService& _service;
    QJsonObject _tree;
    QList<QJsonObject> _videos;
    QString _version;
    int _pageSize = 24;
    int _recentlyAddedCount = 10;
};
