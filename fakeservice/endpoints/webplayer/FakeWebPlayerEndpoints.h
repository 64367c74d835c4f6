#pragma once
// The web-player endpoint: playable videos (chapters, five resolution slots, rating,
// thumbnail) under "/v2/videos/{trackingCode}" and the resources attached to a video under
// "/videos/{id or trackingCode}/resources", whose files it also serves. Seeded from the
// "WebPlayer" section (webplayer.json beside it); "{WebPlayer}" in an address stands for the
// family's own base address. Every route wants the web-player key in
// "x-webplayer-auth-token" and nothing else: the bearer scheme it gets carries no token.
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

class FakeService;
struct FakeRequest;
struct FakeResponse;

class FakeWebPlayerEndpoints
{
public:
    // Throws std::runtime_error when the seed section is missing or malformed.
    static std::shared_ptr<FakeWebPlayerEndpoints> Install(FakeService& service);

    QString key;
    QList<QJsonObject> videos;
    // By tracking code; a video without an entry has no resources (an empty list).
    QMap<QString, QList<QJsonObject>> resources;

    // Every media address of the videos ("/media/...") plays this file, for the demo.
    static void ServeMedia(FakeService& service, const QString& clipPath);

    // Matches the video's "Id" (any GUID form) or its "TrackingCode".
    const QJsonObject* FindVideo(const QString& idOrTrackingCode) const;

private:
    explicit FakeWebPlayerEndpoints(FakeService& service) : _service(service) {}
    void GetVideo(const FakeRequest& request, FakeResponse& response);
    void GetResources(const FakeRequest& request, FakeResponse& response);
    QJsonValue WithAddresses(const QJsonValue& value) const;

    FakeService& _service;
};
