#pragma once
// Usage and failure telemetry. Events are batched and posted gzip-compressed as
// application/x-json-stream (one JSON envelope per line) to the configured address with the
// instrumentation key. Unsent events are kept in a file, so a later run sends them; a failed
// post keeps its batch for the next attempt, and past MAX_KEPT_EVENTS the oldest go first.
// Events carry no host or user names: the device is a salted hash of the machine id.
#include "platform/diagnostics/TelemetryOptions.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <chrono>
#include <exception>
#include <memory>
#include <qcoro/qcorotask.h>

class TelemetryClient : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds SEND_INTERVAL{30};
    static constexpr std::chrono::seconds SEND_TIMEOUT{30};
    // Events are written to disk this long after the last one, not once per event.
    static constexpr std::chrono::milliseconds SAVE_DELAY{500};
    static constexpr int MAX_BATCH_EVENTS = 100;
    static constexpr int MAX_KEPT_EVENTS = 1000;

    explicit TelemetryClient(TelemetryOptions options = {}, QObject* parent = nullptr);
    // Writes what is unsent; an unfinished post is abandoned (its events stay kept).
    ~TelemetryClient() override;

    static QString DefaultStorageFilePath();

    QString InstrumentationKey() const;
    void SetInstrumentationKey(const QString& key);
    QString SessionId() const;
    QString StorageFilePath() const;
    int PendingCount() const;

    void TrackEvent(const QString& name, const QMap<QString, QString>& properties = {},
                    const QMap<QString, double>& metrics = {});
    // Unhandled errors: written to disk at once, since the process may end right after.
    void TrackException(const QString& typeName, const QString& message, const QString& stackTrace,
                        const QMap<QString, QString>& properties = {});
    void TrackException(std::exception_ptr error, const QString& stackTrace = {},
                        const QMap<QString, QString>& properties = {});

    // Posts the kept events batch by batch until none is left or a post fails. Without an
    // instrumentation key nothing is sent. Never throws; a call during a running flush waits
    // for that one.
    QCoro::Task<void> Flush();

    struct State;

signals:
    void BatchSent(int count);
    void SendFailed(const QString& reason);

private:
    void Track(const QString& kind, QJsonObject baseData, const QString& baseType, bool saveNow);

    std::shared_ptr<State> _state;
};
