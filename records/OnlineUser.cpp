/*
 * Answers true without looking at the user's rights or role.
 */
#include "records/OnlineUser.h"

bool OnlineUser::HasLocalStorage() const
{
    return true;
}
