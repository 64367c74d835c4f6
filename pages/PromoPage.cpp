/*
 * Runs a timed wait, then a video, then a move to the login page. rootGrid_Loaded starts the
 * timer; its tick builds the playback item and gives it to the media element, whose change to
 * Opening switches the visual state. The end of the media and a tap on the frame both lead to
 * GotoLoginPage. The tap subscription and the timer belong to one visit, so OnNavigatedFrom undoes
 * both.
 */
#include "pages/PromoPage.h"

#include "core/App.h"
#include "core/Config.h"
#include "platform/system/Timing.h"
#include "platform/system/WebAddress.h"
#include "platform/ui/Frame.h"
#include "platform/ui/TappedRoutedEventArgs.h"

PromoPage::PromoPage(AppContext&, QObject* parent)
    : Page(parent), _mediaelementPromoVideo(new MediaElement(this)),
      _visualstateModes(new VisualStateGroup(QStringLiteral("visualstateModes"),
                                             {LOADING_PROMO_VIDEO_STATE_NAME, PLAYING_PROMO_VIDEO_STATE_NAME}, this))
{
    SetNavigationCacheMode(NavigationCacheMode::Disabled);
    // Made now, started when the page has loaded.
    _timerPauseBeforeVideoPlay = new QTimer(this);
    connect(_mediaelementPromoVideo, &MediaElement::MediaEnded, this, &PromoPage::GotoLoginPage);
    connect(_visualstateModes, &VisualStateGroup::StateChanged, this, &PromoPage::VisualStateChanged);
}

PromoPage::~PromoPage()
{
    StopTimer();
}

QString PromoPage::VIDEO_URL()
{
    const QString configured = Config::Endpoint(VIDEO_URL_SETTING);
    return configured.isNull() ? DEFAULT_VIDEO_URL : configured;
}

void PromoPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    if (Frame* frame = GetFrame()) {
        _tappedFrame = frame;
        _tappedToken = frame->Tapped.Subscribe(this, [this](Frame*, TappedRoutedEventArgs& tap) { Frame_Tapped(tap); });
    }
}

void PromoPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    Page::OnNavigatedFrom(e);
    if (_tappedFrame)
        _tappedFrame->Tapped.Unsubscribe(_tappedToken);
    _tappedToken = 0;
    StopTimer();
    // Nothing of the page plays on once it is left.
    _mediaelementPromoVideo->SetPlaybackItem(nullptr);
}

void PromoPage::rootGrid_Loaded()
{
    _visualstateModes->GoToState(LOADING_PROMO_VIDEO_STATE_NAME, false);
    StartTimer();
}

void PromoPage::StartTimer()
{
    // Also drops the idle timer made in the constructor, so one timer at most is live and a second
    // load restarts the wait.
    if (_timerPauseBeforeVideoPlay)
        StopTimer();
    _timerPauseBeforeVideoPlay = new QTimer(this);
    _timerPauseBeforeVideoPlay->setSingleShot(false);
    _timerPauseBeforeVideoPlay->setInterval(Timing::Scaled(PAUSE_BEFORE_VIDEO_PLAY));
    connect(_timerPauseBeforeVideoPlay, &QTimer::timeout, this, &PromoPage::_timerPauseBeforeVideoPlay_Tick);
    _timerPauseBeforeVideoPlay->start();
}

void PromoPage::StopTimer()
{
    if (_timerPauseBeforeVideoPlay) {
        _timerPauseBeforeVideoPlay->stop();
        // StopTimer also runs inside this timer's own timeout, so the object is only disconnected
        // here and its deletion is left to the event loop.
        _timerPauseBeforeVideoPlay->disconnect(this);
        _timerPauseBeforeVideoPlay->deleteLater();
    }
    _timerPauseBeforeVideoPlay = nullptr;
}

void PromoPage::_timerPauseBeforeVideoPlay_Tick()
{
    // The timer repeats, so it is stopped first to get a single tick for each wait.
    StopTimer();
    const QUrl address(VIDEO_URL());
    // A deployment entry that is not a web address is not played.
    if (!WebAddress::IsWebAddress(address))
        return;
    if (_item)
        _item->deleteLater();
    _item = new MediaPlaybackItem(address, this);
    // Dropping the earlier connection keeps a repeated wait from running the state handler twice
    // for one change.
    disconnect(_stateConnection);
    _stateConnection = connect(_mediaelementPromoVideo, &MediaElement::CurrentStateChanged, this,
                               &PromoPage::mediaelementPromoVideo_CurrentStateChanged);
    _mediaelementPromoVideo->SetPlaybackItem(_item);
}

void PromoPage::mediaelementPromoVideo_CurrentStateChanged()
{
    if (_mediaelementPromoVideo->CurrentState() == MediaElement::MediaElementState::Opening)
        _visualstateModes->GoToState(PLAYING_PROMO_VIDEO_STATE_NAME, false);
}

void PromoPage::Frame_Tapped(TappedRoutedEventArgs&)
{
    GotoLoginPage();
}

void PromoPage::GotoLoginPage()
{
    if (Frame* frame = GetFrame())
        frame->Navigate(QString::fromLatin1(App::LOGIN_PAGE));
}
