/*
 * Queues events as JSON envelopes, mirrors the queue in a file and posts it in gzip batches. Track
 * appends to the queue, saves it now or shortly after, and starts a flush once a batch is full; a
 * repeating timer starts one too. A flush sends batch after batch and removes each one only when
 * it was accepted or finally refused. The queue lives in a shared State, so a suspended flush can
 * outlast the client; after waiting it checks alive before it touches the queue. There is no
 * locking, so the calls belong on the client's own thread.
 */
#include "platform/diagnostics/TelemetryClient.h"

#include "platform/diagnostics/DeviceInfo.h"
#include "platform/diagnostics/Gzip.h"
#include "platform/diagnostics/PackageInfo.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/system/Timing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QUuid>
#include <cstdlib>
#include <cxxabi.h>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>
#include <typeinfo>

namespace telemetry_detail {
struct PendingEvent
{
    // Zero until Append numbers the event. Remove finds sent events by this number.
    quint64 id = 0;
    // "Event" or "Exception": the envelope's name ends with it once the key is known.
    QString kind;
    // Holds neither name nor iKey, which Body adds at sending time. Events can thus be recorded
    // before a key is set, and the key is not written to the file.
    QJsonObject envelope;
};

// Wakes flushes that wait for the running one, both when it ends and when the client is destroyed.
class FlushGate : public QObject
{
    Q_OBJECT
signals:
    void Opened();
};
} // namespace telemetry_detail

using telemetry_detail::FlushGate;
using telemetry_detail::PendingEvent;

namespace {
QJsonObject ToJson(const QMap<QString, QString>& map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonObject ToJson(const QMap<QString, double>& map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// Statuses after which the same batch may succeed later.
bool IsRetryable(int status)
{
    // 0 stands for no HTTP answer at all. Other statuses are final: a 400 or an unfollowed
    // redirect would only come back the same and hold up the queue behind it.
    return status == 0 || status == 408 || status == 429 || status >= 500;
}
} // namespace

// Shared by the client and its running coroutines; whichever finishes last destroys it.
struct TelemetryClient::State
{
    TelemetryOptions options;
    QString sessionId;
    QJsonObject tags;
    QList<PendingEvent> pending;
    quint64 nextId = 1;
    // True while the queue differs from what was last saved.
    bool dirty = false;
    bool flushing = false;
    // Cleared by the client's destructor and tested by coroutines after each wait.
    bool alive = true;
    // The request in flight, kept so that the destructor can abort it; becomes null by itself once
    // the reply is deleted.
    QPointer<QNetworkReply> reply;
    // Has no parent, because a suspended Post may still need it after the client is gone.
    QNetworkAccessManager* network = nullptr;
    QTimer* saveTimer = nullptr;
    // Signals go out through this pointer, so it is tested before use.
    QPointer<TelemetryClient> owner;
    FlushGate gate;

    ~State()
    {
        // Deferred because the last reference may be dropped by a coroutine that one of the
        // manager's own replies has just resumed.
        if (network)
            network->deleteLater();
    }

    void Append(PendingEvent event)
    {
        event.id = nextId++;
        pending.append(std::move(event));
        // The oldest events go first when the queue is full, even if they belong to a batch now
        // being sent.
        while (pending.size() > MAX_KEPT_EVENTS)
            pending.removeFirst();
        dirty = true;
    }

    void Save()
    {
        dirty = false;
        const QString path = options.StorageFilePath;
        // With nothing to keep, no file is created. An existing one is still rewritten as empty,
        // or events already sent would return at the next start.
        if (pending.isEmpty() && !QFile::exists(path))
            return;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QSaveFile writes to a temporary file and replaces the old one at commit, so a crash
        // midway leaves the earlier queue intact. Commit also reports errors of the writes before
        // it, which is why those are not checked one by one.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qWarning("Cannot keep unsent telemetry in %s: %s", qPrintable(path),
                     qPrintable(file.errorString()));
            return;
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        for (const auto& event : std::as_const(pending)) {
            const QJsonObject line{{QStringLiteral("kind"), event.kind},
                                   {QStringLiteral("envelope"), event.envelope}};
            file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        }
        if (!file.commit())
            qWarning("Cannot keep unsent telemetry in %s: %s", qPrintable(path),
                     qPrintable(file.errorString()));
    }

    void Load()
    {
        QFile file(options.StorageFilePath);
        if (!file.open(QIODevice::ReadOnly))
            return;
        int skipped = 0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty())
                continue;
            // A damaged line parses to an empty object, so it is counted as skipped and the
            // remaining lines are still read.
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            const QString kind = object.value(QStringLiteral("kind")).toString();
            const QJsonObject envelope = object.value(QStringLiteral("envelope")).toObject();
            if (kind.isEmpty() || envelope.isEmpty()) {
                ++skipped;
                continue;
            }
            // Goes through Append so that stored events get fresh ids and obey the queue limit.
            Append(PendingEvent{0, kind, envelope});
        }
        // Append marked the queue as changed, although it has just come from the file.
        dirty = false;
        if (skipped > 0)
            qWarning("Skipped %d unreadable lines of %s", skipped, qPrintable(options.StorageFilePath));
    }

    QByteArray Body(const QList<PendingEvent>& batch) const
    {
        const QString key = options.InstrumentationKey;
        // The name contains the key without dashes, while iKey keeps them: for key ab-cd and kind
        // Event the name ends in abcd.Event.
        const QString prefix = QStringLiteral("Microsoft.ApplicationInsights.") +
                               QString(key).remove(QLatin1Char('-')) + QLatin1Char('.');
        QByteArray body;
        for (const auto& event : batch) {
            QJsonObject envelope = event.envelope;
            envelope.insert(QStringLiteral("name"), prefix + event.kind);
            envelope.insert(QStringLiteral("iKey"), key);
            body += QJsonDocument(envelope).toJson(QJsonDocument::Compact) + '\n';
        }
        return body;
    }

    void Remove(const QList<PendingEvent>& batch)
    {
        QSet<quint64> ids;
        for (const auto& event : batch)
            ids.insert(event.id);
        // Matches by id and not by position, since Append may have dropped events from the front
        // during the send. Removing the first entries by count would then discard unsent ones.
        pending.removeIf([&ids](const PendingEvent& event) { return ids.contains(event.id); });
        dirty = true;
    }
};

namespace {
// Sent and Rejected both take the batch off the queue; Failed keeps it for a later attempt.
enum class PostOutcome
{
    Sent,
    Rejected,
    Failed
};

// The state is taken by value to keep it alive across the wait. reason points into the awaiting
// caller's frame and is left untouched when the batch is sent.
QCoro::Task<PostOutcome> Post(std::shared_ptr<TelemetryClient::State> state, QByteArray body, QString* reason)
{
    QNetworkRequest request(state->options.EndpointAddress);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-json-stream"));
    request.setRawHeader("Content-Encoding", "gzip");
    // The body carries the key: it goes to the configured address and nowhere else.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = state->network->post(request, Gzip::Compress(body));
    state->reply = reply;
    QTimer timeout;
    timeout.setSingleShot(true);
    // Aborting finishes the reply, which resumes the wait below. If no status had arrived by then,
    // the outcome is Failed and the batch is kept.
    QObject::connect(&timeout, &QTimer::timeout, reply, [reply] { reply->abort(); });
    timeout.start(Timing::Scaled(TelemetryClient::SEND_TIMEOUT));
    co_await reply;
    timeout.stop();
    // Without an HTTP response the attribute is missing and converts to 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    reply->deleteLater();
    if (status >= 200 && status <= 299)
        co_return PostOutcome::Sent;
    *reason = status != 0 ? QStringLiteral("HTTP %1").arg(status) : errorText;
    if (error != QNetworkReply::NoError && status == 0)
        co_return PostOutcome::Failed;
    co_return IsRetryable(status) ? PostOutcome::Failed : PostOutcome::Rejected;
}

QCoro::Task<void> FlushCore(std::shared_ptr<TelemetryClient::State> state)
{
    // A second flush sends nothing itself; it waits for the running one, whose loop also picks up
    // events added in the meantime. The condition is tested again after each wake-up.
    if (state->flushing) {
        while (state->flushing && state->alive)
            co_await qCoro(&state->gate, &FlushGate::Opened);
        co_return;
    }
    // Without a key nothing can be sent, so a flush merely brings the file up to date.
    if (state->options.InstrumentationKey.isEmpty()) {
        if (state->dirty)
            state->Save();
        co_return;
    }
    // No suspension lies between the test above and this line, so two flushes cannot both get past
    // it.
    state->flushing = true;
    while (state->alive && !state->pending.isEmpty() && !state->options.InstrumentationKey.isEmpty()) {
        // A copy, because Track may change the queue while the request is under way.
        const QList<PendingEvent> batch = state->pending.mid(0, TelemetryClient::MAX_BATCH_EVENTS);
        QString reason;
        PostOutcome outcome = PostOutcome::Failed;
        try {
            outcome = co_await Post(state, state->Body(batch), &reason);
        } catch (const std::exception& e) {
            // outcome still holds Failed here, so an exception, for instance from the compression,
            // leaves the batch in the queue.
            reason = QString::fromUtf8(e.what());
        }
        // The destructor has already saved what was unsaved, and the batch stays in the file for
        // the next start.
        if (!state->alive)
            break;
        if (outcome == PostOutcome::Failed) {
            if (state->owner)
                emit state->owner->SendFailed(reason);
            // Stops without an immediate retry; the send timer or a full batch starts the next
            // attempt.
            break;
        }
        state->Remove(batch);
        // Saved after each batch, so that a process ending later in the loop does not send this
        // one again.
        state->Save();
        if (!state->owner)
            continue;
        // A slot may delete the client during these signals, so the loop condition and the code
        // after the loop test alive again.
        if (outcome == PostOutcome::Sent)
            emit state->owner->BatchSent(batch.size());
        else
            emit state->owner->SendFailed(
                QStringLiteral("The batch was refused (%1) and dropped").arg(reason));
    }
    // What is left stays on disk, also when the process ends before the next save.
    if (state->alive && state->dirty)
        state->Save();
    // Cleared before the signal: a waiter resumed directly by it would otherwise still see a
    // running flush and wait again.
    state->flushing = false;
    emit state->gate.Opened();
}
} // namespace

TelemetryClient::TelemetryClient(TelemetryOptions options, QObject* parent)
    : QObject(parent), _state(std::make_shared<State>())
{
    if (options.StorageFilePath.isEmpty())
        options.StorageFilePath = DefaultStorageFilePath();
    _state->options = std::move(options);
    _state->owner = this;
    _state->sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    _state->network = new QNetworkAccessManager();
    _state->network->setCookieJar(nullptr);
    // The tags are assembled once and copied into each new envelope. Events loaded from the file
    // keep the tags of the session that recorded them.
    if (_state->options.CollectSession)
        _state->tags.insert(QStringLiteral("ai.session.id"), _state->sessionId);
    if (_state->options.CollectDeviceMetadata) {
        _state->tags.insert(QStringLiteral("ai.device.id"), DeviceInfo::MachineIdHash());
        _state->tags.insert(QStringLiteral("ai.device.os"), QSysInfo::productType());
        _state->tags.insert(QStringLiteral("ai.device.osVersion"), QSysInfo::productVersion());
        _state->tags.insert(QStringLiteral("ai.device.type"), QStringLiteral("PC"));
        _state->tags.insert(QStringLiteral("ai.internal.sdkVersion"),
                            QStringLiteral("qt:") + QString::fromLatin1(qVersion()));
    }
    _state->tags.insert(QStringLiteral("ai.application.ver"), PackageInfo::Version().ToString());
    // Needs the storage path settled above.
    _state->Load();

    _state->saveTimer = new QTimer(this);
    _state->saveTimer->setSingleShot(true);
    // A weak pointer, so that the timer's connection does not prolong the life of the state.
    std::weak_ptr<State> weak = _state;
    connect(_state->saveTimer, &QTimer::timeout, this, [weak] {
        if (auto state = weak.lock(); state && state->dirty)
            state->Save();
    });
    auto* sendTimer = new QTimer(this);
    connect(sendTimer, &QTimer::timeout, this, [this] {
        // The test of flushing avoids starting a coroutine that would merely wait for the running
        // one.
        if (!_state->flushing && !_state->pending.isEmpty() && !_state->options.InstrumentationKey.isEmpty())
            Tasks::RunDetached(Flush(), QStringLiteral("TelemetryClient"));
    });
    sendTimer->start(Timing::Scaled(SEND_INTERVAL));
}

TelemetryClient::~TelemetryClient()
{
    // alive and owner are cleared before the abort because aborting can resume the coroutine
    // within this very call, and it must find the client gone. Opening the gate comes last and
    // releases waiting flushes, which see alive as false and return.
    _state->alive = false;
    _state->owner = nullptr;
    if (_state->reply)
        _state->reply->abort();
    if (_state->dirty)
        _state->Save();
    emit _state->gate.Opened();
}

QString TelemetryClient::DefaultStorageFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Pemberlux/telemetry-unsent.jsonl");
}

QString TelemetryClient::InstrumentationKey() const
{
    return _state->options.InstrumentationKey;
}

void TelemetryClient::SetInstrumentationKey(const QString& key)
{
    // Applies from the next batch on, including events recorded earlier. An empty key ends a
    // running flush after its current batch.
    _state->options.InstrumentationKey = key;
}

QString TelemetryClient::SessionId() const
{
    return _state->sessionId;
}

QString TelemetryClient::StorageFilePath() const
{
    return _state->options.StorageFilePath;
}

int TelemetryClient::PendingCount() const
{
    return _state->pending.size();
}

void TelemetryClient::TrackEvent(const QString& name, const QMap<QString, QString>& properties,
                                 const QMap<QString, double>& metrics)
{
    QJsonObject baseData{{QStringLiteral("ver"), 2}, {QStringLiteral("name"), name}};
    if (!properties.isEmpty())
        baseData.insert(QStringLiteral("properties"), ToJson(properties));
    if (!metrics.isEmpty())
        baseData.insert(QStringLiteral("measurements"), ToJson(metrics));
    Track(QStringLiteral("Event"), baseData, QStringLiteral("EventData"), false);
}

void TelemetryClient::TrackException(const QString& typeName, const QString& message,
                                     const QString& stackTrace, const QMap<QString, QString>& properties)
{
    const QJsonObject details{
        {QStringLiteral("id"), 1},
        {QStringLiteral("outerId"), 0},
        {QStringLiteral("typeName"), typeName},
        {QStringLiteral("message"), message},
        {QStringLiteral("hasFullStack"), !stackTrace.isEmpty()},
        {QStringLiteral("stack"), stackTrace},
    };
    QJsonObject baseData{
        {QStringLiteral("ver"), 2},
        {QStringLiteral("exceptions"), QJsonArray{details}},
        {QStringLiteral("severityLevel"), 3},
    };
    if (!properties.isEmpty())
        baseData.insert(QStringLiteral("properties"), ToJson(properties));
    Track(QStringLiteral("Exception"), baseData, QStringLiteral("ExceptionData"), true);
}

void TelemetryClient::TrackException(std::exception_ptr error, const QString& stackTrace,
                                     const QMap<QString, QString>& properties)
{
    // Stays "Unknown" for a null pointer and for thrown objects not derived from std::exception.
    QString typeName = QStringLiteral("Unknown");
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        int status = 0;
        // typeid on the reference yields the dynamic type, so a std::runtime_error is reported
        // under that name and not as std::exception.
        char* readable = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        typeName = QString::fromLatin1(status == 0 && readable ? readable : typeid(e).name());
        std::free(readable);
    } catch (...) {
    }
    TrackException(typeName, DescribeException(error), stackTrace, properties);
}

void TelemetryClient::Track(const QString& kind, QJsonObject baseData, const QString& baseType, bool saveNow)
{
    const QJsonObject envelope{
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("tags"), _state->tags},
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("baseType"), baseType}, {QStringLiteral("baseData"), baseData}}},
    };
    _state->Append(PendingEvent{0, kind, envelope});
    // Exceptions are written at once, since the process may be about to end. For other events each
    // start begins the delay anew, which gathers a burst into one write.
    if (saveNow)
        _state->Save();
    else
        _state->saveTimer->start(Timing::Scaled(SAVE_DELAY));
    // A full batch does not wait for the send timer.
    if (_state->pending.size() >= MAX_BATCH_EVENTS && !_state->flushing &&
        !_state->options.InstrumentationKey.isEmpty())
        Tasks::RunDetached(Flush(), QStringLiteral("TelemetryClient"));
}

QCoro::Task<void> TelemetryClient::Flush()
{
    // The coroutine receives the shared state and not this, so the returned task may outlive the
    // client.
    return FlushCore(_state);
}

#include "TelemetryClient.moc"
