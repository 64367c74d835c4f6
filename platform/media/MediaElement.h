#pragma once
// A media player for a page: plays a MediaPlaybackItem (starting by itself once given one),
// reports its state, its opening and its end, and keeps the video's decoded frames and the
// captions of the tracks presented by the platform for its QML view (MediaElementView of the
// components), which shows the frames, the captions as plain text and the transport bar.
// While it has a source it is what the desktop's media keys and players control (MPRIS),
// unless it is muted: a muted element plays for the eye alone (a page's animation) and leaves
// the media keys to the others. It can loop, and wait for Play() instead of starting by itself.
#include "platform/media/MediaPlaybackItem.h"

#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

class QAudioOutput;

class MediaElement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its page")
    Q_PROPERTY(QMediaPlayer* player READ Player CONSTANT)
    Q_PROPERTY(int currentState READ CurrentStateValue NOTIFY CurrentStateChanged)
    Q_PROPERTY(bool hasSource READ HasSource NOTIFY SourceChanged)
    Q_PROPERTY(bool isAudioOnly READ IsAudioOnly NOTIFY TracksChanged)
    Q_PROPERTY(bool isFullWindow READ IsFullWindow WRITE SetIsFullWindow NOTIFY IsFullWindowChanged)
    Q_PROPERTY(bool isFailed READ IsFailed NOTIFY FailedChanged)
    Q_PROPERTY(QString captionText READ CaptionText NOTIFY CaptionTextChanged)
    Q_PROPERTY(QUrl poster READ Poster WRITE SetPoster NOTIFY PosterChanged)
    Q_PROPERTY(bool hasFrame READ HasFrame NOTIFY HasFrameChanged)
    Q_PROPERTY(bool areCaptionsShown READ AreCaptionsShown NOTIFY CaptionsShownChanged)
    Q_PROPERTY(bool isMuted READ IsMuted NOTIFY IsMutedChanged)
    Q_PROPERTY(bool isLooping READ IsLooping NOTIFY IsLoopingChanged)

public:
    enum class MediaElementState
    {
        Closed = 0,
        Opening = 1,
        Buffering = 2,
        Playing = 3,
        Paused = 4,
        Stopped = 5
    };
    Q_ENUM(MediaElementState)

    explicit MediaElement(QObject* parent = nullptr);
    ~MediaElement() override;

    QMediaPlayer* Player() const { return _player; }

    // Plays the item from its start; without AutoPlay the item waits, unopened, for Play().
    // None clears the source. The element does not own it.
    void SetPlaybackItem(MediaPlaybackItem* item);
    MediaPlaybackItem* PlaybackItem() const { return _item; }
    bool HasSource() const { return _item != nullptr; }

    Q_INVOKABLE void Play();
    Q_INVOKABLE void Pause();
    Q_INVOKABLE void Stop();

    std::chrono::milliseconds Position() const;
    // Ignored by the player until the media has opened.
    void SetPosition(std::chrono::milliseconds position);

    MediaElementState CurrentState() const { return _state; }
    int CurrentStateValue() const { return static_cast<int>(_state); }
    // Media without a picture (known once opened).
    bool IsAudioOnly() const;
    bool IsFullWindow() const { return _isFullWindow; }
    void SetIsFullWindow(bool fullWindow);
    // The media could not be opened or played.
    bool IsFailed() const { return _failed; }
    QString CaptionText() const { return _captionText; }
    // The captions control of the view: the item's first timed-text track presented by the
    // platform, or hidden.
    bool AreCaptionsShown() const;
    Q_INVOKABLE void SetCaptionsShown(bool shown);
    QUrl Poster() const { return _poster; }
    void SetPoster(const QUrl& poster);
    // Without sound; set before the item, it also keeps the desktop's media controls away.
    bool IsMuted() const { return _isMuted; }
    void SetIsMuted(bool muted);
    // The item starts again from its beginning at its end, without end of media.
    bool IsLooping() const { return _isLooping; }
    void SetIsLooping(bool looping);
    // Whether a new item is opened and started at once (true by default).
    bool AutoPlay() const { return _autoPlay; }
    void SetAutoPlay(bool autoPlay) { _autoPlay = autoPlay; }

    // What the video's last decoded frame was, and how many frames have been decoded since the
    // source was set.
    QVideoFrame LastFrame() const { return _lastFrame; }
    bool HasFrame() const { return _lastFrame.isValid(); }
    int FrameCount() const { return _frameCount; }

    // The title the desktop's media controls show.
    QString Title() const { return _title; }
    void SetTitle(const QString& title);

    // The view hands over its video output's sink when it is laid out (and none when it goes);
    // the first hand-over raises Loaded.
    Q_INVOKABLE void SetViewSink(QVideoSink* sink);
    bool IsLoaded() const { return _loaded; }

signals:
    void MediaOpened();
    void MediaEnded();
    void MediaFailed(const QString& error);
    void CurrentStateChanged();
    void Loaded();
    void SourceChanged();
    void TracksChanged();
    void IsFullWindowChanged();
    void FailedChanged();
    void CaptionTextChanged();
    void CaptionsShownChanged();
    void PosterChanged();
    void HasFrameChanged();
    void FrameDecoded();
    void TitleChanged();
    void IsMutedChanged();
    void IsLoopingChanged();

private:
    void OnMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void OnFrame(const QVideoFrame& frame);
    void UpdateState();
    void UpdateCaptions();
    void SetFailed(bool failed);

    QMediaPlayer* _player = nullptr;
    QAudioOutput* _audio = nullptr;
    QVideoSink _sink;
    QPointer<QVideoSink> _viewSink;
    QPointer<MediaPlaybackItem> _item;
    QMetaObject::Connection _itemConnections[3];
    MediaElementState _state = MediaElementState::Closed;
    bool _opened = false;
    bool _isFullWindow = false;
    bool _failed = false;
    bool _loaded = false;
    bool _isMuted = false;
    bool _isLooping = false;
    bool _autoPlay = true;
    // An item given without AutoPlay and not yet opened.
    bool _waitingForPlay = false;
    QString _captionText;
    QUrl _poster;
    QString _title;
    QVideoFrame _lastFrame;
    int _frameCount = 0;
};
