/*
 * Describes a featured topic and carries its programmes as an optional page with its own
 * pagination, whereas TVSubject and TVTopic hold a plain list. The flag is spelled isFeatured
 * here, but IsFeatured in those two.
 */
#pragma once
// A featured topic with a page of its programmes.
#include "records/RecordMacros.h"
#include "records/TVProgrammes.h"
#include "records/banner.h"

#include <QDateTime>
#include <optional>

struct TVFeatured
{
    Q_GADGET
    PX_FIELD(qint32, Id)
    PX_FIELD(QString, Name)
    PX_FIELD(QString, Slug)
    PX_FIELD(std::optional<QDateTime>, IssueDate)
    PX_FIELD(bool, isFeatured)
    PX_FIELD(QString, Description)
    PX_FIELD(std::optional<QDateTime>, DatePublished)
    PX_FIELD(std::optional<banner>, Banner)
    PX_FIELD(std::optional<TVProgrammes>, Programmes)
    PX_GADGET_EQUALITY(TVFeatured)
};
