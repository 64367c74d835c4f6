#pragma once
// The downloader's journal: one small JSON file, rewritten whole and atomically, listing
// every transfer that has not ended, and every transfer that ended while nobody followed
// it and has not been attached since. The bytes received are not in it: the result file
// on disk is their record, so a kill at any moment loses only what was in flight.
#include "platform/transfer/IDownloadOperation.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

struct TransferJournalEntry
{
    QUuid Guid;
    QString Group;
    QUrl RequestedUri;
    QString ResultFile;
    BackgroundTransferCostPolicy CostPolicy = BackgroundTransferCostPolicy::Default;
    // The server's ETag or Last-Modified of the bytes in the result file; empty when a
    // resume cannot be guarded, and the transfer then starts again from zero.
    QString Validator;
    // -1 while unknown.
    qint64 TotalBytes = -1;
    // Running (not ended), Completed or Error.
    BackgroundTransferStatus Status = BackgroundTransferStatus::Running;
    QString ErrorMessage;
    std::optional<int> HttpStatus;
};

namespace TransferJournal {

// The journal's place: "transfers.json" in the folder "pemberlux-transfers" of the user's
// data folder, beside (not inside) the application's local folder, whose folders are the
// users' own.
QString DefaultPath();

// Entries that cannot be read are passed over; a missing or unreadable journal is empty.
QList<TransferJournalEntry> Read(const QString& path);
// InvalidOperationException when the journal cannot be written.
void Write(const QString& path, const QList<TransferJournalEntry>& entries);

} // namespace TransferJournal
