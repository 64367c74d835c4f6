// What the desktop reads and writes of a local video: title and subtitle tags of MP4 and
// WMV files, the whole running time, and the preview from the freedesktop cache, made from
// the video, or the placeholder.
#include "platform/media/VideoFileProperties.h"
#include "platform/system/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Has ffmpeg generate a three-second test pattern of 160 by 90 at ten frames a second, with a tone
// as second input when sound is wanted. The codec options must match the sound flag. Returns the
// path of the new clip.
QString MakeClip(const QTemporaryDir& folder, const QString& name, const QStringList& codecs, bool sound)
{
    const QString path = folder.filePath(name);
    QStringList arguments{"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=3:size=160x90:rate=10"};
    if (sound)
        arguments += QStringList{"-f", "lavfi", "-i", "sine=frequency=440:duration=3"};
    QProcess ffmpeg;
    // Options apply to the file named after them, so the codec arguments come after the inputs and
    // just before the output path.
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments + codecs + QStringList{"-shortest", path});
    // Also true when ffmpeg is not installed, since waiting then fails at once. The whole run is
    // aborted, as the tests that need a clip could show nothing without it.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        qFatal("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
    return path;
}

const QStringList MP4 = {"-c:v", "libx264", "-pix_fmt", "yuv420p"};
const QStringList MP4_SOUND = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"};
const QStringList WMV = {"-c:v", "wmv2", "-c:a", "wmav2"};

} // namespace

class tst_VideoFileProperties : public QObject
{
    Q_OBJECT
private slots:
    void tagsRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("codecs");
        QTest::addColumn<bool>("sound");
        QTest::newRow("MP4 with sound") << "clip.mp4" << MP4_SOUND << true;
        QTest::newRow("MP4 without sound") << "silent.mp4" << MP4 << false;
        QTest::newRow("WMV") << "clip.wmv" << WMV << true;
        // The explicit "-f mp4" overrides the container ffmpeg would pick from the extension, so
        // the name says WMV while the bytes are MP4.
        QTest::newRow("MP4 named .wmv: read by content") << "odd.wmv" << (MP4_SOUND + QStringList{"-f", "mp4"}) << true;
    }
    void tagsRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, codecs);
        QFETCH(bool, sound);
        QTemporaryDir folder;
        const QString path = MakeClip(folder, name, codecs, sound);

        VideoFileProperties::VideoProperties read = VideoFileProperties::Read(path);
        // A missing tag must come back as a null string, which is stricter than an empty one.
        QVERIFY(read.Title.isNull());
        QVERIFY(read.Subtitle.isNull());
        // The whole running time in milliseconds, sound track or not.
        QVERIFY2(qAbs(read.Duration.count() - 3000) <= 150, qPrintable(QString::number(read.Duration.count())));

        // The dash and the accented capitals lie outside ASCII, so a wrong text encoding in either
        // container would show when they are read back.
        VideoFileProperties::Write(path, QStringLiteral("Rock pools – Été"), QStringLiteral("Year 3 field trip"));
        read = VideoFileProperties::Read(path);
        QCOMPARE(read.Title, QStringLiteral("Rock pools – Été"));
        QCOMPARE(read.Subtitle, QStringLiteral("Year 3 field trip"));
        // Writing tags must leave the running time alone. The margin of 150 ms allows 2850 to
        // 3150, since sound and picture need not end on the same instant.
        QVERIFY(qAbs(read.Duration.count() - 3000) <= 150);
        // Nothing is left beside the file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});

        // A null subtitle takes the stored one away; if it were merely skipped, "Year 3 field
        // trip" would still be read.
        VideoFileProperties::Write(path, QStringLiteral("Rock pools"), QString());
        read = VideoFileProperties::Read(path);
        QCOMPARE(read.Title, QStringLiteral("Rock pools"));
        QVERIFY(read.Subtitle.isNull());
    }

    // A proper extension does not help when the content is no video. Read and Write throw and the
    // failed Write leaves the bytes as they were, whereas Thumbnail answers with the placeholder
    // for an unreadable file and a missing one alike.
    void notAVideo()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("notes.mp4"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("just some text, not a video");
        file.close();
        QVERIFY_THROWS_EXCEPTION(IOException, VideoFileProperties::Read(path));
        QVERIFY_THROWS_EXCEPTION(IOException, VideoFileProperties::Write(path, QStringLiteral("x"), QString()));
        QFile unchanged(path);
        QVERIFY(unchanged.open(QIODevice::ReadOnly));
        QCOMPARE(unchanged.readAll(), QByteArray("just some text, not a video"));
        QVERIFY_THROWS_EXCEPTION(IOException, VideoFileProperties::Read(folder.filePath(QStringLiteral("gone.mp4"))));
        QCOMPARE(VideoFileProperties::Thumbnail(path), QUrl(VideoFileProperties::PLACEHOLDER_THUMBNAIL));
        QCOMPARE(VideoFileProperties::Thumbnail(folder.filePath(QStringLiteral("gone.mp4"))),
                 QUrl(VideoFileProperties::PLACEHOLDER_THUMBNAIL));
    }

    // Made once from the video into the shared cache, then taken from there; a changed video
    // gets a new one.
    void thumbnailFromTheCache()
    {
        QTemporaryDir folder;
        const QString path = MakeClip(folder, QStringLiteral("clip.mp4"), MP4, false);
        // The clip sits in a newly made folder with a random name, so the shared cache cannot yet
        // hold an entry for its address.
        QVERIFY(VideoFileProperties::CachedThumbnailPath(path).isEmpty());

        const QUrl made = VideoFileProperties::Thumbnail(path);
        QVERIFY(made.isLocalFile());
        QCOMPARE(made.toLocalFile(), VideoFileProperties::ThumbnailCachePath(path));
        QImage image(made.toLocalFile());
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), VideoFileProperties::THUMBNAIL_WIDTH);
        // The freedesktop rules store the video's address in the thumbnail itself, in encoded
        // form, so that an entry can be matched to its file.
        QCOMPARE(image.text(QStringLiteral("Thumb::URI")), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        QCOMPARE(VideoFileProperties::CachedThumbnailPath(path), made.toLocalFile());

        // A thumbnail another program left in the cache is used as it is.
        QImage other(64, 36, QImage::Format_RGB32);
        other.fill(Qt::red);
        // Both texts are copied from the genuine thumbnail. The address ties the red picture to
        // this video and the time marks it as current; with another time it would count as stale.
        other.setText(QStringLiteral("Thumb::URI"), image.text(QStringLiteral("Thumb::URI")));
        other.setText(QStringLiteral("Thumb::MTime"), image.text(QStringLiteral("Thumb::MTime")));
        const QString large = VideoFileProperties::ThumbnailCachePath(path, QStringLiteral("large"));
        QVERIFY(QDir().mkpath(QFileInfo(large).absolutePath()));
        // With the first thumbnail gone, the one in the "large" folder is the sole candidate,
        // which shows that other sizes are searched too.
        QVERIFY(QFile::remove(made.toLocalFile()));
        QVERIFY(other.save(large, "PNG"));
        QCOMPARE(VideoFileProperties::Thumbnail(path), QUrl::fromLocalFile(large));

        // Once the video changes, that one is stale.
        QFile video(path);
        QVERIFY(video.open(QIODevice::ReadWrite));
        // The time moves an hour back, not forward: a thumbnail is stale when its recorded time
        // differs from the video's, even if the video now looks older. Setting the time needs an
        // open file.
        QVERIFY(video.setFileTime(QFileInfo(path).lastModified().addSecs(-3600), QFileDevice::FileModificationTime));
        video.close();
        QVERIFY(VideoFileProperties::CachedThumbnailPath(path).isEmpty());
        // The new preview goes to the default size's path, and the stale red one is no longer
        // returned.
        QCOMPARE(VideoFileProperties::Thumbnail(path), QUrl::fromLocalFile(VideoFileProperties::ThumbnailCachePath(path)));
    }
};

QTEST_GUILESS_MAIN(tst_VideoFileProperties)
#include "tst_VideoFileProperties.moc"
