#pragma once
// A video's share entry, read and written by the share dialog.
#include "records/RecordMacros.h"
#include "records/ShortenedUrl.h"

#include <QUuid>
#include <optional>

struct SharedResource
{
    Q_GADGET
    // 1 private, 2 school, 3 public.
    PX_FIELD(qint32, PrivacyId)
    PX_FIELD(QString, ShortCode)
    // The shared video.
    PX_FIELD(QString, ResourceId)
    // The school.
    PX_FIELD(std::optional<QUuid>, CustomerId)
    // The sharing user.
    PX_FIELD(QString, EmailAddress)
    // Path template of the shared item.
    PX_FIELD(QString, LinkTemplate)
    PX_FIELD(std::optional<::ShortenedUrl>, ShortenedUrl)
    PX_GADGET_EQUALITY(SharedResource)
};
