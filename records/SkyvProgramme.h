#pragma once
// A recorded programme.
#include "records/RecordMacros.h"

#include <QDateTime>
#include <QJsonValue>
#include <QUuid>
#include <optional>

struct SkyvProgramme
{
    Q_GADGET
    PX_FIELD(qint32, Id)
    PX_FIELD(QString, Title)
    // As received.
    PX_FIELD(QString, TimeZone)
    // Adding a recording to the workspace sends it.
    PX_FIELD(std::optional<QUuid>, GlobalId)
    PX_FIELD(std::optional<QDateTime>, StopTime)
    // As received.
    PX_FIELD(QString, ProgramId)
    PX_FIELD(QString, Thumbnail)
    // Base of the caption-hit time.
    PX_FIELD(std::optional<QDateTime>, StartTime)
    PX_FIELD(QString, RegionCode)
    PX_FIELD(QString, PreviewUrl)
    PX_FIELD(QString, RatingCode)
    PX_FIELD(QString, Description)
    PX_FIELD(QString, ChannelName)
    PX_FIELD(std::optional<QDateTime>, CreatedDate)
    // Content reference of the item, as received.
    PX_FIELD(QJsonValue, CridItem)
    // Content reference of the series, as received.
    PX_FIELD(QJsonValue, CridSeries)
    PX_FIELD(bool, ShowLicence)
    PX_GADGET_EQUALITY(SkyvProgramme)
};
