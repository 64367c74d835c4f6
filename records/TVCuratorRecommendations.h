/*
 * Joins a curator's name and banner to one page of programmes. The page is optional and so is the
 * list inside it, so readers must check both levels.
 */
#pragma once
// A curator with a page of recommended programmes.
#include "records/RecordMacros.h"
#include "records/TVProgrammes.h"
#include "records/banner.h"

#include <optional>

struct TVCuratorRecommendations
{
    Q_GADGET
    PX_FIELD(qint32, Id)
    PX_FIELD(QString, Slug)
    PX_FIELD(QString, Name)
    PX_FIELD(std::optional<banner>, Banner)
    PX_FIELD(std::optional<TVProgrammes>, Programmes)
    PX_GADGET_EQUALITY(TVCuratorRecommendations)
};
