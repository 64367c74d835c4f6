#pragma once
// One downloadable attachment of a video.
#include "records/RecordMacros.h"

struct VideoResource
{
    Q_GADGET
    PX_FIELD(QString, Id)
    // Chooses the icon and the file-type text.
    PX_FIELD(QString, Ext)
    PX_FIELD(QString, Title)
    // File name to save under.
    PX_FIELD(QString, Filename)
    // Address to download from.
    PX_FIELD(QString, FileUrl)
    // Position in the list.
    PX_FIELD(qint32, Order)
    PX_GADGET_EQUALITY(VideoResource)
};
