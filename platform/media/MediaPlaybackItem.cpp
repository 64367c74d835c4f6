/*
 * Loads the timed text that goes with an item and turns each resolved track into an entry of two
 * parallel lists, tracks and modes, that share one index. Sources added before Open() wait for it,
 * and later ones load at once. Since a track gets its index when it resolves, that index can
 * differ from its source's place in the list.
 */
#include "platform/media/MediaPlaybackItem.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace {
// One manager serves every item's timed text (items live on the UI thread): making one per item
// costs more than the fetch. It goes with the application object.
QNetworkAccessManager& SharedNetwork()
{
    static QPointer<QNetworkAccessManager> manager;
    // The pointer clears itself when the application object deletes the manager, so a dangling one
    // is never returned.
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}
} // namespace

MediaPlaybackItem::MediaPlaybackItem(QUrl source, QObject* parent) : QObject(parent), _source(std::move(source))
{
}

MediaPlaybackItem::~MediaPlaybackItem() = default;

void MediaPlaybackItem::AddExternalTimedTextSource(TimedTextSource* source)
{
    if (!source || _sources.contains(source))
        return;
    source->setParent(this);
    _sources.append(source);
    // Connected before any Load(), so that a result cannot arrive unheard.
    connect(source, &TimedTextSource::Resolved, this, [this](TimedMetadataTrack* track, const QString&) {
        OnResolved(track);
    });
    if (_opened)
        source->Load(*_network);
}

void MediaPlaybackItem::Open()
{
    if (_opened)
        return;
    _opened = true;
    _network = &SharedNetwork();
    for (TimedTextSource* source : std::as_const(_sources))
        source->Load(*_network);
}

void MediaPlaybackItem::OnResolved(TimedMetadataTrack* track)
{
    if (!track)
        return;
    _tracks.append(track);
    // Both lists grow before the signal, so a listener can set the new track's mode by the index
    // it receives.
    _modes.append(PresentationMode::Disabled);
    emit TimedMetadataTracksChanged(static_cast<int>(_tracks.size() - 1));
}

void MediaPlaybackItem::SetPresentationMode(int trackIndex, PresentationMode mode)
{
    // The range tests come first because at() needs a valid index. Setting the mode a track
    // already has raises no signal.
    if (trackIndex < 0 || trackIndex >= _modes.size() || _modes.at(trackIndex) == mode)
        return;
    _modes[trackIndex] = mode;
    emit PresentationModeChanged(trackIndex, mode);
}

MediaPlaybackItem::PresentationMode MediaPlaybackItem::GetPresentationMode(int trackIndex) const
{
    return trackIndex >= 0 && trackIndex < _modes.size() ? _modes.at(trackIndex) : PresentationMode::Disabled;
}
