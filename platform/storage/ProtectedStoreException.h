#pragma once
// The protected store could not be reached or refused the operation (no keyring, a locked
// keyring, a denied access). The message never carries the secret.
#include "platform/system/Errors.h"

class ProtectedStoreException : public Exception
{
public:
    using Exception::Exception;
};
