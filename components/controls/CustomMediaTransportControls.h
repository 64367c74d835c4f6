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
    Q_PROPERTY(QMediaPlayer* Player READ Player WRITE SetPlayer NOTIFY PlayerChanged)
    Q_PROPERTY(bool IsPlaying READ IsPlaying NOTIFY PlaybackChanged)
    Q_PROPERTY(qint64 Position READ Position NOTIFY PositionChanged)
    Q_PROPERTY(qint64 Duration READ Duration NOTIFY DurationChanged)
    Q_PROPERTY(double Volume READ Volume NOTIFY AudioChanged)
    Q_PROPERTY(bool IsMuted READ IsMuted NOTIFY AudioChanged)
    Q_PROPERTY(double PlaybackRate READ PlaybackRate NOTIFY PlaybackRateChanged)
    Q_PROPERTY(QVariantList Rates READ Rates CONSTANT)
    Q_PROPERTY(bool IsRateMenuOpen READ IsRateMenuOpen NOTIFY IsRateMenuOpenChanged)
    Q_PROPERTY(bool IsFullWindow READ IsFullWindow WRITE SetIsFullWindow NOTIFY IsFullWindowChanged)
    Q_PROPERTY(bool IsCaptionsOn READ IsCaptionsOn WRITE SetIsCaptionsOn NOTIFY IsCaptionsOnChanged)

public:
    explicit CustomMediaTransportControls(QQuickItem* parent = nullptr);

    QMediaPlayer* Player() const { return _player; }
    void SetPlayer(QMediaPlayer* player);
    bool IsPlaying() const;
    qint64 Position() const;
    qint64 Duration() const;
    double Volume() const;
    bool IsMuted() const;
    double PlaybackRate() const;
    QVariantList Rates() const;
    bool IsRateMenuOpen() const { return _isRateMenuOpen; }
    bool IsFullWindow() const { return _isFullWindow; }
    void SetIsFullWindow(bool fullWindow);
    bool IsCaptionsOn() const { return _isCaptionsOn; }
    void SetIsCaptionsOn(bool captionsOn);

    Q_INVOKABLE void PlayPauseButton_Click();
    Q_INVOKABLE void Seek(qint64 position);
    Q_INVOKABLE void SetVolume(double volume);
    Q_INVOKABLE void MuteButton_Click();
    // Opens or closes the rate menu.
    Q_INVOKABLE void RateButton_Click();
    Q_INVOKABLE void ChooseRate(double rate);
    Q_INVOKABLE void FullWindowButton_Click();
    Q_INVOKABLE void CaptionsButton_Click();

signals:
    void PlayerChanged();
    void PlaybackChanged();
    void PositionChanged();
    void DurationChanged();
    void AudioChanged();
    void PlaybackRateChanged();
    void IsRateMenuOpenChanged();
    void IsFullWindowChanged();
    void IsCaptionsOnChanged();

private:
    QAudioOutput* Audio() const;
    void FollowAudio();

    QPointer<QMediaPlayer> _player;
    QMetaObject::Connection _audioConnection[3];
    bool _isRateMenuOpen = false;
    bool _isFullWindow = false;
    bool _isCaptionsOn = false;
};
