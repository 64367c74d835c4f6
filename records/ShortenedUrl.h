#pragma once
// A short share address.
#include "records/RecordMacros.h"

struct ShortenedUrl
{
    Q_GADGET
    // Times the short address was opened.
    PX_FIELD(qint32, Hits)
    PX_FIELD(QString, ShortUrl)
    PX_FIELD(QString, ShortCode)
    PX_FIELD(QString, OriginalUrl)
    PX_GADGET_EQUALITY(ShortenedUrl)
};
