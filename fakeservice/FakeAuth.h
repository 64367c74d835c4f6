#pragma once
// Who may call the bearer-protected routes. Tokens issued here are remembered with their
// user; until the sign-in routes issue every token, any "Bearer <token>" with a token is
// accepted, so tests can call the protected routes with a token of their own.
#include "fakeservice/FakeRequest.h"

#include <QString>

class FakeService;

class FakeAuth
{
public:
    // False for a missing header, another scheme, or the bare scheme without a token.
    static bool IsValidBearer(const FakeRequest& request, FakeService& service);
    // A fresh token for the user, valid from now on.
    static QString IssueToken(const QString& userName);
    // The user a token was issued to, or a null text for a token not issued here.
    static QString UserOf(const QString& token);
    // The token of the request's "Authorization: Bearer" header, or a null text.
    static QString BearerToken(const FakeRequest& request);
};
