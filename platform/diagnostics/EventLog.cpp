/*
 * Turns each event into a line of JSON and appends it to the log file, creating the folder and
 * moving an oversized log aside first. The file is opened and closed within each Write and the
 * object keeps no state but its two strings, so a log renamed between two events is simply created
 * afresh by the next one. Failures are reported through qWarning and the return value.
 */
#include "platform/diagnostics/EventLog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

EventLog::EventLog(QString sourceName, QString filePath)
    : _sourceName(std::move(sourceName)), _filePath(std::move(filePath))
{
}

QString EventLog::DefaultFilePath()
{
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory specification ignores relative values.
    if (stateHome.isEmpty() || QDir::isRelativePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QStringLiteral("/Pemberlux/events.log");
}

bool EventLog::WriteMessage(const QString& eventName, const QString& message) const
{
    return Write(eventName, QJsonObject{{QStringLiteral("message"), message}});
}

bool EventLog::Write(const QString& eventName, const QJsonObject& data) const
{
    const QJsonObject line{
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("source"), _sourceName},
        {QStringLiteral("event"), eventName},
        {QStringLiteral("data"), data},
    };
    // Compact JSON holds no raw line breaks, since those inside strings are escaped; the added one
    // therefore ends exactly one event.
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';

    const QFileInfo file(_filePath);
    if (!QDir().mkpath(file.absolutePath())) {
        qWarning("Cannot create the folder of %s", qPrintable(_filePath));
        return false;
    }
    // The size is tested before the append, so the log may pass the limit by its last line. The
    // rename replaces an earlier .1 file, leaving at most one older log.
    if (file.exists() && file.size() > MAX_LOG_BYTES) {
        const QByteArray older = QFile::encodeName(_filePath + QStringLiteral(".1"));
        ::rename(QFile::encodeName(_filePath).constData(), older.constData());
    }
    // O_APPEND places each write at the current end of the file, even with other writers. The mode
    // 0600 applies only when the file is created.
    const int fd =
        ::open(QFile::encodeName(_filePath).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        qWarning("Cannot open %s: %s", qPrintable(_filePath), std::strerror(errno));
        return false;
    }
    // One write of the whole line; a regular file takes it in one piece.
    qsizetype written = 0;
    bool ok = true;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        // An interrupted write stored nothing, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too; otherwise a write that makes no progress would loop
        // forever.
        if (n <= 0) {
            qWarning("Cannot write to %s: %s", qPrintable(_filePath), std::strerror(errno));
            ok = false;
            break;
        }
        written += n;
    }
    ::close(fd);
    return ok;
}
