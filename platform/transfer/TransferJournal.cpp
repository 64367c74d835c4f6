/*
 * Turns journal entries into a JSON array of objects and back again. Write maps each entry through
 * ObjectOf and hands the compact text to AtomicFile; Read parses the file and passes each element
 * through EntryOf, which refuses one whose essential fields do not hold. The two mappings must
 * agree on key names and status words, or an entry is refused or loses a field. Nothing is kept
 * between calls: the file holds exactly the list last written.
 */
#include "platform/transfer/TransferJournal.h"

#include "platform/storage/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

QString StatusName(BackgroundTransferStatus status)
{
    switch (status) {
    case BackgroundTransferStatus::Completed:
        return QStringLiteral("Completed");
    case BackgroundTransferStatus::Error:
        return QStringLiteral("Error");
    default:
        return QStringLiteral("Running");
    }
}

// An unknown, missing or differently cased word gives nullopt rather than Running, so EntryOf
// refuses the entry instead of guessing its state.
std::optional<BackgroundTransferStatus> StatusOf(const QString& name)
{
    if (name == QLatin1String("Completed"))
        return BackgroundTransferStatus::Completed;
    if (name == QLatin1String("Error"))
        return BackgroundTransferStatus::Error;
    if (name == QLatin1String("Running"))
        return BackgroundTransferStatus::Running;
    return std::nullopt;
}

std::optional<TransferJournalEntry> EntryOf(const QJsonObject& object)
{
    TransferJournalEntry entry;
    entry.Guid = QUuid::fromString(object.value(QLatin1String("Guid")).toString());
    entry.Group = object.value(QLatin1String("Group")).toString();
    entry.RequestedUri = QUrl(object.value(QLatin1String("Uri")).toString(), QUrl::StrictMode);
    entry.ResultFile = object.value(QLatin1String("File")).toString();
    // The default of -1 marks a missing or non-integer cost policy, such as 1.5, and fails the
    // check below; 0 could not mark it, being an accepted value.
    const int cost = object.value(QLatin1String("CostPolicy")).toInt(-1);
    const auto status = StatusOf(object.value(QLatin1String("Status")).toString());
    // The range is checked before the cast to the enum. Always is taken as the highest value, so a
    // policy numbered above it would be refused here.
    if (entry.Guid.isNull() || !entry.RequestedUri.isValid() || entry.ResultFile.isEmpty() || cost < 0 ||
        cost > int(BackgroundTransferCostPolicy::Always) || !status)
        return std::nullopt;
    entry.CostPolicy = BackgroundTransferCostPolicy(cost);
    entry.Status = *status;
    entry.Validator = object.value(QLatin1String("Validator")).toString();
    // Sizes travel as doubles, exact for whole numbers up to 2^53 bytes; a missing one becomes -1,
    // unknown.
    entry.TotalBytes = qint64(object.value(QLatin1String("Total")).toDouble(-1));
    entry.ErrorMessage = object.value(QLatin1String("Error")).toString();
    // Without the type test a missing status would be read as 0 instead of staying unset.
    if (object.value(QLatin1String("HttpStatus")).isDouble())
        entry.HttpStatus = object.value(QLatin1String("HttpStatus")).toInt();
    return entry;
}

QJsonObject ObjectOf(const TransferJournalEntry& entry)
{
    // The address is written fully encoded because EntryOf parses it in strict mode, which refuses
    // raw characters such as spaces.
    QJsonObject object{{QStringLiteral("Guid"), entry.Guid.toString(QUuid::WithoutBraces)},
                       {QStringLiteral("Group"), entry.Group},
                       {QStringLiteral("Uri"), entry.RequestedUri.toString(QUrl::FullyEncoded)},
                       {QStringLiteral("File"), entry.ResultFile},
                       {QStringLiteral("CostPolicy"), int(entry.CostPolicy)},
                       {QStringLiteral("Validator"), entry.Validator},
                       {QStringLiteral("Total"), double(entry.TotalBytes)},
                       {QStringLiteral("Status"), StatusName(entry.Status)}};
    if (!entry.ErrorMessage.isEmpty())
        object.insert(QStringLiteral("Error"), entry.ErrorMessage);
    if (entry.HttpStatus)
        object.insert(QStringLiteral("HttpStatus"), *entry.HttpStatus);
    return object;
}

} // namespace

QString TransferJournal::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/pemberlux-transfers/transfers.json");
}

QList<TransferJournalEntry> TransferJournal::Read(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened, as before the first Write, gives an empty list without a
    // warning.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isArray()) {
        qWarning("The transfer journal %s cannot be read (%s); no transfer is resumed", qPrintable(path),
                 qPrintable(error.errorString()));
        return {};
    }
    QList<TransferJournalEntry> entries;
    for (const QJsonValue& value : document.array()) {
        // An element that is no object becomes an empty one, which EntryOf refuses for its null
        // Guid; a damaged element costs only itself.
        if (auto entry = EntryOf(value.toObject()))
            entries.append(std::move(*entry));
        else
            qWarning("A transfer of the journal %s cannot be read and is passed over", qPrintable(path));
    }
    return entries;
}

void TransferJournal::Write(const QString& path, const QList<TransferJournalEntry>& entries)
{
    QJsonArray array;
    for (const TransferJournalEntry& entry : entries)
        array.append(ObjectOf(entry));
    // The folder may not exist at the first write; mkpath also succeeds when it does.
    QDir().mkpath(QFileInfo(path).absolutePath());
    AtomicFile::Write(path, QJsonDocument(array).toJson(QJsonDocument::Compact));
}
