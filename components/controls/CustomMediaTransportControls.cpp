/*
 * Keeps almost no playback state: getters read through to the attached QMediaPlayer or its
 * QAudioOutput, and commands are passed on to them. The bar hears of the result through their
 * change signals, which it relays as its own. SetPlayer wires the player's signals and FollowAudio
 * those of the audio output, which can be replaced while the player stays. The rate menu,
 * full-window and captions flags are the bar's own, and with no player the getters fall back to
 * neutral values.
 */
#include "components/controls/CustomMediaTransportControls.h"

#include <QAudioOutput>

CustomMediaTransportControls::CustomMediaTransportControls(QQuickItem* parent)
    : TemplatedControl(QStringLiteral("CustomMediaTransportControlsTemplate.qml"), parent)
{
    // The item paints nothing itself; what is seen comes from its template.
    setFlag(ItemHasContents, false);
}

// Accepts null, which detaches the bar. The player is not owned: _player is a QPointer, so it
// reads as null once the player is destroyed.
void CustomMediaTransportControls::SetPlayer(QMediaPlayer* player)
{
    if (_player == player)
        return;
    // Drops the old player's connections to this bar before the pointer is overwritten, or its
    // signals would go on arriving here. The audio output is a separate sender, which FollowAudio
    // detaches.
    if (_player)
        _player->disconnect(this);
    _player = player;
    if (_player) {
        connect(_player, &QMediaPlayer::playbackStateChanged, this, &CustomMediaTransportControls::playbackChanged);
        connect(_player, &QMediaPlayer::positionChanged, this, &CustomMediaTransportControls::positionChanged);
        connect(_player, &QMediaPlayer::durationChanged, this, &CustomMediaTransportControls::durationChanged);
        connect(_player, &QMediaPlayer::playbackRateChanged, this, &CustomMediaTransportControls::playbackRateChanged);
        connect(_player, &QMediaPlayer::audioOutputChanged, this, &CustomMediaTransportControls::FollowAudio);
    }
    // Every property read through the player may differ now, so each is announced even if the new
    // player never emits a signal.
    FollowAudio();
    emit playerChanged();
    emit playbackChanged();
    emit positionChanged();
    emit durationChanged();
    emit playbackRateChanged();
}

QAudioOutput* CustomMediaTransportControls::Audio() const
{
    return _player ? _player->audioOutput() : nullptr;
}

void CustomMediaTransportControls::FollowAudio()
{
    // Disconnecting a default or already broken connection does nothing, so the first call and a
    // call after the output has gone need no special case.
    for (auto& connection : _audioConnection)
        disconnect(connection);
    if (QAudioOutput* audio = Audio()) {
        _audioConnection[0] = connect(audio, &QAudioOutput::volumeChanged, this, &CustomMediaTransportControls::audioChanged);
        _audioConnection[1] = connect(audio, &QAudioOutput::mutedChanged, this, &CustomMediaTransportControls::audioChanged);
        _audioConnection[2] = connect(audio, &QObject::destroyed, this, &CustomMediaTransportControls::audioChanged);
    }
    emit audioChanged();
}

bool CustomMediaTransportControls::IsPlaying() const
{
    return _player && _player->playbackState() == QMediaPlayer::PlayingState;
}

qint64 CustomMediaTransportControls::Position() const
{
    return _player ? _player->position() : 0;
}

qint64 CustomMediaTransportControls::Duration() const
{
    return _player ? _player->duration() : 0;
}

double CustomMediaTransportControls::Volume() const
{
    QAudioOutput* audio = Audio();
    return audio ? audio->volume() : 0;
}

bool CustomMediaTransportControls::IsMuted() const
{
    QAudioOutput* audio = Audio();
    return audio && audio->isMuted();
}

double CustomMediaTransportControls::PlaybackRate() const
{
    return _player ? _player->playbackRate() : 1.0;
}

QList<double> CustomMediaTransportControls::Rates() const
{
    return {0.25, 0.5, 1.0, 1.5, 2.0};
}

// Each entry carries a plain pointer to this bar, not ownership. The const_cast is needed because
// the map must hold a non-const pointer for the menu to call ChooseRate on it.
QVariantList CustomMediaTransportControls::RateChoices() const
{
    QVariantList choices;
    for (double rate : Rates())
        choices.append(QVariantMap{{QStringLiteral("rate"), rate},
                                   {QStringLiteral("bar"), QVariant::fromValue(const_cast<CustomMediaTransportControls*>(this))}});
    return choices;
}

void CustomMediaTransportControls::SetIsFullWindow(bool fullWindow)
{
    if (_isFullWindow == fullWindow)
        return;
    _isFullWindow = fullWindow;
    emit isFullWindowChanged();
}

void CustomMediaTransportControls::SetIsCaptionsOn(bool captionsOn)
{
    if (_isCaptionsOn == captionsOn)
        return;
    _isCaptionsOn = captionsOn;
    emit isCaptionsOnChanged();
}

void CustomMediaTransportControls::PlayPauseButton_Click()
{
    if (!_player)
        return;
    if (IsPlaying())
        _player->pause();
    else
        _player->play();
}

void CustomMediaTransportControls::Seek(double position)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With a duration of 60000, 75000.9 becomes 75000 and then 60000, and -5 becomes 0;
    // with a duration of 0 every seek lands on 0.
    if (_player && _player->isSeekable())
        _player->setPosition(std::clamp<qint64>(qint64(position), 0, std::max<qint64>(_player->duration(), 0)));
}

void CustomMediaTransportControls::SetVolume(double volume)
{
    // Ignored without an audio output. A volume of 1.4 is set as 1.0, and audioChanged follows
    // from the output's own signal, so it is not emitted here.
    if (QAudioOutput* audio = Audio())
        audio->setVolume(float(std::clamp(volume, 0.0, 1.0)));
}

void CustomMediaTransportControls::MuteButton_Click()
{
    if (QAudioOutput* audio = Audio())
        audio->setMuted(!audio->isMuted());
}

void CustomMediaTransportControls::RateButton_Click()
{
    _isRateMenuOpen = !_isRateMenuOpen;
    emit isRateMenuOpenChanged();
}

void CustomMediaTransportControls::ChooseRate(double rate)
{
    // A rate of zero or below is ignored, but the menu still closes.
    if (_player && rate > 0)
        _player->setPlaybackRate(rate);
    if (_isRateMenuOpen) {
        _isRateMenuOpen = false;
        emit isRateMenuOpenChanged();
    }
}

void CustomMediaTransportControls::FullWindowButton_Click()
{
    SetIsFullWindow(!_isFullWindow);
}

void CustomMediaTransportControls::CaptionsButton_Click()
{
    SetIsCaptionsOn(!_isCaptionsOn);
}
