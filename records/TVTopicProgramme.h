/*
 * Holds the broadcast details of a programme, with the same fields as SkyvProgramme except
 * ShowLicence. TVSubjectProgramme derives from it, so a field changed here changes for subjects
 * too. The Crid values stay raw JSON, so they can hold any JSON type.
 */
#pragma once
// A programme listed under a catalogue topic.
#include "records/RecordMacros.h"

#include <QDateTime>
#include <QJsonValue>
#include <QUuid>
#include <optional>

struct TVTopicProgramme
{
    Q_GADGET
    PX_FIELD(qint32, Id)
    PX_FIELD(QString, Title)
    PX_FIELD(QString, TimeZone)
    PX_FIELD(std::optional<QUuid>, GlobalId)
    PX_FIELD(std::optional<QDateTime>, StopTime)
    PX_FIELD(QString, ProgramId)
    PX_FIELD(QString, Thumbnail)
    PX_FIELD(std::optional<QDateTime>, StartTime)
    PX_FIELD(QString, RegionCode)
    PX_FIELD(QString, PreviewUrl)
    PX_FIELD(QString, RatingCode)
    PX_FIELD(QString, Description)
    PX_FIELD(QString, ChannelName)
    PX_FIELD(std::optional<QDateTime>, CreatedDate)
    PX_FIELD(QJsonValue, CridItem)
    PX_FIELD(QJsonValue, CridSeries)
    PX_GADGET_EQUALITY(TVTopicProgramme)
};
