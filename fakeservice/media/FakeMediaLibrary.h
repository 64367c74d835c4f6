#pragma once
// The media the local service and its peers serve, made with ffmpeg once per build folder
// (the build runs `fakeservice-media`; nothing binary is kept in the repository):
//   - per seeded chapter and resolution slot, a 2-second clip whose frame height is the
//     slot's, in three copies, one per source: online ("PX_<checksum>_<height>.mp4"), the
//     school's cache device ("cache_PX_<checksum>_<height>.mp4") and the video's alternative
//     server ("PX_<checksum>_mp4_<height>.cache"); every frame is one flat colour that tells
//     the chapter's place in its video and the source (ColourOf);
//   - an audio-only clip ("audio-only.m4a") and the promotional clip ("promo.mp4");
//   - subtitles per chapter checksum ("<checksum>.srt"), those of MALFORMED_SUBTITLES_CHECKSUM
//     with malformed cues among good ones.
// Each file is written under a temporary name and renamed when whole.
#include <QJsonObject>
#include <QList>
#include <QString>

class FakeAlternativeServer;
class FakeCacheDevice;
class FakeService;

class FakeMediaLibrary
{
public:
    enum class Source
    {
        Online = 0,
        CacheDevice = 1,
        AlternativeServer = 2
    };

    // A flat colour of the clips' frames.
    struct Colour
    {
        int Red = 0;
        int Green = 0;
        int Blue = 0;
        // "rrggbb", as ffmpeg reads it after "0x".
        QString Hex() const;
    };

    struct Clip
    {
        QString FileName;
        QString Checksum;
        int ChapterIndex = 0;
        int Height = 0;
        Source From = Source::Online;
    };

    static constexpr int CLIP_SECONDS = 2;
    static inline const QString AUDIO_ONLY_CLIP = QStringLiteral("audio-only.m4a");
    static inline const QString PROMO_CLIP = QStringLiteral("promo.mp4");
    static inline const QString MALFORMED_SUBTITLES_CHECKSUM = QStringLiteral("5c8f32dae1b2");
    // The frame colour of the promotional clip.
    static constexpr Colour PROMO_COLOUR{200, 60, 200};

    // The folder the build fills; the local service and the tests read it.
    static QString DefaultFolder();
    // The videos of the web-player seed file.
    static QList<QJsonObject> SeedVideos();

    // The clips of the seed's chapters, in seed order.
    static QList<Clip> Plan(const QList<QJsonObject>& videos);
    static QString FileName(const QString& checksum, int height, Source source);
    // The colour of every frame of a chapter's clip from a source.
    static Colour ColourOf(int chapterIndex, Source source);
    // The subtitles written for a checksum.
    static QByteArray SubtitlesOf(const QString& checksum);

    // Makes what is missing in the folder; false (with the reason) when ffmpeg is missing or
    // fails, or the folder cannot be written.
    static bool Generate(const QString& folder, QString* error);

    // The online clips and the subtitles on the service (WebPlayer "/media/<file>",
    // Subtitles "/<checksum>.srt"), and the promotional clip on the Web host at PROMO_PATH.
    static void Serve(FakeService& service, const QString& folder = DefaultFolder());
    static inline const QString PROMO_PATH = QStringLiteral("/static/promo.mp4");
    // The cache device's copies, each under the online address it stands for (the web-player
    // host's "/media/<file>"), and the alternative server's copies.
    static void HoldOn(FakeCacheDevice& device, const QString& webPlayerBaseUrl, const QString& folder = DefaultFolder());
    static void HoldOn(FakeAlternativeServer& server, const QString& folder = DefaultFolder());
};
