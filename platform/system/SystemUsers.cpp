#include "platform/system/SystemUsers.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {
SystemUsers*& Installed()
{
    static SystemUsers* installed = nullptr;
    return installed;
}
} // namespace

SystemUser SystemUser::FromPasswd(const QString& loginName, const QString& gecos, const QString& dnsDomain)
{
    SystemUser user;
    user.DisplayName = gecos.section(QLatin1Char(','), 0, 0).trimmed();
    const qsizetype blank = user.DisplayName.indexOf(QLatin1Char(' '));
    user.FirstName = blank < 0 ? user.DisplayName : user.DisplayName.left(blank);
    user.LastName = blank < 0 ? QString() : user.DisplayName.mid(blank + 1).trimmed();
    user.DomainName = dnsDomain;
    // Only a directory account is named "name@domain"; a local one has no principal name.
    static const QRegularExpression principal(QStringLiteral("^[^@\\s]+@[^@\\s]+$"));
    if (principal.match(loginName).hasMatch())
        user.PrincipalName = loginName;
    return user;
}

QList<SystemUser> SystemUsers::FindAll() const
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return {SystemUser::FromPasswd(QString::fromLocal8Bit(found->pw_name),
                                   QString::fromLocal8Bit(found->pw_gecos ? found->pw_gecos : ""),
                                   LocalDomainName())};
}

QString SystemUsers::LocalDomainName() const
{
    return QHostInfo::localDomainName();
}

SystemUsers& SystemUsers::Current()
{
    static SystemUsers real;
    return Installed() ? *Installed() : real;
}

void SystemUsers::SetCurrent(SystemUsers* users)
{
    Installed() = users;
}
