#pragma once
// The per-user protected store for secrets (the password, the cached sign-in with its
// tokens). Values are texts under keys. Failures to reach the store are
// ProtectedStoreException; a missing entry is not a failure.
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class IProtectedStore
{
public:
    virtual ~IProtectedStore() = default;

    // The stored text, or nullopt when there is no entry under the key.
    virtual QCoro::Task<std::optional<QString>> Read(QString key) = 0;
    virtual QCoro::Task<void> Write(QString key, QString value) = 0;
    // Removing an absent entry succeeds.
    virtual QCoro::Task<void> Remove(QString key) = 0;
};
