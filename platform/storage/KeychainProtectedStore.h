#pragma once
// The protected store over the desktop keyring (the Secret Service, through QtKeychain).
// Its insecure fallback stays off: without a keyring every operation fails with
// ProtectedStoreException, and nothing is ever written in clear text.
#include "platform/storage/IProtectedStore.h"

class KeychainProtectedStore : public IProtectedStore
{
public:
    // Entries are kept under the service name with the key as their account name.
    explicit KeychainProtectedStore(QString service = QStringLiteral("Pemberlux"));

    QCoro::Task<std::optional<QString>> Read(QString key) override;
    QCoro::Task<void> Write(QString key, QString value) override;
    QCoro::Task<void> Remove(QString key) override;

    const QString& Service() const { return _service; }

private:
    QString _service;
};
