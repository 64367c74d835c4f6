#pragma once
// Banner image and caption of a topic, subject or curator.
#include "records/RecordMacros.h"

struct banner
{
    Q_GADGET
    PX_FIELD(QString, Url)
    PX_FIELD(QString, Text)
    PX_GADGET_EQUALITY(banner)
};
