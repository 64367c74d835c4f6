/*
 * Keeps the list of transfers, decides which may run, and writes the list to the journal.
 * Operations call back through Start, Forget, Changed and Schedule, and each of these leads to a
 * scheduling pass over the whole list. A pass holds running transfers that the network no longer
 * allows and begins waiting ones while their host has room. Since beginning or holding a transfer
 * can call back into the engine, passes are never nested.
 */
#include "platform/transfer/TransferEngine.h"

#include "platform/transfer/NetworkConditions.h"

#include <QFileInfo>
#include <QHash>

namespace {

QString HostOf(const QUrl& uri)
{
    return uri.host().toLower() + QLatin1Char(':') + QString::number(uri.port(uri.scheme() == QLatin1String("https") ? 443 : 80));
}

} // namespace

TransferEngine& TransferEngine::Instance()
{
    // Never destroyed: transfers may still run while the application object goes away.
    static TransferEngine* engine = new TransferEngine;
    return *engine;
}

TransferEngine::TransferEngine() : _journalPath(TransferJournal::DefaultPath())
{
    _network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    connect(&NetworkConditions::Instance(), &NetworkConditions::Changed, this, &TransferEngine::Schedule);
    for (TransferJournalEntry& entry : TransferJournal::Read(_journalPath)) {
        // Read before the entry is moved into the operation below.
        const BackgroundTransferStatus status = entry.Status;
        // An end whose file was deleted since (with its video) has nobody left to tell.
        if (status != BackgroundTransferStatus::Running && !QFileInfo::exists(entry.ResultFile))
            continue;
        std::shared_ptr<DownloadOperation> operation(new DownloadOperation(*this, std::move(entry)));
        // Lets AttachAsync accept it and makes StartAsync refuse it.
        operation->_started = true;
        if (status == BackgroundTransferStatus::Completed)
            operation->_phase = DownloadOperation::Phase::Completed;
        else if (status == BackgroundTransferStatus::Error)
            operation->_phase = DownloadOperation::Phase::Error;
        else
            operation->_phase = DownloadOperation::Phase::Queued;
        // Gives progress a value before Begin measures the file again.
        operation->_received = QFileInfo(operation->ResultFile()).size();
        _operations.append(std::move(operation));
    }
    // Outside the constructor: Schedule may reach Instance() again.
    QMetaObject::invokeMethod(this, &TransferEngine::Schedule, Qt::QueuedConnection);
}

// The new transfer is neither listed nor journaled until Start; one that is never started leaves
// no trace.
std::shared_ptr<DownloadOperation> TransferEngine::Create(const QUrl& uri, const QString& resultFile,
                                                          const QString& group,
                                                          BackgroundTransferCostPolicy costPolicy)
{
    TransferJournalEntry entry;
    entry.Guid = QUuid::createUuid();
    entry.Group = group;
    entry.RequestedUri = uri;
    entry.ResultFile = resultFile;
    entry.CostPolicy = costPolicy;
    return std::shared_ptr<DownloadOperation>(new DownloadOperation(*this, std::move(entry)));
}

QList<std::shared_ptr<DownloadOperation>> TransferEngine::CurrentDownloads(const QString& group) const
{
    QList<std::shared_ptr<DownloadOperation>> current;
    for (const auto& operation : _operations)
        if (operation->TransferGroup() == group)
            current.append(operation);
    return current;
}

void TransferEngine::Start(const std::shared_ptr<DownloadOperation>& operation)
{
    // Only ended transfers are replaced; one still under way into the same file stays.
    _operations.removeIf([&operation](const auto& known) {
        return known->HasEnded() && known->TransferGroup() == operation->TransferGroup() &&
               known->ResultFile() == operation->ResultFile();
    });
    _operations.append(operation);
    operation->SetPhase(DownloadOperation::Phase::Queued);
    // In the journal before the first byte: a kill from here on finds it again.
    SaveJournal();
    Schedule();
}

void TransferEngine::Forget(const DownloadOperation* operation)
{
    const auto before = _operations.size();
    _operations.removeIf([operation](const auto& known) { return known.get() == operation; });
    // Forgetting an unknown transfer writes nothing, so several followers of one completed
    // transfer may each call this.
    if (_operations.size() != before)
        SaveJournal();
    Schedule();
}

void TransferEngine::Changed()
{
    SaveJournal();
    Schedule();
}

bool TransferEngine::Allows(const DownloadOperation& operation) const
{
    const NetworkConditions& conditions = NetworkConditions::Instance();
    if (!conditions.IsOnline())
        return false;
    // Only UnrestrictedOnly is held on a metered connection; Default and Always run whenever the
    // device is online.
    return !(operation.CostPolicy() == BackgroundTransferCostPolicy::UnrestrictedOnly && conditions.IsMetered());
}

// Calls made during a pass only set a flag, and however many there are, they cause one further
// pass.
void TransferEngine::Schedule()
{
    // A transfer that ends at once (a file that cannot be opened) calls back in here.
    if (_scheduling) {
        _scheduleAgain = true;
        return;
    }
    _scheduling = true;
    do {
        _scheduleAgain = false;
        ScheduleOnce();
    } while (_scheduleAgain);
    _scheduling = false;
}

void TransferEngine::ScheduleOnce()
{
    // Counted over the whole list first, so a waiting transfer near the front cannot take a place
    // held by a running one further back.
    QHash<QString, int> running;
    for (const auto& operation : std::as_const(_operations))
        if (operation->IsActive())
            ++running[HostOf(operation->RequestedUri())];
    // Signals sent by Begin and Hold can add or remove transfers. The copy keeps the loop valid
    // and its operations alive; one that ended meanwhile is neither active nor waiting and is
    // skipped.
    const auto snapshot = _operations;
    for (const auto& operation : snapshot) {
        const bool allowed = Allows(*operation);
        const bool online = NetworkConditions::Instance().IsOnline();
        const auto held = online ? DownloadOperation::Phase::PausedCostedNetwork
                                 : DownloadOperation::Phase::PausedNoNetwork;
        if (operation->IsActive()) {
            if (!allowed) {
                // The freed place can go to a later transfer of the same host in this pass.
                --running[HostOf(operation->RequestedUri())];
                operation->Hold(held);
            }
            continue;
        }
        if (!operation->IsWaiting())
            continue;
        if (!allowed) {
            operation->SetPhase(held);
            continue;
        }
        int& onHost = running[HostOf(operation->RequestedUri())];
        if (onHost >= MAX_TRANSFERS_PER_HOST) {
            // Once the network allows it again, a held transfer without a free place shows as
            // queued rather than paused.
            operation->SetPhase(DownloadOperation::Phase::Queued);
            continue;
        }
        // Counted before Begin. If Begin fails at once the count is too high for this pass, but
        // Fail asks for another, which counts afresh.
        ++onHost;
        operation->Begin(_network);
    }
}

void TransferEngine::SaveJournal()
{
    QList<TransferJournalEntry> entries;
    for (const auto& operation : std::as_const(_operations)) {
        TransferJournalEntry entry = operation->Entry();
        // Phases other than Completed and Error are written as Running, so a paused or waiting
        // transfer is queued again when the journal is next read.
        entry.Status = operation->_phase == DownloadOperation::Phase::Completed ? BackgroundTransferStatus::Completed
                       : operation->_phase == DownloadOperation::Phase::Error   ? BackgroundTransferStatus::Error
                                                                                 : BackgroundTransferStatus::Running;
        entries.append(std::move(entry));
    }
    try {
        TransferJournal::Write(_journalPath, entries);
    } catch (const std::exception& error) {
        // The transfers go on; only a restart would not find them.
        qWarning("%s", error.what());
    }
}
