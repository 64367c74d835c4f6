#pragma once
// Bearer tokens of the local service. Tokens are issued per user name; a request carries
// one as "Authorization: Bearer <token>".
#include "fakeservice/FakeRequest.h"

#include <QString>

class FakeService;

class FakeAuth
{
public:
    // A new token for the user.
    static QString IssueToken(const QString& userName);
    // Whether the request carries "Bearer" with a token after it.
    static bool IsValidBearer(const FakeRequest& request, FakeService& service);
};
