#pragma once
// One video of a library, with the flags that show the per-item commands of the lists. The
// page that lists the videos sets the flags it offers and assigns the matching commands.
#include "records/RecordMacros.h"

#include <QDateTime>
#include <QUuid>
#include <optional>

class Video : public NotifyingRecord
{
    Q_OBJECT
    PX_NOTIFYING(std::optional<QUuid>, Id, QUuid())
    PX_NOTIFYING(std::optional<QUuid>, LibraryId)
    PX_NOTIFYING(std::optional<QDateTime>, DateCreated)
    PX_NOTIFYING(QString, Description)
    PX_NOTIFYING(QString, Producer)
    PX_NOTIFYING(QString, Rating)
    PX_NOTIFYING(qint16, RatingValue)
    PX_NOTIFYING(QString, Series)
    PX_NOTIFYING(QString, Title)
    // "SKYVAULT" marks a recording taken from recorded television.
    PX_NOTIFYING(QString, Origin)
    PX_NOTIFYING(QString, TrackingCode)
    PX_NOTIFYING(qint16, Year)
    PX_NOTIFYING(std::optional<QUuid>, CategoryId)
    PX_NOTIFYING(QString, CategoryName)
    PX_NOTIFYING(qint64, Filesize)
    PX_NOTIFYING(QString, ThumbUrl)
    // "LIBRARY", "COMMONRY" or "WORKSPACE"; empty counts as "LIBRARY".
    PX_NOTIFYING(QString, Module)
    // Whole seconds.
    PX_NOTIFYING(qint32, Duration)
    PX_NOTIFYING(bool, ShowLicence)
    PX_NOTIFYING(bool, HasMoreButton, true)
    PX_NOTIFYING(bool, HasAddToPlaylistCommand)
    PX_COMMAND(AddToPlaylistCommand)
    PX_NOTIFYING(bool, HasRemoveFromPlaylistCommand)
    PX_COMMAND(RemoveFromPlaylistCommand)
    PX_NOTIFYING(bool, HasDeleteCommand)
    PX_COMMAND(DeleteCommand)
    PX_NOTIFYING(bool, HasDownloadCommand)
    PX_COMMAND(DownloadCommand)
    PX_NOTIFYING(bool, HasShareCommand)
    PX_COMMAND(ShareCommand)

public:
    // HasMoreButton true; Id the empty GUID (a fresh record has no handler to tell).
    Video() = default;
};
