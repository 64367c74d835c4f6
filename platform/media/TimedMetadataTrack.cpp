/*
 * Keeps one track's cues and finds the texts that cover a playback position by scanning the whole
 * list.
 */
#include "platform/media/TimedMetadataTrack.h"

TimedMetadataTrack::TimedMetadataTrack(QString label, QString language, QList<TimedTextCue> cues, QObject* parent)
    : QObject(parent), _label(std::move(label)), _language(std::move(language)), _cues(std::move(cues))
{
}

QStringList TimedMetadataTrack::ActiveCueTexts(std::chrono::milliseconds position) const
{
    QStringList texts;
    for (const TimedTextCue& cue : _cues) {
        // Half-open: a cue from 1000 ms to 2000 ms shows at 1000 but not at 2000.
        if (cue.StartTime <= position && position < cue.EndTime())
            texts.append(cue.Text);
    }
    return texts;
}
