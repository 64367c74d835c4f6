/*
 * Carries a curator's profile as plain values; CustomerId is optional, so "no customer" stays
 * distinct from an all-zero GUID.
 */
#pragma once
// A catalogue curator.
#include "records/RecordMacros.h"

#include <QUuid>
#include <optional>

struct TVCurator
{
    Q_GADGET
    PX_FIELD(qint32, Id)
    PX_FIELD(QString, Bio)
    PX_FIELD(QString, Username)
    PX_FIELD(QString, LastName)
    PX_FIELD(QString, FirstName)
    PX_FIELD(QString, AvatarUrl)
    PX_FIELD(std::optional<QUuid>, CustomerId)
    PX_GADGET_EQUALITY(TVCurator)
};
