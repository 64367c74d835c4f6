/*
 * Translates between the bus and one media element: the element's signals go out as property
 * changes, and calls from the bus become calls on the element. The player adaptor keeps no
 * playback state; it asks the element through MprisObject each time, and answers with defaults or
 * does nothing when there is none. Times are microseconds on the bus side and milliseconds on the
 * element side, so each crossing multiplies or divides by 1000.
 */
#include "platform/media/MprisAdaptors.h"

#include "platform/media/MediaElement.h"

#include <QAudioOutput>
#include <QDBusConnection>
#include <QDBusMessage>

namespace {
const QString PLAYER_INTERFACE = QStringLiteral("org.mpris.MediaPlayer2.Player");
constexpr qlonglong MICROSECONDS_PER_MILLISECOND = 1000;
} // namespace

MprisObject::MprisObject(QObject* parent) : QObject(parent)
{
    // Both adaptors are children of this object, which is how Qt finds them when the object is
    // registered with ExportAdaptors, and they are deleted with it.
    new MprisRootAdaptor(this);
    auto* player = new MprisPlayerAdaptor(this);
    // A seek is raised on the object and passed on here, because the signal must come from the
    // adaptor to reach the bus under the player interface.
    connect(this, &MprisObject::Seeked, player, &MprisPlayerAdaptor::Seeked);
}

void MprisObject::SetElement(MediaElement* element)
{
    // Without this the previous element would go on triggering announcements, which would then
    // describe the new one.
    for (const auto& connection : std::as_const(_connections))
        disconnect(connection);
    _connections.clear();
    _element = element;
    if (!element)
        return;
    auto* player = findChild<MprisPlayerAdaptor*>();
    _connections.append(connect(element, &MediaElement::CurrentStateChanged, this, [this, player] {
        AnnounceChanged({{QStringLiteral("PlaybackStatus"), player->PlaybackStatus()}});
    }));
    // The title, the duration and the source change separately, and the duration is often known
    // only after the media has loaded, so each of them sends the whole metadata map again.
    const auto metadata = [this, player] { AnnounceChanged({{QStringLiteral("Metadata"), player->Metadata()}}); };
    _connections.append(connect(element, &MediaElement::TitleChanged, this, metadata));
    _connections.append(connect(element->Player(), &QMediaPlayer::durationChanged, this, metadata));
    _connections.append(connect(element->Player(), &QMediaPlayer::sourceChanged, this, metadata));
    // The new element may already be playing and raise no change of its own, so its present state
    // is sent at once.
    AnnounceChanged({{QStringLiteral("PlaybackStatus"), player->PlaybackStatus()},
                     {QStringLiteral("Metadata"), player->Metadata()}});
}

// Qt's adaptors do not send PropertiesChanged by themselves, so the message is built by hand. Its
// arguments are the interface name, the changed values by name, and the names of properties
// changed without a value, of which there are none here.
void MprisObject::AnnounceChanged(const QVariantMap& changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/mpris/MediaPlayer2"),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << PLAYER_INTERFACE << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisObject* parent) : QDBusAbstractAdaptor(parent), _object(parent)
{
}

MediaElement* MprisPlayerAdaptor::Element() const
{
    return _object->Element();
}

bool MprisPlayerAdaptor::HasElement() const
{
    return Element() != nullptr;
}

QDBusObjectPath MprisPlayerAdaptor::TrackId()
{
    return QDBusObjectPath(QStringLiteral("/org/pemberlux/track/current"));
}

QString MprisPlayerAdaptor::PlaybackStatus() const
{
    MediaElement* element = Element();
    if (!element)
        return QStringLiteral("Stopped");
    switch (element->CurrentState()) {
    case MediaElement::MediaElementState::Playing:
    // The interface knows only three states, so media that is still opening or buffering counts as
    // playing, and a closed element falls to the default with the stopped one.
    case MediaElement::MediaElementState::Buffering:
    case MediaElement::MediaElementState::Opening:
        return QStringLiteral("Playing");
    case MediaElement::MediaElementState::Paused:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}

QVariantMap MprisPlayerAdaptor::Metadata() const
{
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(TrackId())}};
    if (MediaElement* element = Element()) {
        metadata.insert(QStringLiteral("xesam:title"), element->Title());
        // The length is left out while the duration is unknown (0). A duration of 2500 ms is given
        // as 2500000.
        if (element->Player()->duration() > 0)
            metadata.insert(QStringLiteral("mpris:length"),
                            qlonglong(element->Player()->duration()) * MICROSECONDS_PER_MILLISECOND);
    }
    return metadata;
}

qlonglong MprisPlayerAdaptor::Position() const
{
    MediaElement* element = Element();
    return element ? qlonglong(element->Position().count()) * MICROSECONDS_PER_MILLISECOND : 0;
}

double MprisPlayerAdaptor::Volume() const
{
    MediaElement* element = Element();
    return element && element->Player()->audioOutput() ? element->Player()->audioOutput()->volume() : 0.0;
}

void MprisPlayerAdaptor::SetVolume(double volume)
{
    // A volume outside 0 to 1 is clamped: 1.7 sets 1.0.
    if (MediaElement* element = Element(); element && element->Player()->audioOutput())
        element->Player()->audioOutput()->setVolume(static_cast<float>(qBound(0.0, volume, 1.0)));
}

void MprisPlayerAdaptor::Play()
{
    if (MediaElement* element = Element())
        element->Play();
}

void MprisPlayerAdaptor::Pause()
{
    if (MediaElement* element = Element())
        element->Pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    MediaElement* element = Element();
    if (!element)
        return;
    if (element->CurrentState() == MediaElement::MediaElementState::Playing)
        element->Pause();
    else
        element->Play();
}

void MprisPlayerAdaptor::Stop()
{
    if (MediaElement* element = Element())
        element->Stop();
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    MediaElement* element = Element();
    if (!element)
        return;
    // The offset is relative and may be negative. At 5000000, an offset of -8000000 gives 0, the
    // start.
    const qlonglong target = qMax<qlonglong>(0, Position() + offset);
    const qlonglong duration = qlonglong(element->Player()->duration()) * MICROSECONDS_PER_MILLISECOND;
    // Past the end is the next track, and there is none.
    if (duration > 0 && target > duration)
        return;
    // The division drops what is below a millisecond: 1234567 seeks to 1234 ms, while the signal
    // carries 1234567.
    element->SetPosition(std::chrono::milliseconds(target / MICROSECONDS_PER_MILLISECOND));
    emit _object->Seeked(target);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    MediaElement* element = Element();
    // Unlike Seek(), the position here is absolute, and a negative one is ignored rather than
    // clamped. A track id other than the current one means that the caller is speaking of another
    // track.
    if (!element || trackId != TrackId() || position < 0)
        return;
    const qlonglong duration = qlonglong(element->Player()->duration()) * MICROSECONDS_PER_MILLISECOND;
    // An unknown duration (0) does not limit the position.
    if (duration > 0 && position > duration)
        return;
    element->SetPosition(std::chrono::milliseconds(position / MICROSECONDS_PER_MILLISECOND));
    emit _object->Seeked(position);
}
