#pragma once
// What a media element plays: a media address with its external timed-text sources, and the
// timed-metadata tracks those sources resolved to, each with its presentation mode (Disabled
// until set). A track is added when its source resolves, in the order the sources resolve;
// TimedMetadataTracksChanged reports each addition and PresentationModeChanged each change of
// a track's mode.
#include "platform/media/TimedMetadataTrack.h"
#include "platform/media/TimedTextSource.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;

class MediaPlaybackItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the code that plays media")
public:
    using PresentationMode = TimedMetadataTrack::PresentationMode;

    explicit MediaPlaybackItem(QUrl source, QObject* parent = nullptr);
    ~MediaPlaybackItem() override;

    const QUrl& Source() const { return _source; }

    // The source becomes the item's child.
    void AddExternalTimedTextSource(TimedTextSource* source);
    const QList<TimedTextSource*>& ExternalTimedTextSources() const { return _sources; }

    const QList<TimedMetadataTrack*>& TimedMetadataTracks() const { return _tracks; }
    // Out-of-range indexes are ignored (Disabled is read for them).
    void SetPresentationMode(int trackIndex, PresentationMode mode);
    PresentationMode GetPresentationMode(int trackIndex) const;

    // Starts fetching the timed-text sources; a media element calls it when it takes the item.
    void Open();

signals:
    void TimedMetadataTracksChanged(int addedIndex);
    void PresentationModeChanged(int trackIndex, TimedMetadataTrack::PresentationMode mode);

private:
    void OnResolved(TimedMetadataTrack* track);

    QUrl _source;
    QList<TimedTextSource*> _sources;
    QList<TimedMetadataTrack*> _tracks;
    QList<PresentationMode> _modes;
    QNetworkAccessManager* _network = nullptr;
    bool _opened = false;
};
