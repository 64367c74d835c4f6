#pragma once
// The sign-in side of the service: the password and guest grants on "v1/authorize", the
// single-sign-on look-up by user name, the guest schools of the request's address, the
// password reset, the current user and the master token (main API), and the master
// customer by CRM number (master API).
//
// Seed (auth.json beside it): "GuestSchools" ({schoolName, subDomain, AllowGuests,
// GuestUser}), "SchoolLogins" (SchoolLoginUri records plus the SsoDomain that user names
// are matched on; "{Web}" in a LoginUrl is the web family's address) and "MasterCustomers".
// Users and their passwords and rights are the school's "Users".
#include "fakeservice/core/FakeSchool.h"

#include <QJsonObject>
#include <QStringList>
#include <optional>

class FakeService;

class FakeAuthEndpoints
{
public:
    static void Install(FakeService& service);

    // The guest user record of a guest school that lets guests in.
    static std::optional<QJsonObject> GuestUser(const FakeSchool& school, const QString& subDomain);
    // The user names whose password reset was asked for, in order.
    static QStringList PasswordResets(FakeService& service);

    static constexpr qint64 TOKEN_LIFETIME_SECONDS = 1209599;
};
