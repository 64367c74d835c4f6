#pragma once
// A short loading view, then the promotional video full screen, then the sign-in page: at the
// end of the video or at the first tap anywhere in the frame, whichever comes first. Leaving
// earlier stops the wait, so the video is never asked for after the page has gone.
#include "platform/media/MediaElement.h"
#include "platform/ui/Event.h"
#include "platform/ui/Page.h"
#include "platform/ui/VisualStateGroup.h"

#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>

class AppContext;
class TappedRoutedEventArgs;

class PromoPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    Q_PROPERTY(MediaElement* mediaelementPromoVideo READ MediaElementPromoVideo CONSTANT)
    // visualstateModes' current state, for the layout.
    Q_PROPERTY(QString VisualState READ VisualState NOTIFY VisualStateChanged)

public:
    static inline const QString LOADING_PROMO_VIDEO_STATE_NAME = QStringLiteral("visualstateLoadingPromoVideo");
    static inline const QString PLAYING_PROMO_VIDEO_STATE_NAME = QStringLiteral("visualstatePromoVideoPlaying");
    // The deployment's entry naming VIDEO_URL, and the address used when it names none.
    static inline const QString VIDEO_URL_SETTING = QStringLiteral("PromoVideoUrl");
    static inline const QString DEFAULT_VIDEO_URL = QStringLiteral("https://static.pemberlux.com/promo/pemberlux.mp4");
    static constexpr std::chrono::seconds PAUSE_BEFORE_VIDEO_PLAY{6};

    explicit PromoPage(AppContext& context, QObject* parent = nullptr);
    ~PromoPage() override;

    // The promotional video's address: the deployment's setting, else the default.
    static QString VIDEO_URL();

    MediaElement* MediaElementPromoVideo() const { return _mediaelementPromoVideo; }
    VisualStateGroup* VisualStateModes() const { return _visualstateModes; }
    QString VisualState() const { return _visualstateModes->CurrentState(); }
    // Whether the wait before the video runs.
    bool IsTimerRunning() const { return _timerPauseBeforeVideoPlay && _timerPauseBeforeVideoPlay->isActive(); }

    Q_INVOKABLE void rootGrid_Loaded();
    void StartTimer();
    void StopTimer();
    void _timerPauseBeforeVideoPlay_Tick();
    void mediaelementPromoVideo_CurrentStateChanged();
    // Also the frame's tap handler and the end of the video.
    void GotoLoginPage();

signals:
    void VisualStateChanged();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    void Frame_Tapped(TappedRoutedEventArgs& e);

    MediaElement* _mediaelementPromoVideo;
    VisualStateGroup* _visualstateModes;
    QPointer<QTimer> _timerPauseBeforeVideoPlay;
    QPointer<MediaPlaybackItem> _item;
    QPointer<Frame> _tappedFrame;
    EventToken _tappedToken = 0;
    QMetaObject::Connection _stateConnection;
};
