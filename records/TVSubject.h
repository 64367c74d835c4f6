/*
 * Describes a subject with its programmes embedded as a plain list, so a subject without
 * programmes simply has an empty one. The dates and the banner are optional and need a check
 * before use.
 */
#pragma once
// A catalogue subject.
#include "records/RecordMacros.h"
#include "records/TVSubjectProgramme.h"
#include "records/banner.h"

#include <QDateTime>
#include <QList>
#include <optional>

struct TVSubject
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
    PX_FIELD(QList<TVSubjectProgramme>, Programmes)
    PX_GADGET_EQUALITY(TVSubject)
};
