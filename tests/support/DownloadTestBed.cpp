/*
 * Prepares the seed videos so that download code can run against local servers. The constructor
 * starts the alternative server, loads a deployment that names it into Config, then rewrites each
 * video record in place and registers small bodies for the thumbnails and media files.
 * UseAlternativeServer later changes one record, Fetched reads a video through the client's
 * service, and SizeOf works out the expected size text from the same records.
 */
#include "tests/support/DownloadTestBed.h"

#include "fakeservice/endpoints/FakeEndpoints.h"

#include "core/Config.h"
#include "core/UtilityFuncs.h"
#include "records/WebPlayerVideo.h"
#include "services/WebPlayerServices.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>

// Ten bytes per line of resolution: 720 gives 7200 bytes and 1080 gives 10800, so a size tells
// which file was taken.
qint64 DownloadTestBed::MediaBytes(const QString& resolution)
{
    return resolution.toLongLong() * 10;
}

DownloadTestBed::DownloadTestBed() : player(Services().Endpoints().webPlayer)
{
    server.Start();
    QJsonObject deployment = Service().DeploymentConfig();
    server.AddTo(deployment);
    if (!Config::LoadDeployment(deployment))
        qFatal("Config did not take the alternative server's port");
    const QString base = Service().BaseUrl(FakeFamily::WebPlayer);
    // Taken by reference, so that the edits reach the records held by the endpoint.
    for (QJsonObject& video : player->videos) {
        const QString thumb =
            QStringLiteral("/thumbs/%1.jpg").arg(video.value(QLatin1String("TrackingCode")).toString());
        video.insert(QStringLiteral("WebPlayerThumbnail"),
                     QJsonObject{{QStringLiteral("SmallThumbUrl"), base + thumb}});
        Service().ServeBytes(FakeFamily::WebPlayer, thumb, QByteArray(THUMBNAIL_BYTES, 't'), "image/jpeg");
        // No request leaves the machine: a named server is the local one or none.
        video.insert(QStringLiteral("AlternativeServer"), QJsonValue::Null);
        for (const QJsonValue& chapter : video.value(QLatin1String("Chapters")).toArray()) {
            const QString checksum = chapter.toObject().value(QLatin1String("Checksum")).toString();
            // Registers a file for each known resolution, whether or not the chapter offers it;
            // the offer is told by the record's Resolutions.
            for (const QString& resolution : WebPlayerServices::Resolutions)
                Service().ServeBytes(FakeFamily::WebPlayer,
                                     QStringLiteral("/media/PX_%1_%2.mp4").arg(checksum, resolution),
                                     QByteArray(MediaBytes(resolution), 'm'), "video/mp4");
        }
    }
}

DownloadTestBed::~DownloadTestBed()
{
    server.Stop();
}

// Ends the process on an unknown code, so callers use the pointer without testing it. It leads
// into player->videos and holds only while no video is added to or removed from that list.
QJsonObject* DownloadTestBed::VideoJson(const QString& trackingCode)
{
    for (QJsonObject& video : player->videos)
        if (video.value(QLatin1String("TrackingCode")).toString() == trackingCode)
            return &video;
    qFatal("No seed video %s", qPrintable(trackingCode));
}

void DownloadTestBed::UseAlternativeServer(const QString& trackingCode)
{
    QJsonObject* video = VideoJson(trackingCode);
    video->insert(QStringLiteral("AlternativeServer"), server.Host());
    const QString checksum = video->value(QLatin1String("Chapters"))
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(QLatin1String("Checksum"))
                                 .toString();
    server.Hold(checksum, {QStringLiteral("1080"), QStringLiteral("720")});
}

std::shared_ptr<WebPlayerVideo> DownloadTestBed::Fetched(const QString& trackingCode)
{
    return TestSupport::Run(Context().GetWebPlayerServices()->GetVideo({}, trackingCode));
}

QString DownloadTestBed::SizeOf(const QString& trackingCode, const QString& resolution)
{
    // Each chapter at its best match: the highest resolution it has not above the one asked
    // for, else the lowest above it; the match is what the next chapter is asked for.
    qint64 bytes = THUMBNAIL_BYTES;
    // Asked for 720, a first chapter with 480 and 1080 takes 480, adding 4800 bytes, and the next
    // chapter is asked for 480. If that one has 360 and 720, it takes 360, adding 3600. With the
    // thumbnail's 100 bytes the sum is 8500. A first chapter with 1080 alone would take 1080 and
    // pass that on.
    qint64 wanted = resolution.toLongLong();
    for (const QJsonValue& chapter : VideoJson(trackingCode)->value(QLatin1String("Chapters")).toArray()) {
        const QJsonObject offered = chapter.toObject().value(QLatin1String("Resolutions")).toObject();
        qint64 below = 0;
        qint64 above = 0;
        for (const QString& text : WebPlayerServices::Resolutions) {
            // A missing slot reads as an empty object, so it is skipped just like one without an
            // address.
            const QJsonObject slot = offered.value(QLatin1Char('_') + text + QLatin1Char('p')).toObject();
            if (slot.value(QLatin1String("Url")).toString().isEmpty())
                continue;
            const qint64 value = text.toLongLong();
            if (value <= wanted && value > below)
                below = value;
            if (value > wanted && (above == 0 || value < above))
                above = value;
        }
        wanted = below ? below : above;
        bytes += MediaBytes(QString::number(wanted));
    }
    return UtilityFuncs::SizeSuffix(quint64(bytes));
}
