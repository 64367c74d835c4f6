#pragma once
// A running local service with a client of its main API, signed in as a teacher when the
// client takes a token. A test adds the endpoints it needs:
//
//     struct Service : ClientHarness<TamselApis>
//     {
//         std::shared_ptr<FakeCurriculumEndpoints> curriculum =
//         FakeCurriculumEndpoints::Install(fixture.Service());
//     };
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "records/LoginToken.h"
#include "tests/support/FakeServiceFixture.h"

#include <type_traits>

// A token the local service accepts for that user.
inline LoginToken SignedInToken(const QString& user = QStringLiteral("teacher@harbourside.example"))
{
    LoginToken token;
    token.access_token = FakeAuth::IssueToken(user);
    return token;
}

template <typename Client> struct ClientHarness
{
    FakeServiceFixture fixture;
    LoginToken token = SignedInToken();
    Client client = MakeClient();

    FakeRequest Last() { return *fixture.Log().Last(FakeFamily::MainApi); }

private:
    Client MakeClient()
    {
        if constexpr (std::is_constructible_v<Client, QString, LoginToken>)
            return Client(fixture.Service().BaseUrl(FakeFamily::MainApi), token);
        else
            return Client(fixture.Service().BaseUrl(FakeFamily::MainApi));
    }
};
