/*
 * Answers queries for videos and their resources from lists that Install fills once from the seed.
 * Install checks the seed, separates each resource's file bytes from its published entry, serves
 * those bytes under their own paths and then adds the two GET routes. Stored entries keep the
 * "{WebPlayer}" placeholder; WithAddresses swaps it for the real base address in a copy made for
 * each answer. ServeMedia stands apart from Install and has to be called separately for the clips
 * to play.
 */
#include "fakeservice/endpoints/webplayer/FakeWebPlayerEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/core/FakeMedia.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"

#include <QJsonArray>
#include <QUrl>

#include <stdexcept>

namespace {

const QString SECTION = QStringLiteral("WebPlayer");
const QString BASE_PLACEHOLDER = QStringLiteral("{WebPlayer}");
const QByteArray KEY_HEADER = "x-webplayer-auth-token";
// Resource entries carry the bytes the service serves for them; the answer does not.
const QString CONTENT_KEY = QStringLiteral("Content");

} // namespace

std::shared_ptr<FakeWebPlayerEndpoints> FakeWebPlayerEndpoints::Install(FakeService& service)
{
    std::shared_ptr<FakeWebPlayerEndpoints> self(new FakeWebPlayerEndpoints(service));
    // Paths and bytes are gathered while the state lock is held and handed to ServeBytes only
    // after the inner block has released it.
    QList<QPair<QString, QByteArray>> files;
    {
        auto lock = service.LockState();
        const QJsonObject seed = FakeApi::Section(service, SECTION);
        self->key = seed.value(QLatin1String("Key")).toString();
        if (self->key.isEmpty())
            throw std::runtime_error("seed section WebPlayer has no Key");
        for (const QJsonValue& video : seed.value(QLatin1String("Videos")).toArray()) {
            if (!video.isObject() || video[QLatin1String("TrackingCode")].toString().isEmpty())
                throw std::runtime_error("seed section WebPlayer: a video has no TrackingCode");
            self->videos.append(video.toObject());
        }
        const QJsonObject resources = seed.value(QLatin1String("Resources")).toObject();
        for (auto it = resources.begin(); it != resources.end(); ++it) {
            // The entry is created even for an empty array. The reference stays good because
            // nothing else is inserted into the map while the inner loop runs.
            QList<QJsonObject>& list = self->resources[it.key()];
            for (const QJsonValue& resource : it->toArray()) {
                const QJsonObject entry = resource.toObject();
                const QString address = entry.value(QLatin1String("FileUrl")).toString();
                // Only files on the service's own base are served: "{WebPlayer}/files/a.pdf" loses
                // its 11-character placeholder and is served as "/files/a.pdf". An entry with
                // another address is still published, but its Content goes nowhere.
                if (address.startsWith(BASE_PLACEHOLDER))
                    files.append(
                        {address.mid(BASE_PLACEHOLDER.size()), entry.value(CONTENT_KEY).toString().toUtf8()});
                QJsonObject published = entry;
                published.remove(CONTENT_KEY);
                list.append(published);
            }
        }
    }
    for (const auto& [path, bytes] : files)
        service.ServeBytes(FakeFamily::WebPlayer, path, bytes, "application/octet-stream");
    // The lambda reads the key when it is called, not now, so a later change to the public member
    // counts. Its copy of self keeps the object alive as long as the lambda exists.
    const FakeRoutes routes(service, FakeFamily::WebPlayer, self,
                            FakeApi::Key(KEY_HEADER, [self] { return self->key; }));
    routes.Add("GET", QStringLiteral("/v2/videos/{trackingCode}"), &FakeWebPlayerEndpoints::GetVideo);
    routes.Add("GET", QStringLiteral("/videos/{video}/resources"), &FakeWebPlayerEndpoints::GetResources);
    return self;
}

void FakeWebPlayerEndpoints::ServeMedia(FakeService& service, const QString& clipPath)
{
    // The pattern takes a single path segment ending in ".mp4": "/media/a.mp4" matches,
    // "/media/x/a.mp4" does not. Unlike in Install, no key is passed for this route.
    FakeRoutes(service, FakeFamily::WebPlayer)
        .Add("GET", QStringLiteral("^/media/[^/]+\\.mp4$"),
             [clipPath](FakeService& service, const FakeRequest& request, FakeResponse& response) {
                 // The range setting is asked for on each request, so switching it affects calls
                 // that come later.
                 FakeMedia::AnswerFile(request, response, clipPath, "video/mp4",
                                       !service.IgnoresRanges(FakeFamily::WebPlayer));
             });
}

// The pointer leads into the videos list, so it must not be kept across a change to that list. The
// first video that matches either way wins.
const QJsonObject* FakeWebPlayerEndpoints::FindVideo(const QString& idOrTrackingCode) const
{
    const QUuid id = QUuid::fromString(idOrTrackingCode);
    for (const QJsonObject& video : videos) {
        if (video.value(QLatin1String("TrackingCode")).toString() == idOrTrackingCode)
            return &video;
        // Text that is no GUID parses to a null id, and so does a missing "Id". Without the isNull
        // test an unknown tracking code would match the first video that lacks an Id.
        if (!id.isNull() && QUuid::fromString(video.value(QLatin1String("Id")).toString()) == id)
            return &video;
    }
    return nullptr;
}

QJsonValue FakeWebPlayerEndpoints::WithAddresses(const QJsonValue& value) const
{
    // Only a placeholder at the very start of a string is replaced: "{WebPlayer}/media/a.mp4"
    // becomes the base address followed by "/media/a.mp4".
    if (value.isString() && value.toString().startsWith(BASE_PLACEHOLDER))
        return _service.BaseUrl(FakeFamily::WebPlayer) + value.toString().mid(BASE_PLACEHOLDER.size());
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(WithAddresses(item));
        return array;
    }
    if (value.isObject()) {
        // The object is a copy, so replacing its values leaves the stored entry and its
        // placeholders alone. Keys are not touched, and nested arrays and objects are reached by
        // recursion.
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            *it = WithAddresses(*it);
        return object;
    }
    return value;
}

void FakeWebPlayerEndpoints::GetVideo(const FakeRequest& request, FakeResponse& response)
{
    const QString trackingCode = request.Param(QStringLiteral("trackingCode"));
    // Here only the tracking code counts; a video's Id, which GetResources accepts through
    // FindVideo, ends in the 404.
    for (const QJsonObject& video : videos) {
        if (video.value(QLatin1String("TrackingCode")).toString() == trackingCode) {
            response.SetJson(WithAddresses(video));
            return;
        }
    }
    FakeApi::Error(response, 404, QStringLiteral("No video %1.").arg(trackingCode));
}

void FakeWebPlayerEndpoints::GetResources(const FakeRequest& request, FakeResponse& response)
{
    const QJsonObject* video = FindVideo(request.Param(QStringLiteral("video")));
    if (!video) {
        FakeApi::Error(response, 404,
                       QStringLiteral("No video %1.").arg(request.Param(QStringLiteral("video"))));
        return;
    }
    QJsonArray answer;
    // The request may have named the video by its Id, so the lookup uses the tracking code of the
    // video found. value() gives an empty list for a video without an entry, so the answer is then
    // an empty array and not a 404.
    for (const QJsonObject& resource :
         resources.value(video->value(QLatin1String("TrackingCode")).toString()))
        answer.append(WithAddresses(resource));
    response.SetJson(answer);
}
