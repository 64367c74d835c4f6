#pragma once
// The playable form of a video, as the web-player endpoint returns it.
#include "records/RecordMacros.h"
#include "records/WebPlayerChapter.h"
#include "records/WebPlayerRating.h"
#include "records/WebPlayerThumbnail.h"

#include <QList>
#include <QUuid>
#include <optional>

class WebPlayerVideo : public NotifyingRecord
{
    Q_OBJECT
public:
    using ChapterList = QList<std::shared_ptr<WebPlayerChapter>>;

    PX_NOTIFYING(std::optional<QUuid>, Id)
    PX_NOTIFYING(QString, Title)
    // As received; each chapter has its own.
    PX_NOTIFYING(QString, Checksum)
    PX_NOTIFYING(std::optional<QUuid>, CustomerId)
    PX_NOTIFYING(QString, TrackingCode)
    PX_NOTIFYING(std::shared_ptr<WebPlayerRating>, Rating)
    PX_NOTIFYING(QString, Description)
    PX_NOTIFYING(QString, ProductionYear)
    PX_NOTIFYING(QString, Distributor)
    PX_NOTIFYING(QString, ItemCode)
    PX_NOTIFYING(std::shared_ptr<::WebPlayerThumbnail>, WebPlayerThumbnail)
    PX_NOTIFYING(QString, Producer)
    PX_NOTIFYING(QString, SeriesName)
    PX_NOTIFYING(QString, Source)
    // Host of a media server that may hold the video's files; empty or absent means none.
    PX_NOTIFYING(QString, AlternativeServer)
    // Whole seconds.
    PX_NOTIFYING(qint64, Duration)
    PX_NOTIFYING(ChapterList, Chapters)
    PX_NOTIFYING(std::optional<QUuid>, CategoryId)
    PX_NOTIFYING(std::optional<QUuid>, LibraryId)
    PX_NOTIFYING(QString, CategoryName)

public:
    WebPlayerVideo() = default;
};
