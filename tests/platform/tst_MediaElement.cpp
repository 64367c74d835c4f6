// The media element and its playback items against media served by the local service:
// decoded frames (height, colour), positions, the end, audio-only media, unplayable
// addresses and timed text from the subtitles host.
#include "fakeservice/media/FakeMediaLibrary.h"
#include "platform/media/MediaElement.h"
#include "platform/media/TimedTextSource.h"
#include "tests/support/MediaCheck.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

using Source = FakeMediaLibrary::Source;
using State = MediaElement::MediaElementState;
using Mode = TimedMetadataTrack::PresentationMode;
Q_DECLARE_METATYPE(FakeMediaLibrary::Source)

class tst_MediaElement : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase and shared by the tests, so its request log grows from one test to
    // the next.
    std::unique_ptr<ServiceTestBed> _bed;

    QUrl Online(const QString& file) const
    {
        // Builds addresses without checking them, which lets a test ask for a file that is not
        // served.
        return QUrl(_bed->Service().BaseUrl(FakeFamily::WebPlayer) + QStringLiteral("/media/") + file);
    }
    QUrl Subtitles(const QString& checksum) const
    {
        return QUrl(_bed->Service().BaseUrl(FakeFamily::Subtitles) + QStringLiteral("/") + checksum +
                    QStringLiteral(".srt"));
    }

private slots:
    void initTestCase()
    {
        // The local service has to be up before any row is built, since
        // unplayableAddressSaysSo_data already asks it for its base addresses. QtTest runs
        // initTestCase before the data functions.
        _bed = std::make_unique<ServiceTestBed>();
        FakeMediaLibrary::Serve(_bed->Service());
    }

    // Runs before each data row. failOnWarning holds just for the test function being run, so it
    // has to be set again each time.
    void init()
    {
        // The backend's own complaints about a broken file are expected there.
        if (QLatin1String(QTest::currentTestFunction()) != QLatin1String("unplayableAddressSaysSo"))
            QTest::failOnWarning(MediaCheck::AnyWarningButNoSoundServerOrRhi());
    }

    void playsTheClipToItsEnd_data()
    {
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<int>("chapterIndex");
        QTest::addColumn<int>("height");
        // The chapter index selects the colour expected in the middle of the picture, and the
        // height tells which of the served sizes was decoded. Together they show that the right
        // file is playing.
        QTest::newRow("first chapter, 360") << QStringLiteral("4b7e21c9d0a1") << 0 << 360;
        QTest::newRow("second chapter, 720") << QStringLiteral("5c8f32dae1b2") << 1 << 720;
    }

    void playsTheClipToItsEnd()
    {
        QFETCH(QString, checksum);
        QFETCH(int, chapterIndex);
        QFETCH(int, height);
        MediaElement element;
        // The spies and the state recorder are attached before the item is set. Otherwise the
        // first change, to Opening, could pass unseen.
        QSignalSpy opened(&element, &MediaElement::MediaOpened);
        QSignalSpy ended(&element, &MediaElement::MediaEnded);
        QList<State> states;
        connect(&element, &MediaElement::CurrentStateChanged, this, [&] { states.append(element.CurrentState()); });
        MediaPlaybackItem item(Online(FakeMediaLibrary::FileName(checksum, height, Source::Online)));
        element.SetPlaybackItem(&item);
        QVERIFY(element.HasSource());
        QVERIFY(MediaCheck::WaitForFrame(element, height));
        QCOMPARE(opened.count(), 1);
        // The colour is compared with a tolerance, since video coding does not return the exact
        // values that went in.
        QVERIFY2(MediaCheck::IsNear(MediaCheck::CentreColour(element.LastFrame()),
                                    FakeMediaLibrary::ColourOf(chapterIndex, Source::Online)),
                 qPrintable(MediaCheck::Describe(element.LastFrame())));
        QVERIFY(!element.IsAudioOnly());
        QCOMPARE(states.first(), State::Opening);
        QVERIFY(states.contains(State::Playing));
        // QSignalSpy::wait counts just signals that arrive after it is called, so the clip must
        // still be running when the checks above are done.
        QVERIFY(ended.wait(10000));
        QCOMPARE(opened.count(), 1);
        // Reaching the end must not set the position back to zero: it stays at 1.5 s or later.
        QVERIFY(element.Position().count() >= 1500);
        QVERIFY(!element.IsFailed());

        // A null item takes the source away. The state and the frame are checked without waiting,
        // so both must be reset within the call.
        element.SetPlaybackItem(nullptr);
        QCOMPARE(element.CurrentState(), State::Closed);
        QVERIFY(!element.HasFrame());
    }

    void seeksOnceOpenedAndPauses()
    {
        MediaElement element;
        MediaPlaybackItem item(Online(FakeMediaLibrary::FileName(QStringLiteral("4b7e21c9d0a1"), 480, Source::Online)));
        // The seek is made from the MediaOpened handler, the first moment at which the medium is
        // known to be open.
        connect(&element, &MediaElement::MediaOpened, &element,
                [&element] { element.SetPosition(std::chrono::milliseconds(1500)); });
        element.SetPlaybackItem(&item);
        // The bound lies 100 ms below the 1500 ms asked for, so that a seek landing slightly early
        // still passes.
        QTRY_VERIFY_WITH_TIMEOUT(element.Position().count() >= 1400, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(element.CurrentState(), State::Playing, 10000);
        element.Pause();
        // The player may report a new state later than the call that asks for it, so each state is
        // polled while the event loop runs.
        QTRY_COMPARE(element.CurrentState(), State::Paused);
        element.Play();
        QTRY_COMPARE(element.CurrentState(), State::Playing);
        element.Stop();
        QTRY_COMPARE(element.CurrentState(), State::Stopped);
    }

    void audioOnlyHasNoPicture()
    {
        MediaElement element;
        QSignalSpy ended(&element, &MediaElement::MediaEnded);
        MediaPlaybackItem item(Online(FakeMediaLibrary::AUDIO_ONLY_CLIP));
        element.SetPlaybackItem(&item);
        // Whether there is a picture is known only once the medium has been opened, so this is
        // polled and not asked at once.
        QTRY_VERIFY_WITH_TIMEOUT(element.IsAudioOnly(), 20000);
        QVERIFY(ended.wait(10000));
        // Checked after the end, so that a frame at any point of the clip would count.
        QCOMPARE(element.FrameCount(), 0);
    }

    void unplayableAddressSaysSo_data()
    {
        QTest::addColumn<QUrl>("address");
        // Two kinds of failure: an address with no file behind it, and a file that is served but
        // holds subtitle text instead of media.
        QTest::newRow("missing") << Online(QStringLiteral("PX_000000000000_240.mp4"));
        QTest::newRow("not media") << QUrl(_bed->Service().BaseUrl(FakeFamily::Subtitles) +
                                           QStringLiteral("/4b7e21c9d0a1.srt"));
    }

    void unplayableAddressSaysSo()
    {
        QFETCH(QUrl, address);
        MediaElement element;
        QSignalSpy failed(&element, &MediaElement::MediaFailed);
        MediaPlaybackItem item(address);
        element.SetPlaybackItem(&item);
        QTRY_VERIFY_WITH_TIMEOUT(element.IsFailed(), 20000);
        // A failed element is Closed, the same state as one without a source. IsFailed is what
        // tells them apart.
        QCOMPARE(element.CurrentState(), State::Closed);
        QVERIFY(!element.HasFrame());
        // A new item clears the failure.
        MediaPlaybackItem good(Online(FakeMediaLibrary::FileName(QStringLiteral("4b7e21c9d0a1"), 360, Source::Online)));
        element.SetPlaybackItem(&good);
        // No events are processed between setting the item and this check, so the old failure must
        // be cleared by SetPlaybackItem itself and not when the new medium opens.
        QVERIFY(!element.IsFailed());
        QVERIFY(MediaCheck::WaitForFrame(element, 360));
    }

    void timedTextResolvesToATrack_data()
    {
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<int>("cues");
        QTest::addColumn<QString>("firstText");
        QTest::newRow("good") << QStringLiteral("4b7e21c9d0a1") << 2 << QStringLiteral("Chapter 4b7e21c9d0a1");
        QTest::newRow("malformed cues skipped") << FakeMediaLibrary::MALFORMED_SUBTITLES_CHECKSUM << 2
                                                << QStringLiteral("Good first line");
        // A cue count of -1 marks the row in which no track may appear at all.
        QTest::newRow("missing file") << QStringLiteral("000000000000") << -1 << QString();
    }

    void timedTextResolvesToATrack()
    {
        QFETCH(QString, checksum);
        QFETCH(int, cues);
        QFETCH(QString, firstText);
        MediaElement element;
        // The item is a child of the element, which deletes it. It therefore needs no delete on
        // the early return below.
        auto* item = new MediaPlaybackItem(
            Online(FakeMediaLibrary::FileName(QStringLiteral("4b7e21c9d0a1"), 360, Source::Online)), &element);
        auto* source = TimedTextSource::CreateFromUri(Subtitles(checksum), QStringLiteral("English"));
        item->AddExternalTimedTextSource(source);
        QSignalSpy tracks(item, &MediaPlaybackItem::TimedMetadataTracksChanged);
        QSignalSpy resolved(source, &TimedTextSource::Resolved);
        // Nothing is fetched before an element opens the item.
        QTest::qWait(50);
        // The wait above ran the event loop, so a fetch begun too early would have had time to
        // finish.
        QCOMPARE(resolved.count(), 0);
        element.SetPlaybackItem(item);
        // Resolved is expected in the missing row as well: it tells that the attempt is over, not
        // that it succeeded.
        QVERIFY(resolved.wait(10000));
        // The log also holds requests of earlier rows, so just the last one is compared.
        const auto requests = _bed->Log().Entries(FakeFamily::Subtitles);
        QCOMPARE(requests.last().rawPath, QByteArray("/" + checksum.toLatin1() + ".srt"));
        QVERIFY(MediaCheck::WaitForFrame(element, 360));
        // Missing subtitles must not harm playback: the frame above has arrived, no track is added
        // and the element has not failed.
        if (cues < 0) {
            QCOMPARE(tracks.count(), 0);
            QVERIFY(item->TimedMetadataTracks().isEmpty());
            QVERIFY(!element.IsFailed());
            return;
        }
        QCOMPARE(tracks.count(), 1);
        TimedMetadataTrack* track = item->TimedMetadataTracks().at(0);
        QCOMPARE(track->Language(), QStringLiteral("English"));
        QCOMPARE(track->Cues().size(), cues);
        QCOMPARE(track->Cues().at(0).Text, firstText);

        // Only a platform-presented track is drawn.
        QCOMPARE(element.CaptionText(), QString());
        QSignalSpy modes(item, &MediaPlaybackItem::PresentationModeChanged);
        // Moves to 200 ms, where a cue has to be on show for the caption to fill.
        element.SetPosition(std::chrono::milliseconds(200));
        item->SetPresentationMode(0, Mode::PlatformPresented);
        QCOMPARE(modes.count(), 1);
        QTRY_VERIFY(!element.CaptionText().isEmpty());
        item->SetPresentationMode(0, Mode::Hidden);
        // Hiding takes effect at once, so this is compared without polling.
        QCOMPARE(element.CaptionText(), QString());
        QCOMPARE(item->GetPresentationMode(0), Mode::Hidden);
        // There is just one track, at index 0. An index past the end gives Disabled and is not an
        // error.
        QCOMPARE(item->GetPresentationMode(5), Mode::Disabled);
    }
};

// The element works with decoded pictures, so this test does not use the guiless main of the
// storage tests.
QTEST_MAIN(tst_MediaElement)
#include "tst_MediaElement.moc"
