#pragma once
// The bearer-token answer of the password, guest and token sign-in calls.
#include "records/RecordMacros.h"

struct LoginToken
{
    Q_GADGET
    // Sent as "Bearer " + token in the "Authorization" header of the regional API calls.
    PX_FIELD(QString, access_token)
    PX_FIELD(QString, token_type)
    // As the service states it; the client keeps it and does not act on it.
    PX_FIELD(qint64, expires_in)
    PX_GADGET_EQUALITY(LoginToken)
};
