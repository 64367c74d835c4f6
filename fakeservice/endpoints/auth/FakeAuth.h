#pragma once
// Bearer tokens of the local service. A token is signed with a key made for this process,
// so any endpoint can check one without a shared registry; it names who it was issued to,
// and is good only while that user (or guest school) is still in the school.
//
//     const QString token = FakeAuth::IssueToken("teacher@harbourside.example");
//     if (!FakeAuth::IsValidBearer(request, service)) { response.SetStatus(401); return; }
//     const auto user = FakeAuth::BearerUser(request, service);   // the user record it names
//
// Master tokens (cache directory, master API) are a kind of their own: a sign-in token is
// not accepted where a master token is expected, nor the other way round.
#include "fakeservice/core/FakeRequest.h"

#include <QJsonObject>
#include <QString>
#include <optional>

class FakeService;
struct FakeSchool;

class FakeAuth
{
public:
    enum class Kind
    {
        // A password sign-in: the subject is the user name.
        User,
        // A guest sign-in: the subject is the school's sub-domain.
        Guest,
        // The master token of a signed-in user or guest.
        MasterUser,
        MasterGuest
    };
    struct Identity
    {
        Kind kind = Kind::User;
        QString subject;
    };

    static QString IssueToken(const QString& userName);
    static QString IssueGuestToken(const QString& subDomain);
    // The master token that goes with a sign-in identity.
    static QString IssueMasterToken(const Identity& signedIn);

    // The identity a token was issued for, when its signature holds; nothing else is checked.
    static std::optional<Identity> Read(const QString& token);
    // The token of an "Authorization: Bearer <token>" header; null when there is none.
    static QString BearerToken(const FakeRequest& request);

    // A sign-in token (user or guest) whose user or guest school is still there.
    static bool IsValidBearer(const FakeRequest& request, FakeService& service);
    static bool IsValidMasterBearer(const FakeRequest& request, FakeService& service);

    // The user record that a valid sign-in (or, with master, master) bearer names: the seed
    // user, or the guest user of the guest school. Nothing when the token is not valid.
    static std::optional<QJsonObject> BearerUser(const FakeRequest& request, FakeService& service,
                                                 bool master = false);
    // The same for an identity, looked up in the school (hold the state lock).
    static std::optional<QJsonObject> UserOf(const Identity& identity, const FakeSchool& school);
};
