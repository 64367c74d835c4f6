/*
 * Builds and hands out the local test media. Plan turns the seed's chapters into a list of clips,
 * and Generate, Serve and both HoldOn methods walk that same list, so a clip's name is worked out
 * alike when it is made and when it is looked up. Generate must have filled the folder first: the
 * HoldOn methods pass over files they cannot open. No state is kept between calls, so the seed
 * file and the folder are the only link between the steps.
 */
#include "fakeservice/media/FakeMediaLibrary.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/peers/FakeAlternativeServer.h"
#include "fakeservice/peers/FakeCacheDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QStringList SLOTS{QStringLiteral("_240p"), QStringLiteral("_360p"), QStringLiteral("_480p"),
                        QStringLiteral("_720p"), QStringLiteral("_1080p")};
// Runs parallel to SLOTS: the height at an index belongs to the slot key at the same index, so
// index 3 pairs "_720p" with 720. Add or reorder entries in both lists together.
const QList<int> HEIGHTS{240, 360, 480, 720, 1080};

// Runs ffmpeg into a temporary file and moves it to the target only after a clean exit, so a
// target that exists is a finished one. Generate relies on this when it skips existing files. On
// failure the reason goes to error, which must not be null.
bool RunFfmpeg(const QString& ffmpeg, QStringList arguments, const QString& target, QString* error)
{
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system. For "promo.mp4" it is ".part-promo.mp4.mp4".
    const QFileInfo info(target);
    // ffmpeg picks the container by the extension: keep it on the temporary name.
    const QString partial = info.absolutePath() + QStringLiteral("/.part-") + info.fileName() +
                            QStringLiteral(".") + info.suffix();
    // With -nostdin ffmpeg cannot stop to wait for input, and -y lets it overwrite a partial file
    // left by an interrupted run.
    QStringList all{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                    QStringLiteral("-y")};
    // Every file is MP4, whatever its extension says.
    all << arguments << QStringLiteral("-f") << QStringLiteral("mp4") << partial;
    QProcess process;
    // ffmpeg reports errors on standard error; merging the channels lets the readAll below put
    // that text in the message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpeg, all);
    // waitForFinished is false when ffmpeg did not start as well as when it ran past 120000 ms,
    // two minutes for one file. A crash and a non-zero exit code are checked apart, since both
    // count as finished.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg could not make %1: %2").arg(target, QString::fromUtf8(process.readAll()));
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not replace an existing file, so the old target has to go first.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        *error = QStringLiteral("Cannot rename %1 to %2").arg(partial, target);
        QFile::remove(partial);
        return false;
    }
    return true;
}

// Integer arithmetic cuts the width down, then odd results go up to the next even number: 480
// gives 853 and becomes 854, while 240 gives 426 and stays.
QStringList VideoClipArguments(const FakeMediaLibrary::Colour& colour, int height)
{
    // 16:9, even sizes for 4:2:0.
    const int width = ((height * 16 / 9) + 1) / 2 * 2;
    const QString source = QStringLiteral("color=c=0x%1:s=%2x%3:r=25:d=%4")
                               .arg(colour.Hex())
                               .arg(width)
                               .arg(height)
                               .arg(FakeMediaLibrary::CLIP_SECONDS);
    // A tone goes with the flat picture so that the clip has both a video and an audio track. At
    // 25 frames a second, -g 25 puts key frames at most one second apart, which keeps seeking
    // possible within so short a clip. With +faststart the MP4 index comes before the data, so a
    // player can begin without reading the end of the file.
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source,
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:duration=%1").arg(FakeMediaLibrary::CLIP_SECONDS),
            QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
            QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
            QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"), QStringLiteral("-movflags"),
            QStringLiteral("+faststart")};
}

// Formats a time as SubRip writes it, with a comma before the milliseconds: 3661500 becomes
// "01:01:01,500".
QString Clock(int milliseconds)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(milliseconds / 3600000, 2, 10, QLatin1Char('0'))
        .arg(milliseconds / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(milliseconds / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
}
} // namespace

// The path is fixed at compile time: the build must define FAKESERVICE_MEDIA_DIR as a string
// literal.
QString FakeMediaLibrary::DefaultFolder()
{
    return QStringLiteral(FAKESERVICE_MEDIA_DIR);
}

// An unreadable file, broken JSON or a missing key all end in an empty list and no error. Generate
// treats that as a failure, while Serve and HoldOn then simply find no clips.
QList<QJsonObject> FakeMediaLibrary::SeedVideos()
{
    QFile file(QStringLiteral(FAKESERVICE_SEED_DIR) + QStringLiteral("/webplayer/webplayer.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray videos = QJsonDocument::fromJson(file.readAll())
                                  .object()
                                  .value(QLatin1String("WebPlayer"))
                                  .toObject()
                                  .value(QLatin1String("Videos"))
                                  .toArray();
    QList<QJsonObject> list;
    for (const QJsonValue& video : videos)
        list.append(video.toObject());
    return list;
}

// The online name is also the last part of the address that Serve registers and that HoldOn gives
// the cache device. The alternative server's form must stay equal to the file part of
// FakeAlternativeServer::MediaPath.
QString FakeMediaLibrary::FileName(const QString& checksum, int height, Source source)
{
    switch (source) {
    case Source::CacheDevice:
        return QStringLiteral("cache_PX_%1_%2.mp4").arg(checksum).arg(height);
    case Source::AlternativeServer:
        return QStringLiteral("PX_%1_mp4_%2.cache").arg(checksum).arg(height);
    case Source::Online:
        break;
    }
    return QStringLiteral("PX_%1_%2.mp4").arg(checksum).arg(height);
}

// Makes up to three clips per filled resolution slot, one for each source.
QList<FakeMediaLibrary::Clip> FakeMediaLibrary::Plan(const QList<QJsonObject>& videos)
{
    QList<Clip> clips;
    // Chapters that share a checksum share their files. The first one met decides the
    // ChapterIndex, and so the colour, of the clip.
    QStringList seen;
    for (const QJsonObject& video : videos) {
        const QJsonArray chapters = video.value(QLatin1String("Chapters")).toArray();
        // The index restarts at 0 for each video, so it gives the chapter's place in its own video
        // and not in the seed.
        for (int index = 0; index < chapters.size(); ++index) {
            const QJsonObject chapter = chapters.at(index).toObject();
            const QString checksum = chapter.value(QLatin1String("Checksum")).toString();
            const QJsonObject resolutions = chapter.value(QLatin1String("Resolutions")).toObject();
            for (int slot = 0; slot < SLOTS.size(); ++slot) {
                // A slot that is absent or null is not an object, so no clip is planned for it.
                if (!resolutions.value(SLOTS.at(slot)).isObject())
                    continue;
                for (Source source : {Source::Online, Source::CacheDevice, Source::AlternativeServer}) {
                    const QString name = FileName(checksum, HEIGHTS.at(slot), source);
                    if (seen.contains(name))
                        continue;
                    seen.append(name);
                    clips.append(Clip{name, checksum, index, HEIGHTS.at(slot), source});
                }
            }
        }
    }
    return clips;
}

// Each channel is padded to two digits and must lie within 0 to 255 to keep the six-digit form:
// 200, 60, 200 gives "c83cc8".
QString FakeMediaLibrary::Colour::Hex() const
{
    return QStringLiteral("%1%2%3")
        .arg(Red, 2, 16, QLatin1Char('0'))
        .arg(Green, 2, 16, QLatin1Char('0'))
        .arg(Blue, 2, 16, QLatin1Char('0'));
}

// The source's number is the index into reds, so the values of Source must stay 0 to 2. Green
// takes five steps from 30 to 210 and then repeats, so chapters 0 and 5 look the same. Chapter 6
// from the cache device gets 140, 75, 110.
FakeMediaLibrary::Colour FakeMediaLibrary::ColourOf(int chapterIndex, Source source)
{
    // Red tells the source, green the chapter: far enough apart to survive compression.
    static const int reds[] = {40, 140, 240};
    return Colour{reds[static_cast<int>(source)], 30 + 45 * (chapterIndex % 5), 110};
}

QByteArray FakeMediaLibrary::SubtitlesOf(const QString& checksum)
{
    QString text;
    if (checksum == MALFORMED_SUBTITLES_CHECKSUM) {
        // Starts with a byte order mark and uses CRLF line ends. Cues 1 and 4 are well formed, the
        // second has no timing, and the third runs from 1500 back to 1000 ms. The literal is split
        // after the mark because the hex escape would otherwise take the following "1" as another
        // digit.
        text = QStringLiteral("\xFEFF" "1\r\n%1 --> %2\r\nGood first line\r\n\r\n"
                              "2\r\nnot a timing line\r\nBroken cue\r\n\r\n"
                              "3\r\n%3 --> %4\r\nEnds before it starts\r\n\r\n"
                              "4\r\n%5 --> %6\r\n<b>Good</b> second line\r\n")
                   .arg(Clock(0), Clock(900), Clock(1500), Clock(1000), Clock(1000), Clock(2000));
    } else {
        // Two cues of one second each cover the whole clip, and the first names the checksum,
        // which shows which file was loaded.
        text = QStringLiteral("1\n%1 --> %2\nChapter %3\n\n2\n%4 --> %5\nSecond cue\n")
                   .arg(Clock(0), Clock(1000), checksum, Clock(1000), Clock(2000));
    }
    return text.toUtf8();
}

// Stops at the first failure with the reason in error, which must not be null. Files finished
// before that stay, so a later run carries on from there.
bool FakeMediaLibrary::Generate(const QString& folder, QString* error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Cannot create %1").arg(folder);
        return false;
    }
    const QDir dir(folder);
    // Looked up before anything is checked for, so a folder that is already complete still needs
    // ffmpeg installed.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        *error = QStringLiteral("ffmpeg is not installed");
        return false;
    }
    const QList<QJsonObject> videos = SeedVideos();
    if (videos.isEmpty()) {
        *error = QStringLiteral("The web-player seed has no videos");
        return false;
    }
    for (const Clip& clip : Plan(videos)) {
        const QString target = dir.filePath(clip.FileName);
        // Only existence is checked. After a change to the colours, the length or the encoding,
        // the old files must be deleted to be made again.
        if (QFileInfo::exists(target))
            continue;
        if (!RunFfmpeg(ffmpeg, VideoClipArguments(ColourOf(clip.ChapterIndex, clip.From), clip.Height), target, error))
            return false;
    }
    const QString audio = dir.filePath(AUDIO_ONLY_CLIP);
    if (!QFileInfo::exists(audio) &&
        !RunFfmpeg(ffmpeg,
                   {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=330:duration=%1").arg(CLIP_SECONDS), QStringLiteral("-c:a"),
                    QStringLiteral("aac")},
                   audio, error))
        return false;
    const QString promo = dir.filePath(PROMO_CLIP);
    if (!QFileInfo::exists(promo) && !RunFfmpeg(ffmpeg, VideoClipArguments(PROMO_COLOUR, 360), promo, error))
        return false;
    for (const QJsonObject& video : videos) {
        for (const QJsonValue& chapter : video.value(QLatin1String("Chapters")).toArray()) {
            const QString checksum = chapter.toObject().value(QLatin1String("Checksum")).toString();
            const QString target = dir.filePath(checksum + QStringLiteral(".srt"));
            if (checksum.isEmpty() || QFileInfo::exists(target))
                continue;
            // QSaveFile writes to a temporary file and puts it in place on commit; leaving early
            // discards it, so no half-written subtitles remain.
            QSaveFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write(SubtitlesOf(checksum)) < 0 || !file.commit()) {
                *error = QStringLiteral("Cannot write %1").arg(target);
                return false;
            }
        }
    }
    return true;
}

void FakeMediaLibrary::Serve(FakeService& service, const QString& folder)
{
    const QDir dir(folder);
    for (const Clip& clip : Plan(SeedVideos())) {
        if (clip.From == Source::Online)
            service.ServeFile(FakeFamily::WebPlayer, QStringLiteral("/media/") + clip.FileName,
                              dir.filePath(clip.FileName), "video/mp4");
    }
    // Subtitles come from the folder's listing and not from the seed, so any other .srt file
    // placed there is served too.
    const QFileInfoList subtitles = dir.entryInfoList({QStringLiteral("*.srt")}, QDir::Files);
    for (const QFileInfo& file : subtitles)
        service.ServeFile(FakeFamily::Subtitles, QStringLiteral("/") + file.fileName(), file.absoluteFilePath(),
                          "application/x-subrip");
    service.ServeFile(FakeFamily::Web, PROMO_PATH, dir.filePath(PROMO_CLIP), "video/mp4");
    service.ServeFile(FakeFamily::WebPlayer, QStringLiteral("/media/") + AUDIO_ONLY_CLIP, dir.filePath(AUDIO_ONLY_CLIP),
                      "audio/mp4");
}

// Each copy is held under the online clip's address but carries the cache device's colour, so a
// frame shows which source really delivered it. The base URL must not end in a slash, as "/media/"
// is appended to it.
void FakeMediaLibrary::HoldOn(FakeCacheDevice& device, const QString& webPlayerBaseUrl, const QString& folder)
{
    const QDir dir(folder);
    for (const Clip& clip : Plan(SeedVideos())) {
        if (clip.From != Source::CacheDevice)
            continue;
        QFile file(dir.filePath(clip.FileName));
        // A file that cannot be opened is skipped without an error. The others are read into
        // memory here, so later changes on disk are not seen.
        if (file.open(QIODevice::ReadOnly))
            device.Hold(webPlayerBaseUrl + QStringLiteral("/media/") + FileName(clip.Checksum, clip.Height, Source::Online),
                        file.readAll());
    }
}

// The height as text, such as "720", is the resolution from which Hold builds the request path.
void FakeMediaLibrary::HoldOn(FakeAlternativeServer& server, const QString& folder)
{
    const QDir dir(folder);
    for (const Clip& clip : Plan(SeedVideos())) {
        if (clip.From != Source::AlternativeServer)
            continue;
        QFile file(dir.filePath(clip.FileName));
        if (file.open(QIODevice::ReadOnly))
            server.Hold(clip.Checksum, {QString::number(clip.Height)}, file.readAll());
    }
}
