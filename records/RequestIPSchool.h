#pragma once
// A school that matches the device's network address, offered for guest sign-in.
#include "records/RecordMacros.h"

struct RequestIPSchool
{
    Q_GADGET
    PX_FIELD(QString, schoolName)
    // Sent in the "x-psuedo-subdomain" header of the guest sign-in.
    PX_FIELD(QString, subDomain)
    PX_GADGET_EQUALITY(RequestIPSchool)
};
