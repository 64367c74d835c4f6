#pragma once
// The desktop's media controls (MPRIS, "org.mpris.MediaPlayer2.pemberlux" on the session bus)
// over the media element that last took a source: the bus name is held exactly while some
// element has a source. Desktop shells, media keys and `playerctl` see its status, title and
// position and can play, pause, play-pause, stop and seek it. Without a session bus nothing is
// offered and playback is not affected.
#include <QObject>
#include <QPointer>
#include <QString>

class MediaElement;
class MprisObject;

class SystemMediaTransportControls : public QObject
{
    Q_OBJECT
public:
    static inline const QString SERVICE_NAME = QStringLiteral("org.mpris.MediaPlayer2.pemberlux");
    static inline const QString OBJECT_PATH = QStringLiteral("/org/mpris/MediaPlayer2");

    // The element now has a source: it is the one controlled.
    static void Take(MediaElement* element);
    // The element has no source any more (or is going): when it was the one controlled, the
    // controls go off the bus.
    static void Release(MediaElement* element);
    // The element controlled, or none.
    static MediaElement* Current();

private:
    SystemMediaTransportControls() = default;
    static SystemMediaTransportControls& Instance();
    void Publish();
    void Withdraw();

    QPointer<MediaElement> _element;
    MprisObject* _object = nullptr;
    bool _published = false;
};
