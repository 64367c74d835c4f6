#pragma once
// The sign-in record: the signed-in user and the bearer token. The settings keep it as the
// cached sign-in record.
#include "records/LoginToken.h"
#include "records/OnlineUser.h"
#include "records/RecordMacros.h"

#include <optional>

struct UserLoginDetail
{
    Q_GADGET
    PX_FIELD(std::shared_ptr<OnlineUser>, User)
    PX_FIELD(std::optional<::LoginToken>, LoginToken)
    PX_GADGET_EQUALITY(UserLoginDetail)
};
