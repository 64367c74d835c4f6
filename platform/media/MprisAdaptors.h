/*
 * Declares the object that is registered on the bus and the two adaptors that give it its
 * interfaces. MprisObject holds the current element, and the player adaptor reads it from there at
 * every call, so changing the element needs no new registration. Properties and public slots of
 * the adaptors are what clients see, and their names and types are therefore fixed by MPRIS.
 */
#pragma once
// The two MPRIS interfaces on the object that SystemMediaTransportControls puts on the bus,
// over the media element it controls.
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class MediaElement;

// Owns the adaptors and follows one element at a time. Setting another element drops the
// connections to the one before.
class MprisObject : public QObject
{
    Q_OBJECT
public:
    explicit MprisObject(QObject* parent = nullptr);
    void SetElement(MediaElement* element);
    MediaElement* Element() const { return _element; }
    // Sends org.freedesktop.DBus.Properties.PropertiesChanged for the player interface.
    void AnnounceChanged(const QVariantMap& changed);

signals:
    void Seeked(qlonglong position);

private:
    // Clears itself when the element is destroyed, so the adaptors then find none instead of a
    // dangling pointer.
    QPointer<MediaElement> _element;
    // Kept so that SetElement() can undo exactly the connections it made.
    QList<QMetaObject::Connection> _connections;
};

// The application's own side of MPRIS. The answers are constant: clients can neither raise nor
// quit the application, and the empty lists offer them no addresses or types to open.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit MprisRootAdaptor(MprisObject* parent) : QDBusAbstractAdaptor(parent) {}
    bool CanQuit() const { return false; }
    bool CanRaise() const { return false; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Pemberlux"); }
    QStringList SupportedUriSchemes() const { return {}; }
    QStringList SupportedMimeTypes() const { return {}; }

public slots:
    void Raise() {}
    void Quit() {}
};

// The playback side of MPRIS. The abilities to play, pause and seek depend only on there being an
// element, not on its state.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(bool CanGoNext READ No)
    Q_PROPERTY(bool CanGoPrevious READ No)
    Q_PROPERTY(bool CanPlay READ HasElement)
    Q_PROPERTY(bool CanPause READ HasElement)
    Q_PROPERTY(bool CanSeek READ HasElement)
    Q_PROPERTY(bool CanControl READ Yes)
public:
    explicit MprisPlayerAdaptor(MprisObject* parent);

    // "Playing", "Paused" or "Stopped".
    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    // Microseconds, as MPRIS counts.
    qlonglong Position() const;
    double Rate() const { return 1.0; }
    // The rate is fixed: minimum, maximum and current are all 1.0, and a written value is dropped.
    void SetRate(double) {}
    double Volume() const;
    void SetVolume(double volume);
    // Constant getters, since a property needs a READ function even when its answer never changes.
    bool No() const { return false; }
    bool Yes() const { return true; }
    bool HasElement() const;

    // The same id for whatever is playing, so a change of media shows in the metadata's other
    // entries and not in the id.
    static QDBusObjectPath TrackId();

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next() {}
    void Previous() {}
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);

private:
    MediaElement* Element() const;
    // The parent of this adaptor, so it outlives it.
    MprisObject* _object;
};
