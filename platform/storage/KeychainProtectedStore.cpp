/*
 * Runs each store operation as one QtKeychain job inside a coroutine. MakeJob prepares the job,
 * Run starts it and suspends until it finishes, and the method then reads the job's error and
 * turns a real failure into an exception built by Failure. The method's coroutine frame owns the
 * job, so the result can still be read after the wait.
 */
#include "platform/storage/KeychainProtectedStore.h"

#include "platform/storage/ProtectedStoreException.h"

#include <memory>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {
// The job emits finished() from inside its own code: delete it only once back in the loop.
struct LaterDeleter
{
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <typename TJob> using JobPtr = std::unique_ptr<TJob, LaterDeleter>;

template <typename TJob> JobPtr<TJob> MakeJob(const QString& service, const QString& key)
{
    JobPtr<TJob> job(new TJob(service));
    // By default a job deletes itself after finishing. Here JobPtr owns it, and the callers still
    // read error() and textData() after the wait.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// start() only queues the job, so the signal cannot fire before we wait for it.
QCoro::Task<void> Run(QKeychain::Job* job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

ProtectedStoreException Failure(const char* operation, const QString& key, const QKeychain::Job& job)
{
    return ProtectedStoreException(QStringLiteral("The keyring could not %1 the entry \"%2\" (error %3): %4")
                                       .arg(QLatin1String(operation), key)
                                       .arg(static_cast<int>(job.error()))
                                       .arg(job.errorString()));
}
} // namespace

KeychainProtectedStore::KeychainProtectedStore(QString service) : _service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainProtectedStore::Read(QString key)
{
    auto job = MakeJob<QKeychain::ReadPasswordJob>(_service, key);
    co_await Run(job.get());
    // An absent entry is a normal answer, not a failure, so it must be told apart before the
    // general error check.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw Failure("read", key, *job);
    co_return job->textData();
}

QCoro::Task<void> KeychainProtectedStore::Write(QString key, QString value)
{
    auto job = MakeJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    co_await Run(job.get());
    if (job->error() != QKeychain::NoError)
        throw Failure("write", key, *job);
}

QCoro::Task<void> KeychainProtectedStore::Remove(QString key)
{
    auto job = MakeJob<QKeychain::DeletePasswordJob>(_service, key);
    co_await Run(job.get());
    // Removing an entry that is not there counts as done, so callers need not check first.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw Failure("remove", key, *job);
}
