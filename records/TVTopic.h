/*
 * Describes a topic together with its programmes, held directly as a list without pagination.
 * TVProgrammesData::MakeLinkTemplate forms topic paths from an id and a slugified name and does
 * not take a topic's Slug.
 */
#pragma once
// A catalogue topic.
#include "records/RecordMacros.h"
#include "records/TVTopicProgramme.h"
#include "records/banner.h"

#include <QDateTime>
#include <QList>
#include <optional>

struct TVTopic
{
    Q_GADGET
    PX_FIELD(qint32, Id)
    PX_FIELD(QString, Name)
    PX_FIELD(QString, Slug)
    PX_FIELD(std::optional<QDateTime>, IssueDate)
    PX_FIELD(bool, IsFeatured)
    PX_FIELD(QString, Description)
    PX_FIELD(std::optional<QDateTime>, DatePublished)
    PX_FIELD(std::optional<banner>, Banner)
    PX_FIELD(QList<TVTopicProgramme>, Programmes)
    PX_GADGET_EQUALITY(TVTopic)
};
