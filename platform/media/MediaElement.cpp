/*
 * Plays one MediaPlaybackItem at a time through a QMediaPlayer and turns the player's signals into
 * an element state, a caption text and frames for a view. SetPlaybackItem resets what belongs to
 * the former item, then either loads and plays the new one or leaves that to Play. UpdateState
 * derives the state afresh from _opened, _failed, _waitingForPlay and the player itself. Frames
 * pass through the element's own sink, so decoding doesn't depend on an attached view.
 */
#include "platform/media/MediaElement.h"

#include "platform/media/SystemMediaTransportControls.h"

#include <QAudioOutput>

MediaElement::MediaElement(QObject* parent)
    : QObject(parent), _player(new QMediaPlayer(this)), _audio(new QAudioOutput(this))
{
    _player->setAudioOutput(_audio);
    _player->setVideoSink(&_sink);
    connect(&_sink, &QVideoSink::videoFrameChanged, this, &MediaElement::OnFrame);
    connect(_player, &QMediaPlayer::mediaStatusChanged, this, &MediaElement::OnMediaStatusChanged);
    connect(_player, &QMediaPlayer::playbackStateChanged, this, &MediaElement::UpdateState);
    // The media counts as opened once it is loaded and its kind (video, audio alone) is known.
    const auto tracksKnown = [this] {
        // The tracks may become known after the loaded status was reported, so the status is
        // handled again until the media counts as opened.
        if (!_opened)
            OnMediaStatusChanged(_player->mediaStatus());
        emit TracksChanged();
    };
    connect(_player, &QMediaPlayer::hasVideoChanged, this, tracksKnown);
    connect(_player, &QMediaPlayer::hasAudioChanged, this, tracksKnown);
    connect(_player, &QMediaPlayer::positionChanged, this, &MediaElement::UpdateCaptions);
    connect(_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error == QMediaPlayer::NoError || !_item)
            return;
        SetFailed(true);
        emit MediaFailed(text);
    });
}

MediaElement::~MediaElement()
{
    SystemMediaTransportControls::Release(this);
    // Signals are cut before stop, which could otherwise call back into an element being
    // destroyed.
    _player->disconnect(this);
    _sink.disconnect(this);
    _player->stop();
}

void MediaElement::SetPlaybackItem(MediaPlaybackItem* item)
{
    // Otherwise a former item could still trigger caption updates for the new one.
    for (auto& connection : _itemConnections)
        disconnect(connection);
    _item = item;
    _opened = false;
    SetFailed(false);
    // Without this a view attached later would show the former item's last picture, and OnFrame
    // would not announce the new item's first frame.
    if (_lastFrame.isValid()) {
        _lastFrame = QVideoFrame();
        emit HasFrameChanged();
    }
    _frameCount = 0;
    if (_viewSink)
        _viewSink->setVideoFrame(QVideoFrame());
    if (item) {
        _itemConnections[0] =
            connect(item, &MediaPlaybackItem::TimedMetadataTracksChanged, this, &MediaElement::UpdateCaptions);
        _itemConnections[1] =
            connect(item, &MediaPlaybackItem::PresentationModeChanged, this, &MediaElement::UpdateCaptions);
        _itemConnections[2] = connect(item, &MediaPlaybackItem::PresentationModeChanged, this,
                                      &MediaElement::CaptionsShownChanged);
        // Without autoplay the item stays unopened and the state stays Closed until Play is
        // called.
        _waitingForPlay = !_autoPlay;
        if (_autoPlay) {
            item->Open();
            _player->setSource(item->Source());
            _player->play();
        }
        if (!_isMuted)
            SystemMediaTransportControls::Take(this);
    } else {
        _waitingForPlay = false;
        _player->stop();
        _player->setSource(QUrl());
        SystemMediaTransportControls::Release(this);
    }
    UpdateCaptions();
    UpdateState();
    emit SourceChanged();
    emit CaptionsShownChanged();
}

void MediaElement::Play()
{
    if (!_item)
        return;
    // Loads the source that SetPlaybackItem held back, once; later calls just resume, since
    // setting the source again would start over.
    if (_waitingForPlay) {
        _waitingForPlay = false;
        _item->Open();
        _player->setSource(_item->Source());
    }
    _player->play();
}

void MediaElement::Pause()
{
    if (_item)
        _player->pause();
}

void MediaElement::Stop()
{
    _player->stop();
}

std::chrono::milliseconds MediaElement::Position() const
{
    return std::chrono::milliseconds(_player->position());
}

void MediaElement::SetPosition(std::chrono::milliseconds position)
{
    _player->setPosition(position.count());
}

bool MediaElement::IsAudioOnly() const
{
    // False until the media is opened, because a missing video track can't be told from one not
    // yet found.
    return _opened && !_player->hasVideo() && _player->hasAudio();
}

void MediaElement::SetIsFullWindow(bool fullWindow)
{
    if (_isFullWindow == fullWindow)
        return;
    _isFullWindow = fullWindow;
    emit IsFullWindowChanged();
}

void MediaElement::SetPoster(const QUrl& poster)
{
    _poster = poster;
    emit PosterChanged();
}

void MediaElement::SetIsMuted(bool muted)
{
    if (_isMuted == muted)
        return;
    _isMuted = muted;
    _audio->setMuted(muted);
    emit IsMutedChanged();
}

void MediaElement::SetIsLooping(bool looping)
{
    if (_isLooping == looping)
        return;
    _isLooping = looping;
    _player->setLoops(looping ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    emit IsLoopingChanged();
}

void MediaElement::SetTitle(const QString& title)
{
    _title = title;
    emit TitleChanged();
}

void MediaElement::SetViewSink(QVideoSink* sink)
{
    _viewSink = sink;
    // A view that joins late or during a pause gets the current picture without waiting for the
    // next frame.
    if (sink && _lastFrame.isValid())
        sink->setVideoFrame(_lastFrame);
    // Raised for the first view only; swapping the sink later doesn't repeat it.
    if (sink && !_loaded) {
        _loaded = true;
        emit Loaded();
    }
}

void MediaElement::SetFailed(bool failed)
{
    if (_failed == failed)
        return;
    _failed = failed;
    emit FailedChanged();
}

void MediaElement::OnMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (!_item)
        return;
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
        if (!_opened && (_player->hasVideo() || _player->hasAudio())) {
            // Set before UpdateState, which would otherwise still report Opening when MediaOpened
            // is raised.
            _opened = true;
            UpdateState();
            emit TracksChanged();
            emit MediaOpened();
        }
        break;
    case QMediaPlayer::EndOfMedia:
        UpdateState();
        emit MediaEnded();
        return;
    case QMediaPlayer::InvalidMedia:
        SetFailed(true);
        break;
    default:
        break;
    }
    UpdateState();
}

void MediaElement::UpdateState()
{
    MediaElementState state = MediaElementState::Closed;
    if (_item && !_failed && !_waitingForPlay) {
        const QMediaPlayer::MediaStatus status = _player->mediaStatus();
        // The order matters because the player can be in PlayingState while it loads: LoadingMedia
        // then gives Opening, BufferingMedia gives Buffering, and BufferedMedia on opened media
        // gives Playing. EndOfMedia is exempt from the _opened test, so the playback state decides
        // there.
        if (status == QMediaPlayer::LoadingMedia || (!_opened && status != QMediaPlayer::EndOfMedia))
            state = MediaElementState::Opening;
        else if (status == QMediaPlayer::StalledMedia ||
                 (status == QMediaPlayer::BufferingMedia && _player->playbackState() == QMediaPlayer::PlayingState))
            state = MediaElementState::Buffering;
        else if (_player->playbackState() == QMediaPlayer::PlayingState)
            state = MediaElementState::Playing;
        else if (_player->playbackState() == QMediaPlayer::PausedState)
            state = MediaElementState::Paused;
        else
            state = MediaElementState::Stopped;
    }
    if (state == _state)
        return;
    _state = state;
    emit CurrentStateChanged();
}

void MediaElement::OnFrame(const QVideoFrame& frame)
{
    // A frame still arriving after the item was cleared must not bring back a picture.
    if (!frame.isValid() || !_item)
        return;
    const bool first = !_lastFrame.isValid();
    _lastFrame = frame;
    ++_frameCount;
    if (_viewSink)
        _viewSink->setVideoFrame(frame);
    if (first)
        emit HasFrameChanged();
    emit FrameDecoded();
}

void MediaElement::UpdateCaptions()
{
    // Starts empty, so losing the item or hiding every track clears the caption. Texts of shown
    // tracks are joined: "Hello" and "Bonjour" give two lines. Comparing with _captionText keeps
    // position updates from raising the signal needlessly.
    QStringList texts;
    if (_item) {
        const auto& tracks = _item->TimedMetadataTracks();
        for (int i = 0; i < tracks.size(); ++i) {
            if (_item->GetPresentationMode(i) == TimedMetadataTrack::PresentationMode::PlatformPresented)
                texts.append(tracks.at(i)->ActiveCueTexts(Position()));
        }
    }
    const QString text = texts.join(QLatin1Char('\n'));
    if (text == _captionText)
        return;
    _captionText = text;
    emit CaptionTextChanged();
}

bool MediaElement::AreCaptionsShown() const
{
    // The first track stands for all of them, as SetCaptionsShown gives every track the same mode;
    // without tracks the answer is false.
    return _item && !_item->TimedMetadataTracks().isEmpty() &&
           _item->GetPresentationMode(0) == TimedMetadataTrack::PresentationMode::PlatformPresented;
}

void MediaElement::SetCaptionsShown(bool shown)
{
    if (!_item)
        return;
    const auto mode =
        shown ? TimedMetadataTrack::PresentationMode::PlatformPresented : TimedMetadataTrack::PresentationMode::Hidden;
    // The item's PresentationModeChanged signal leads to UpdateCaptions and CaptionsShownChanged,
    // so nothing is emitted here.
    for (int i = 0; i < _item->TimedMetadataTracks().size(); ++i)
        _item->SetPresentationMode(i, mode);
}
