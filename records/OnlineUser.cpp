#include "records/OnlineUser.h"

OnlineUser::OnlineUser() = default;
OnlineUser::~OnlineUser() = default;

bool OnlineUser::HasLocalStorage() const
{
    return true;
}
