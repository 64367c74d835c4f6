// The video player and promotional pages in a real window: every width state of the player
// loads without a warning, and driven by clicks the player shows the first chapter's frames,
// then the chapter and the resolution picked from its own list and menu. Screenshots are
// kept under <build>/tests/artefacts.
#include "fakeservice/media/FakeMediaLibrary.h"
#include "foundation/JsonMapper.h"
#include "pages/ErrorPage.h"
#include "pages/PageTypes.h"
#include "pages/PromoPage.h"
#include "pages/VideoPlayerPage.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/QuickWindowHost.h"
#include "records/Video.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/MediaCheck.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/WindowTestSupport.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using Source = FakeMediaLibrary::Source;
using WindowTestSupport::Click;

namespace {
// The player page takes its video as JSON text, so a record with just a tracking code and a title
// is serialised by the application's own mapper.
QString VideoJson(const QString& trackingCode)
{
    auto video = std::make_shared<Video>();
    video->SetTrackingCode(trackingCode);
    video->SetTitle(QStringLiteral("The Roman Empire"));
    return QString::fromUtf8(JsonMapper::Serialize(video));
}
} // namespace

// One bed serves the whole run, whereas the window host and the frame are new for each test. The
// bed therefore outlives the pages that use its context.
class tst_PlayerPagesWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DialogTestBed> _bed;
    std::unique_ptr<QuickWindowHost> _host;
    // Owned by the test: the host shows it, and cleanup() deletes it after detaching it.
    Frame* _frame = nullptr;
    // Set by the page factory in initTestCase() when the player's "Open" handler has ended.
    bool _opened = false;

    VideoPlayerPage* OpenPlayer(int width)
    {
        _host->Window()->resize(width, 800);
        _host->Window()->show();
        if (!QTest::qWaitForWindowExposed(_host->Window()))
            return nullptr;
        // Reset before navigating; a true left by the previous test would end the wait below at
        // once.
        _opened = false;
        // Gives the frame a first page, so that GoBack() at the end of a test has somewhere to
        // return to.
        _frame->Navigate<ErrorPage>(QStringLiteral("home"));
        auto params = std::make_shared<VideoPlayerPageParams>();
        params->TypeParam = VideoPlayerPageParams::ParamType::Video;
        params->Param = VideoJson(QStringLiteral("HB1001"));
        _frame->Navigate<VideoPlayerPage>(QVariant::fromValue(params));
        auto* page = qobject_cast<VideoPlayerPage*>(_frame->Content());
        // Being the frame's content does not mean the player is ready, so the wait is for the end
        // of its opening. A wrong page type and a timeout both give null.
        if (page && !QTest::qWaitFor([this] { return _opened; }, 30000))
            return nullptr;
        return page;
    }

    QQuickItem* Find(const QString& name) const
    {
        return qobject_cast<QQuickItem*>(ItemFinder::FindByName(_host->Window()->contentItem(), name));
    }

    // The colour the window shows at the middle of the video.
    QColor ShownColour() const
    {
        QQuickItem* video = Find(QStringLiteral("videoOutput"));
        // An invalid colour comes back while there is no video item, and the polling simply tries
        // again.
        if (!video)
            return {};
        const QImage image = _host->Window()->grabWindow();
        const QPointF centre = video->mapToScene(QPointF(video->width() / 2, video->height() / 2));
        // On a scaled screen the grabbed image has more pixels than the window has units. With a
        // window 900 wide and an image 1800 wide, a centre at 450 becomes pixel 900.
        return image.pixelColor(int(centre.x() * image.width() / _host->Window()->width()),
                                int(centre.y() * image.height() / _host->Window()->height()));
    }
    bool WaitForShown(int chapterIndex)
    {
        // Each chapter has its own colour in the media library, so the pixel on the screen tells
        // which chapter is playing. The window is grabbed anew at each poll, for at most 20
        // seconds.
        return QTest::qWaitFor(
            [&] { return MediaCheck::IsNear(ShownColour(), FakeMediaLibrary::ColourOf(chapterIndex, Source::Online)); },
            20000);
    }

private slots:
    void initTestCase()
    {
        WindowTestSupport::CollectWarnings(MediaCheck::AnyWarningButNoSoundServerOrRhi());
        PageTypes::Register();
        _bed = std::make_unique<DialogTestBed>();
        WindowTestSupport::ServeMedia(*_bed);
        _bed->Services().AppSettings().SetCachedUserLoginDetail(_bed->Teacher());
        // The starting preference differs from the 360p picked later, so that the pick is a real
        // change.
        _bed->Services().AppSettings().SetVideoPlaybackQuality(PlaybackResolutions::_720p);
        PageTestBed::RegisterPages(_bed->Context());
        // Registered after RegisterPages, so that this factory is the latest for the player. It
        // connects to the page before handing it out, and the end of "Open" cannot be missed.
        PageRegistry::Register(&VideoPlayerPage::staticMetaObject, [this] {
            auto* page = new VideoPlayerPage(_bed->Context());
            connect(page, &VideoPlayerPage::HandlerEnded, this, [this](const QString& handler) {
                if (handler == QLatin1String("Open"))
                    _opened = true;
            });
            return page;
        });
    }

    void init()
    {
        WindowTestSupport::Warnings().clear();
        _host = std::make_unique<QuickWindowHost>();
        // The host is made current before the frame is created and shown in it.
        WindowHost::SetCurrent(_host.get());
        _frame = new Frame;
        _host->SetContent(_frame);
    }

    void cleanup()
    {
        // The order matters: the frame is detached before it is deleted, and the host stops being
        // the current one before it is destroyed, so neither leaves a dangling pointer. Warnings
        // from the closing are still counted.
        _host->SetContent(nullptr);
        delete _frame;
        _frame = nullptr;
        WindowHost::SetCurrent(nullptr);
        _host.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    void cleanupTestCase() { _bed.reset(); }

    void everyWidthStateLoads_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        QTest::newRow("narrow") << 600 << VideoPlayerPage::STATE_NARROW;
        QTest::newRow("wide") << 900 << VideoPlayerPage::STATE_WIDE;
        QTest::newRow("wider") << 1300 << VideoPlayerPage::STATE_WIDER;
        QTest::newRow("widest") << 1600 << VideoPlayerPage::STATE_WIDEST;
    }

    void everyWidthStateLoads()
    {
        QFETCH(int, width);
        QFETCH(QString, state);
        VideoPlayerPage* page = OpenPlayer(width);
        QVERIFY(page);
        QCOMPARE(page->WindowWidthGroup()->CurrentState(), state);
        // Compares two yes-or-no answers: the description tab comes first in the narrow state and
        // in no other. At 600 both sides are true, at 900 both are false.
        QCOMPARE(page->PivotItems().first() == VideoPlayerPage::PIVOT_DESCRIPTION, state == VideoPlayerPage::STATE_NARROW);
        QVERIFY(Find(QStringLiteral("listviewChapters")));
        QVERIFY(Find(QStringLiteral("textblockVideoDescription")));
        QVERIFY(WaitForShown(0));
        QVERIFY(WindowTestSupport::Keep(_host->Window(), QStringLiteral("VideoPlayerPage-") + state));
        _frame->GoBack();
    }

    void chapterAndResolutionFromTheRealControls()
    {
        VideoPlayerPage* page = OpenPlayer(1280);
        QVERIFY(page);
        QVERIFY2(WaitForShown(0), qPrintable(ShownColour().name()));

        // The names count from zero, so chapter_1 is the second chapter.
        QQuickItem* second = Find(QStringLiteral("chapter_1"));
        QVERIFY(second);
        Click(_host->Window(), second);
        QVERIFY2(WaitForShown(1), qPrintable(ShownColour().name()));
        QCOMPARE(page->Chapters().at(1)->isPlaying(), true);

        QQuickItem* resolutions = Find(QStringLiteral("appbarbuttonResolutions"));
        QVERIFY(resolutions);
        Click(_host->Window(), resolutions);
        QTRY_VERIFY(page->IsResolutionsFlyoutOpen());
        QQuickItem* entry = nullptr;
        // Find also returns hidden items, so the entry may be found before the menu shows it; the
        // click waits until it is visible.
        QTRY_VERIFY((entry = Find(QStringLiteral("togglemenuflyoutResolution_360p"))) && entry->isVisible());
        Click(_host->Window(), entry);
        QVERIFY(MediaCheck::WaitForFrame(*page->MediaElementVideoPlayer(), 360));
        // After the change of resolution the picture must still be that of the second chapter:
        // switching may not throw the viewer back to the first.
        QVERIFY(WaitForShown(1));
        QCOMPARE(page->PreferredPlaybackResolution(), PlaybackResolutions::_360p);
        QTRY_VERIFY(!page->IsResolutionsFlyoutOpen());
        QVERIFY(WindowTestSupport::Keep(_host->Window(), QStringLiteral("VideoPlayerPage-played")));
        _frame->GoBack();
    }

    void promotionalPageLoads()
    {
        _host->Window()->resize(900, 600);
        _host->Window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(_host->Window()));
        _frame->Navigate<PromoPage>();
        auto* page = qobject_cast<PromoPage*>(_frame->Content());
        QVERIFY(page);
        // Read straight after navigating, with no waiting in between, so that the loading state is
        // seen before the video can start; the next check then allows ten seconds for playing to
        // begin.
        QCOMPARE(page->VisualStateModes()->CurrentState(), PromoPage::LOADING_PROMO_VIDEO_STATE_NAME);
        QTRY_COMPARE_WITH_TIMEOUT(page->VisualStateModes()->CurrentState(), PromoPage::PLAYING_PROMO_VIDEO_STATE_NAME,
                                  10000);
        QVERIFY(MediaCheck::WaitForFrame(*page->MediaElementPromoVideo(), 360));
        QVERIFY(WindowTestSupport::Keep(_host->Window(), QStringLiteral("PromoPage")));
    }
};

QTEST_MAIN(tst_PlayerPagesWindow)
#include "tst_PlayerPagesWindow.moc"
