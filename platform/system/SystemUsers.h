#pragma once
// The people signed in to this machine, as the sign-in page's automatic single sign-on asks
// for them: the user running the application, read from its passwd entry, and the machine's
// DNS domain. On a machine joined to a directory (SSSD), a domain account's login name is
// its principal name, "name@domain"; a local account has none.
//
// The application uses the real machine; a test installs a FakeSystemUsers.
#include <QList>
#include <QString>

struct SystemUser
{
    QString DisplayName;
    QString FirstName;
    QString LastName;
    QString DomainName;
    QString PrincipalName;

    // From a passwd entry: the display name is the GECOS full name (its first comma-separated
    // field), split at its first blank into first and last name.
    static SystemUser FromPasswd(const QString& loginName, const QString& gecos, const QString& dnsDomain);
};

class SystemUsers
{
public:
    virtual ~SystemUsers() = default;

    // The local users authenticated on this machine, the one running the application first.
    virtual QList<SystemUser> FindAll() const;
    // The machine's DNS domain; empty when it has none.
    virtual QString LocalDomainName() const;

    static SystemUsers& Current();
    // Not owned; none restores the real machine.
    static void SetCurrent(SystemUsers* users);
};

class FakeSystemUsers : public SystemUsers
{
public:
    QList<SystemUser> Users;
    QString Domain;

    QList<SystemUser> FindAll() const override { return Users; }
    QString LocalDomainName() const override { return Domain; }
};
