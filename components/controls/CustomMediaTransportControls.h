#pragma once
// The player's transport bar over a QMediaPlayer: play/pause, seek with the position slider,
// volume and mute (through the player's audio output), the playback-rate menu, and the
// full-window and captions toggles the player page follows (IsFullWindow, IsCaptionsOn).
// Its look is CustomMediaTransportControlsTemplate.qml.
#include "components/controls/TemplatedControl.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QVariantList>

class QAudioOutput;

class CustomMediaTransportControls : public TemplatedControl
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QMediaPlayer* player READ Player WRITE SetPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool isPlaying READ IsPlaying NOTIFY playbackChanged)
    Q_PROPERTY(double position READ PositionMilliseconds NOTIFY positionChanged)
    Q_PROPERTY(double duration READ DurationMilliseconds NOTIFY durationChanged)
    Q_PROPERTY(double volume READ Volume NOTIFY audioChanged)
    Q_PROPERTY(bool isMuted READ IsMuted NOTIFY audioChanged)
    Q_PROPERTY(double playbackRate READ PlaybackRate NOTIFY playbackRateChanged)
    Q_PROPERTY(QVariantList rateChoices READ RateChoices CONSTANT)
    Q_PROPERTY(bool isRateMenuOpen READ IsRateMenuOpen NOTIFY isRateMenuOpenChanged)
    Q_PROPERTY(bool isFullWindow READ IsFullWindow WRITE SetIsFullWindow NOTIFY isFullWindowChanged)
    Q_PROPERTY(bool isCaptionsOn READ IsCaptionsOn WRITE SetIsCaptionsOn NOTIFY isCaptionsOnChanged)

public:
    explicit CustomMediaTransportControls(QQuickItem* parent = nullptr);

    QMediaPlayer* Player() const { return _player; }
    void SetPlayer(QMediaPlayer* player);
    bool IsPlaying() const;
    qint64 Position() const;
    qint64 Duration() const;
    // The same for QML, which has no 64-bit integers.
    double PositionMilliseconds() const { return double(Position()); }
    double DurationMilliseconds() const { return double(Duration()); }
    double Volume() const;
    bool IsMuted() const;
    double PlaybackRate() const;
    QList<double> Rates() const;
    // The rate menu's entries: {rate, bar} each, so a menu entry reaches the bar.
    QVariantList RateChoices() const;
    bool IsRateMenuOpen() const { return _isRateMenuOpen; }
    bool IsFullWindow() const { return _isFullWindow; }
    void SetIsFullWindow(bool fullWindow);
    bool IsCaptionsOn() const { return _isCaptionsOn; }
    void SetIsCaptionsOn(bool captionsOn);

    Q_INVOKABLE void PlayPauseButton_Click();
    Q_INVOKABLE void Seek(double position);
    Q_INVOKABLE void SetVolume(double volume);
    Q_INVOKABLE void MuteButton_Click();
    // Opens or closes the rate menu.
    Q_INVOKABLE void RateButton_Click();
    Q_INVOKABLE void ChooseRate(double rate);
    Q_INVOKABLE void FullWindowButton_Click();
    Q_INVOKABLE void CaptionsButton_Click();

signals:
    void playerChanged();
    void playbackChanged();
    void positionChanged();
    void durationChanged();
    void audioChanged();
    void playbackRateChanged();
    void isRateMenuOpenChanged();
    void isFullWindowChanged();
    void isCaptionsOnChanged();

private:
    QAudioOutput* Audio() const;
    void FollowAudio();

    QPointer<QMediaPlayer> _player;
    QMetaObject::Connection _audioConnection[3];
    bool _isRateMenuOpen = false;
    bool _isFullWindow = false;
    bool _isCaptionsOn = false;
};
