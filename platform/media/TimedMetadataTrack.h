#pragma once
// A track of timed text (subtitles) of a playback item: its cues in time order, its label and
// language, and how it is presented: Disabled and Hidden show nothing, PlatformPresented is
// drawn by the media element's view, ApplicationPresented is left to the application.
#include "platform/media/SrtParser.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class TimedMetadataTrack : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a timed-text source")
public:
    enum class PresentationMode
    {
        Disabled = 0,
        Hidden = 1,
        ApplicationPresented = 2,
        PlatformPresented = 3
    };
    Q_ENUM(PresentationMode)

    TimedMetadataTrack(QString label, QString language, QList<TimedTextCue> cues, QObject* parent = nullptr);

    const QString& Label() const { return _label; }
    const QString& Language() const { return _language; }
    const QList<TimedTextCue>& Cues() const { return _cues; }
    // The texts of the cues that cover the position, in track order.
    QStringList ActiveCueTexts(std::chrono::milliseconds position) const;

private:
    QString _label;
    QString _language;
    QList<TimedTextCue> _cues;
};
