#pragma once
// The application's event channel: named events written as JSON lines to
// $XDG_STATE_HOME/Pemberlux/events.log (~/.local/state when unset). Each event is one
// append of one whole line, so lines from concurrent writers never interleave. Callers pass
// exactly what is to be written; nothing here collects requests, headers or settings.
#include <QJsonObject>
#include <QString>

class EventLog
{
public:
    // The log is moved aside to events.log.1 once it grows past this.
    static constexpr qint64 MAX_LOG_BYTES = 1024 * 1024;

    // The source name goes into every line (the package's display name).
    explicit EventLog(QString sourceName, QString filePath = DefaultFilePath());

    static QString DefaultFilePath();
    QString FilePath() const { return _filePath; }
    QString SourceName() const { return _sourceName; }

    // {"time": ..., "source": ..., "event": eventName, "data": data}. False when the line
    // could not be written (the reason goes to the Qt log); never throws.
    bool Write(const QString& eventName, const QJsonObject& data = {}) const;
    // The same with data {"message": message}.
    bool WriteMessage(const QString& eventName, const QString& message) const;

private:
    QString _sourceName;
    QString _filePath;
};
