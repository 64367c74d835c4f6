#pragma once
// A DialogTestBed with the web-player endpoint and a video's alternative server, every
// address of the seed videos served by the local service: thumbnails, and media files whose
// size tells their resolution apart (MediaBytes). Config names the alternative server's port.
//
//     DownloadTestBed bed;
//     bed.UseAlternativeServer("HB1008");            // holds its first chapter at 1080 and 720
//     DownloadContentDialog dialog(bed.Context());
#include "fakeservice/peers/FakeAlternativeServer.h"
#include "fakeservice/endpoints/webplayer/FakeWebPlayerEndpoints.h"
#include "tests/support/DialogTestBed.h"

#include <QJsonObject>
#include <memory>

class WebPlayerVideo;

class DownloadTestBed : public DialogTestBed
{
public:
    static constexpr qint64 THUMBNAIL_BYTES = 100;
    static qint64 MediaBytes(const QString& resolution);

    DownloadTestBed();
    ~DownloadTestBed();

    // The seed's record of the video, as the endpoint serves it from now on.
    QJsonObject* VideoJson(const QString& trackingCode);
    void UseAlternativeServer(const QString& trackingCode);
    // The video as the web-player service gives it.
    std::shared_ptr<WebPlayerVideo> Fetched(const QString& trackingCode);
    // The size text of the thumbnail and every chapter of the video at one resolution.
    QString SizeOf(const QString& trackingCode, const QString& resolution);

    std::shared_ptr<FakeWebPlayerEndpoints> player;
    FakeAlternativeServer server;
};
