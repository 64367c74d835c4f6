#pragma once
// The recorded-television routes of the main API: regions, their channels and recording
// dates, programmes by day, letter and title, the most popular, searches with caption hits,
// and adding a recording to the user's workspace, from the "RecordedTelevision" seed
// section. Every route wants a bearer token.
#include <QJsonObject>
#include <QList>
#include <QUuid>
#include <memory>

class FakeService;
struct FakeRequest;
struct FakeResponse;

class FakeRecordedTelevisionEndpoints
{
public:
    static std::shared_ptr<FakeRecordedTelevisionEndpoints> Install(FakeService& service);

    // The recordings added to the workspace, in order.
    QList<QUuid> Workspace();

private:
    explicit FakeRecordedTelevisionEndpoints(FakeService& service);

    void GetRegions(const FakeRequest& request, FakeResponse& response);
    void GetChannels(const FakeRequest& request, FakeResponse& response);
    void GetDateRange(const FakeRequest& request, FakeResponse& response);
    void GetChannelProgrammes(const FakeRequest& request, FakeResponse& response);
    void GetNamesByLetter(const FakeRequest& request, FakeResponse& response);
    void GetTitlesByLetter(const FakeRequest& request, FakeResponse& response);
    void GetByTitle(const FakeRequest& request, FakeResponse& response);
    void GetPopular(const FakeRequest& request, FakeResponse& response);
    void Search(const FakeRequest& request, FakeResponse& response);
    void AddToWorkspace(const FakeRequest& request, FakeResponse& response);
    // A channel's icon, on the web site and without sign-in, as the channels' Thumb names it.
    void GetChannelIcon(const FakeRequest& request, FakeResponse& response);

    // By "Code", or by the region's GUID where the channel list allows it.
    const QJsonObject* RegionOf(const FakeRequest& request, FakeResponse& response, bool byGuid) const;
    QList<QJsonObject> ProgrammesOf(const QJsonObject& region) const;
    void TitlesByLetter(const FakeRequest& request, FakeResponse& response) const;
    static QJsonObject Answer(const QJsonObject& programme);

    FakeService& _service;
    QList<QJsonObject> _regions;
    QList<QJsonObject> _programmes;
    QList<QUuid> _workspace;
};
