/*
 * Carries one transfer from request to outcome as a state machine over _phase. The engine calls
 * Begin, which opens the result file and sends the request; the reply's signals then drive
 * TakeData, TakeHeaders and Finished, which end in Complete, Fail or RetryOrFail. A retry does not
 * call Begin itself: it returns to Queued and asks the engine to schedule. The length of the
 * result file is the resume point, and the validator in _entry decides whether those bytes may be
 * continued. Callers wait in Follow, which turns the final phase into a return or an exception.
 */
#include "platform/transfer/DownloadOperation.h"

#include "platform/system/Errors.h"
#include "platform/system/Timing.h"
#include "platform/transfer/TransferEngine.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <qcoro/qcorosignal.h>

namespace {

// The parts of a Content-Range answer that TakeHeaders checks; the last position is matched but
// not kept.
struct ContentRange
{
    qint64 first = -1;
    // -1 when the server gives the total as "*".
    qint64 total = -1;
};

std::optional<ContentRange> ParseContentRange(const QByteArray& header)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromLatin1(header));
    if (!match.hasMatch())
        return std::nullopt;
    ContentRange range;
    range.first = match.captured(1).toLongLong();
    if (match.captured(3) != QLatin1String("*"))
        range.total = match.captured(3).toLongLong();
    return range;
}

// If-Range wants a strong validator: a weak ETag gives way to Last-Modified.
QString ValidatorOf(const QNetworkReply& reply)
{
    const QByteArray etag = reply.rawHeader("ETag").trimmed();
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return QString::fromLatin1(etag);
    // Empty when the server sends neither header; the next Begin then drops the bytes on disk
    // instead of continuing them.
    return QString::fromLatin1(reply.rawHeader("Last-Modified").trimmed());
}

} // namespace

// Starts nothing: the transfer stays in Created, outside the engine's list, until Start adds it or
// the engine's journal read sets its phase.
DownloadOperation::DownloadOperation(TransferEngine& engine, TransferJournalEntry entry)
    : _engine(engine), _entry(std::move(entry))
{
}

BackgroundDownloadProgress DownloadOperation::Progress() const
{
    BackgroundDownloadProgress progress;
    progress.BytesReceived = quint64(std::max<qint64>(0, _received));
    // An unknown total is -1 in the entry and becomes 0 here, since the reported field is
    // unsigned.
    progress.TotalBytesToReceive = _entry.TotalBytes > 0 ? quint64(_entry.TotalBytes) : 0;
    switch (_phase) {
    case Phase::Created:
    case Phase::Queued:
        progress.Status = BackgroundTransferStatus::Idle;
        break;
    // A wait between tries is reported as Running, so followers see no pause while a failure is
    // being retried.
    case Phase::Running:
    case Phase::WaitingToRetry:
        progress.Status = BackgroundTransferStatus::Running;
        break;
    case Phase::PausedByApplication:
        progress.Status = BackgroundTransferStatus::PausedByApplication;
        break;
    case Phase::PausedCostedNetwork:
        progress.Status = BackgroundTransferStatus::PausedCostedNetwork;
        break;
    case Phase::PausedNoNetwork:
        progress.Status = BackgroundTransferStatus::PausedNoNetwork;
        break;
    case Phase::Completed:
        progress.Status = BackgroundTransferStatus::Completed;
        // Without an announced size, the bytes received are the size once the transfer is
        // complete.
        if (progress.TotalBytesToReceive == 0)
            progress.TotalBytesToReceive = progress.BytesReceived;
        break;
    case Phase::Canceled:
        progress.Status = BackgroundTransferStatus::Canceled;
        break;
    case Phase::Error:
        progress.Status = BackgroundTransferStatus::Error;
        break;
    }
    return progress;
}

bool DownloadOperation::HasEnded() const
{
    return _phase == Phase::Completed || _phase == Phase::Canceled || _phase == Phase::Error;
}

// The phases from which ScheduleOnce may call Begin. WaitingToRetry is left out, so the retry
// timer must move the transfer to Queued first; PausedByApplication is left out, so only Resume
// brings it back.
bool DownloadOperation::IsWaiting() const
{
    return _phase == Phase::Queued || _phase == Phase::PausedCostedNetwork || _phase == Phase::PausedNoNetwork;
}

void DownloadOperation::Pause()
{
    if (HasEnded() || _phase == Phase::PausedByApplication || _phase == Phase::Created)
        return;
    // Also works between tries: the pending retry timer then finds another phase and does nothing.
    Hold(Phase::PausedByApplication);
    _engine.Schedule();
}

void DownloadOperation::Resume()
{
    if (_phase != Phase::PausedByApplication)
        return;
    // Queued only asks for a turn. The Schedule below may begin the transfer, leave it queued
    // behind others of its host, or hold it for the network.
    SetPhase(Phase::Queued);
    _engine.Schedule();
}

void DownloadOperation::Cancel()
{
    // A failed transfer is kept to be told about; cancelling it lets it go.
    if (_phase == Phase::Error)
        _engine.Forget(this);
    if (HasEnded())
        return;
    // The phase must be final before Ended is emitted, because Follow reads it on waking to choose
    // between returning and throwing.
    StopRequest(Stop::Cancel);
    _file.close();
    SetPhase(Phase::Canceled);
    emit Ended();
    _engine.Forget(this);
}

QCoro::Task<void> DownloadOperation::StartAsync(CancellationToken cancelToken, ProgressHandler progress,
                                                std::weak_ptr<const void> owner)
{
    if (_started)
        throw InvalidOperationException(QStringLiteral("The download was already started."));
    _started = true;
    // Start may run Begin at once, and a result file that cannot be opened ends the transfer
    // before Follow is reached. Follow therefore checks HasEnded before it waits.
    _engine.Start(shared_from_this());
    co_await Follow(std::move(cancelToken), std::move(progress), std::move(owner));
}

QCoro::Task<void> DownloadOperation::AttachAsync(CancellationToken cancelToken, ProgressHandler progress,
                                                 std::weak_ptr<const void> owner)
{
    // Transfers restored from the journal count as started, so they can be attached but not
    // started again.
    if (!_started)
        throw InvalidOperationException(QStringLiteral("The download was not started."));
    co_await Follow(std::move(cancelToken), std::move(progress), std::move(owner));
}

QCoro::Task<void> DownloadOperation::Follow(CancellationToken cancelToken, ProgressHandler progress,
                                            std::weak_ptr<const void> owner)
{
    // Keeps the operation alive across the wait, even after the engine has dropped its own
    // reference.
    const auto self = shared_from_this();
    // A follower without an owner follows for as long as it waits.
    const bool owned = !owner.expired();
    // A default weak_ptr is expired, which makes owned false and live true for the whole wait.
    const auto live = [owner, owned] { return !owned || !owner.expired(); };
    QMetaObject::Connection connection;
    if (progress)
        connection = connect(this, &DownloadOperation::ProgressChanged, this, [this, progress, live] {
            if (live())
                progress(*this);
        });
    // The callback holds a weak reference, so a token that lives long does not keep the transfer
    // alive. The locked pointer keeps the object in place while Cancel makes the engine forget it.
    const auto registration = cancelToken.Register([weak = weak_from_this()] {
        if (const auto operation = weak.lock())
            operation->Cancel();
    });
    // Ended is not emitted again for a transfer that is already over, so waiting for it here would
    // never finish.
    if (!HasEnded())
        co_await qCoro(this, &DownloadOperation::Ended);
    disconnect(connection);
    // A completed transfer has been told about; a failed one stays until it is cancelled or
    // a new transfer into its file replaces it, so a later listing still finds the failure.
    if (live() && _phase == Phase::Completed)
        _engine.Forget(this);
    switch (_phase) {
    case Phase::Completed:
        co_return;
    case Phase::Canceled:
        throw OperationCanceledException();
    default:
        throw HttpRequestException(_entry.ErrorMessage, _entry.HttpStatus);
    }
}

// Setting the phase it already has emits nothing, so the scheduler can assign Queued or a held
// phase on each pass without repeated signals.
void DownloadOperation::SetPhase(Phase phase)
{
    if (_phase == phase)
        return;
    _phase = phase;
    Report(true);
}

// A forced report also restarts the clock: after one at 0 ms, unforced calls at 40 and 80 ms are
// dropped and one at 100 ms goes out.
void DownloadOperation::Report(bool force)
{
    if (!force && _sinceReport.isValid() &&
        _sinceReport.elapsed() < TransferEngine::PROGRESS_INTERVAL.count())
        return;
    _sinceReport.start();
    emit ProgressChanged();
}

// The bytes already written stay in the file, and the next Begin measures them and asks for the
// rest.
void DownloadOperation::Hold(Phase phase)
{
    StopRequest(Stop::Hold);
    _file.close();
    SetPhase(phase);
}

// Drops the current reply without letting it report back. Callers further up the stack, TakeData
// and Finished, see the null _reply and return.
void DownloadOperation::StopRequest(Stop reason)
{
    if (!_reply)
        return;
    _stop = reason;
    QNetworkReply* reply = _reply;
    // Cleared and disconnected before abort, because abort emits finished at once and Finished
    // would otherwise take the deliberate stop for a network failure.
    _reply = nullptr;
    reply->disconnect(this);
    // A reply that failed on its own has stopped already; aborting it again only warns.
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
    // Deleted later, since this can run inside a signal of the same reply.
    reply->deleteLater();
    _stop = Stop::None;
}

void DownloadOperation::Begin(QNetworkAccessManager& network)
{
    _file.close();
    _file.setFileName(_entry.ResultFile);
    // The file is the caller's: it is opened as it stands, never created in a missing folder.
    if (!_file.exists() || !_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        Fail(QStringLiteral("The result file %1 cannot be opened: %2").arg(_entry.ResultFile, _file.errorString()));
        return;
    }
    qint64 have = _file.size();
    // Bytes that no validator vouches for cannot be continued.
    if (have > 0 && _entry.Validator.isEmpty()) {
        if (!_file.resize(0)) {
            Fail(QStringLiteral("The result file %1 cannot be written: %2").arg(_entry.ResultFile, _file.errorString()));
            return;
        }
        have = 0;
    }
    _received = have;
    // RetryOrFail compares against this mark to tell whether the try brought anything.
    _receivedAtBegin = have;
    _headersTaken = false;
    _refusal.reset();
    QNetworkRequest request(_entry.RequestedUri);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Bytes must arrive as the server sends them, so that counts match Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    // When the timeout expires Qt aborts the reply, which arrives in Finished like other errors.
    request.setTransferTimeout(int(Timing::Scaled(TransferEngine::INACTIVITY_TIMEOUT).count()));
    // With 500 bytes on disk this asks for "bytes=500-". If the validator still matches, the
    // server answers 206 with the rest; otherwise If-Range makes it send the whole file with 200.
    if (have > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(have) + '-');
        request.setRawHeader("If-Range", _entry.Validator.toLatin1());
    }
    SetPhase(Phase::Running);
    QNetworkReply* reply = network.get(request);
    // Bounds what Qt holds in memory when the network is faster than the disk.
    reply->setReadBufferSize(TransferEngine::READ_BUFFER_BYTES);
    _reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &DownloadOperation::TakeData);
    connect(reply, &QNetworkReply::finished, this, &DownloadOperation::Finished);
}

// Judges the answer once per request, before body bytes are written. It may stop the request or
// record a refusal, so TakeData checks both afterwards.
void DownloadOperation::TakeHeaders()
{
    if (_headersTaken || !_reply)
        return;
    QNetworkReply& reply = *_reply;
    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means no HTTP answer so far. _headersTaken stays false, and Finished retries if
    // the reply ends that way.
    if (!statusAttribute.isValid())
        return;
    _headersTaken = true;
    const int status = statusAttribute.toInt();
    const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    qint64 total = -1;
    if (status == 206) {
        const auto range = ParseContentRange(reply.rawHeader("Content-Range"));
        // With 500 bytes held, a range starting at 500 is appended; one starting at 0 would put
        // the wrong bytes behind them.
        if (!range || range->first != _received) {
            // Not the range asked for: start again from zero.
            StopRequest(Stop::Restart);
            _entry.Validator.clear();
            _file.resize(0);
            // _receivedAtBegin keeps its old value, so RetryOrFail sees no progress and counts
            // this as a failure. A server that keeps answering wrongly thus uses up the retries.
            _received = 0;
            // Runs from the event loop, once the reply's signal handling has returned.
            QTimer::singleShot(0, this, [this] { RetryOrFail(QStringLiteral("The server answered another range.")); });
            return;
        }
        total = range->total;
    } else if (status == 200) {
        // The whole file: what is in the result file is dropped first, then the new
        // validator is recorded, so no kill can pair old bytes with a new validator.
        if (_received > 0) {
            if (!_file.resize(0)) {
                StopRequest(Stop::Fail);
                Fail(QStringLiteral("The result file %1 cannot be written: %2").arg(_entry.ResultFile, _file.errorString()));
                return;
            }
            _received = 0;
            // Lowered too, so the new bytes count as progress. With 500 held before and the new
            // answer cut at 300, 300 > 0 clears the failure count, while 300 > 500 would not.
            _receivedAtBegin = 0;
        }
        const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            total = length.toLongLong();
    } else if (status == 416 && _received > 0) {
        // Asked from beyond the end: the file changed, or our bytes do not belong to it.
        StopRequest(Stop::Restart);
        _entry.Validator.clear();
        _file.resize(0);
        _received = 0;
        QTimer::singleShot(0, this, [this] { RetryOrFail(QStringLiteral("The server refused the range asked for.")); });
        return;
    } else {
        // The refusal's own body is let run out (Qt warns when an errored reply is cut),
        // and goes nowhere.
        _refusal = Refusal{status, HttpRequestException::FromStatus(status, reason).Message()};
        return;
    }
    // A freshly opened file stands at position 0; without the seek, continued bytes would
    // overwrite the start.
    _file.seek(_received);
    const QString validator = ValidatorOf(reply);
    // The journal is saved before the first body byte is written, so bytes found after a kill have
    // their validator. A continued transfer with the same values saves nothing.
    if (validator != _entry.Validator || total != _entry.TotalBytes) {
        _entry.Validator = validator;
        _entry.TotalBytes = total;
        _engine.Changed();
    }
    Report(true);
}

void DownloadOperation::TakeData()
{
    TakeHeaders();
    if (!_reply)
        return;
    if (_refusal) {
        // The read buffer is bounded, so a body left unread could fill it and keep the reply from
        // finishing.
        _reply->skip(_reply->bytesAvailable());
        return;
    }
    // One buffer for the transfer's life: the bytes are copied once, from the reply to the file.
    if (_buffer.isEmpty())
        _buffer.resize(TransferEngine::READ_BUFFER_BYTES);
    while (_reply && _reply->bytesAvailable() > 0) {
        const qint64 read = _reply->read(_buffer.data(), std::min<qint64>(_reply->bytesAvailable(), _buffer.size()));
        if (read <= 0)
            break;
        if (_file.write(_buffer.constData(), read) != read) {
            // Built before Fail closes the file, since closing can clear the error string.
            const QString message =
                QStringLiteral("The result file %1 cannot be written: %2").arg(_entry.ResultFile, _file.errorString());
            StopRequest(Stop::Fail);
            Fail(message);
            return;
        }
        _received += read;
        // With 1000 bytes announced and 990 received, a read of 20 gives 1010 and ends the
        // transfer without a retry. A total of -1 turns the check off.
        if (_entry.TotalBytes >= 0 && _received > _entry.TotalBytes) {
            StopRequest(Stop::Fail);
            Fail(QStringLiteral("The server sent more bytes than it announced."));
            return;
        }
    }
    Report(false);
}

void DownloadOperation::Finished()
{
    if (!_reply)
        return;
    // Drains the last bytes, and takes the headers of an answer with an empty body, which brings
    // no readyRead. It can stop the request itself, hence the second check.
    TakeData();
    if (!_reply)
        return;
    QNetworkReply* reply = _reply;
    _reply = nullptr;
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    const QString message = reply->errorString();
    // Written bytes reach the file before the outcome is judged.
    const bool flushed = _file.flush();
    _file.close();
    // Judged before the network error, because Qt reports a status such as 404 as an error too and
    // the transfer would be retried instead of failing with its status.
    if (_refusal) {
        const Refusal refusal = *std::exchange(_refusal, std::nullopt);
        Fail(refusal.message, refusal.status);
        return;
    }
    if (!flushed) {
        Fail(QStringLiteral("The result file %1 cannot be written.").arg(_entry.ResultFile));
        return;
    }
    if (!_headersTaken) {
        RetryOrFail(message.isEmpty() ? QStringLiteral("The server did not answer.") : message);
        return;
    }
    if (error != QNetworkReply::NoError) {
        RetryOrFail(message);
        return;
    }
    // A connection closed early can end without an error: 700 of 1000 bytes is retried, and Begin
    // continues from 700 if there is a validator.
    if (_entry.TotalBytes >= 0 && _received != _entry.TotalBytes) {
        RetryOrFail(QStringLiteral("The answer ended after %1 of %2 bytes.").arg(_received).arg(_entry.TotalBytes));
        return;
    }
    Complete();
}

void DownloadOperation::RetryOrFail(const QString& message)
{
    // The calls deferred by TakeHeaders can arrive after the transfer was cancelled.
    if (HasEnded())
        return;
    _file.close();
    // A try that brought bytes was not a failure in a row.
    if (_received > _receivedAtBegin)
        _failures = 0;
    _receivedAtBegin = _received;
    // With MAX_RETRIES at 5, the sixth failure in a row is final. The waits before scaling are 2,
    // 4, 8, 16 and 32 seconds.
    if (++_failures > TransferEngine::MAX_RETRIES) {
        Fail(message);
        return;
    }
    qInfo("Transfer %s: %s; trying again", qPrintable(_entry.RequestedUri.toDisplayString()), qPrintable(message));
    SetPhase(Phase::WaitingToRetry);
    const auto delay = Timing::Scaled(TransferEngine::RETRY_BASE_DELAY * (1 << (_failures - 1)));
    QTimer::singleShot(delay, this, [this] {
        // A pause or cancel during the wait has changed the phase, and the timer must not undo it.
        if (_phase != Phase::WaitingToRetry)
            return;
        SetPhase(Phase::Queued);
        _engine.Schedule();
    });
    // A waiting transfer holds no place on its host, so another one can begin now.
    _engine.Schedule();
}

// Final, with no retry. The error is stored before the phase changes, then passed to the journal,
// and Ended comes last, so woken followers find the message and status to throw.
void DownloadOperation::Fail(const QString& message, std::optional<int> httpStatus)
{
    _file.close();
    _entry.ErrorMessage = message;
    _entry.HttpStatus = httpStatus;
    qWarning("Transfer %s failed: %s", qPrintable(_entry.RequestedUri.toDisplayString()), qPrintable(message));
    SetPhase(Phase::Error);
    _engine.Changed();
    emit Ended();
}

void DownloadOperation::Complete()
{
    if (_entry.TotalBytes < 0)
        _entry.TotalBytes = _received;
    SetPhase(Phase::Completed);
    // Journaled as completed before followers wake, so a kill in between still leaves the
    // completion to be attached; Follow then removes it.
    _engine.Changed();
    emit Ended();
}
