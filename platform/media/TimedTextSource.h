#pragma once
// Subtitles in SubRip form from a web address, added to a playback item as an external
// source. The file is fetched once, when the item is opened by a media element; Resolved then
// reports the track read from it, or none (with the reason) when the address is not a web
// address, the fetch fails or the answer is not a success. A file whose every cue is
// malformed gives a track without cues.
#include "platform/media/TimedMetadataTrack.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class TimedTextSource : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds FETCH_TIMEOUT{30};

    // `defaultLanguage` names the track ("English").
    static TimedTextSource* CreateFromUri(const QUrl& address, const QString& defaultLanguage,
                                          QObject* parent = nullptr);

    const QUrl& Uri() const { return _address; }
    const QString& DefaultLanguage() const { return _defaultLanguage; }
    bool IsResolved() const { return _resolved; }
    // The track once resolved; none before or after a failure.
    TimedMetadataTrack* Track() const { return _track; }

    // Starts the fetch over the given manager; later calls do nothing.
    void Load(QNetworkAccessManager& network);

signals:
    void Resolved(TimedMetadataTrack* track, const QString& error);

private:
    TimedTextSource(QUrl address, QString defaultLanguage, QObject* parent);
    void OnFinished(QNetworkReply* reply);
    void Resolve(TimedMetadataTrack* track, const QString& error);

    QUrl _address;
    QString _defaultLanguage;
    bool _loading = false;
    bool _resolved = false;
    QPointer<TimedMetadataTrack> _track;
};
