/*
 * Plays the web site's part of a browser sign-on, reading how far a browser has got from its pxsso
 * cookie. MobileSignOn sends the browser on to the school's form, SchoolLogin checks what the form
 * posts and sends the browser back with a token, and the second visit to MobileSignOn ends the
 * walk. Replies are built through Redirect and Page.
 */
#include "fakeservice/endpoints/auth/FakeSsoSite.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeRoutes.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/auth/FakeAuthEndpoints.h"

#include <QUrl>

namespace {

const QByteArray HTML_TYPE = "text/html; charset=utf-8";
// Compared exactly, case included, with the {school} part of the path; any other value ends its
// flow on the web family's address.
const QString OTHER_ORIGIN_SCHOOL = QStringLiteral("harbourside-secondary");

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Compares whole name=value pairs, since one Cookie header can hold several: "a=1;
// pxsso=signed-in" splits into "a=1" and " pxsso=signed-in", and the second matches once trimmed.
bool HasCookie(const FakeRequest& request, const QByteArray& cookie)
{
    for (const QByteArray& header : request.HeaderValues("Cookie"))
        for (const QByteArray& part : header.split(';'))
            if (part.trimmed() == cookie)
                return true;
    return false;
}

void Redirect(FakeResponse& response, const QString& location)
{
    response.SetStatus(302);
    response.SetHeader("Location", location.toUtf8());
    response.SetBody({}, HTML_TYPE);
}

// Escapes the title but inserts the body as markup, so a caller must escape any outside text it
// puts there. Both go in through one arg call, which keeps a "%1" inside the title from being
// filled in again.
void Page(FakeResponse& response, const QString& title, const QString& body)
{
    response.SetBody(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                    "<body style=\"font-family:sans-serif;margin:2em\"><h1>%1</h1>%2</body></html>")
                         .arg(Escaped(title), body)
                         .toUtf8(),
                     HTML_TYPE);
}

void MobileSignOn(FakeService&, const FakeRequest& request, FakeResponse& response)
{
    const QString loginUrl = request.QueryValue(QStringLiteral("loginurl"));
    // This test comes first because the return from the login form carries a loginurl too; without
    // it the browser would be sent round to the form again.
    if (HasCookie(request, "pxsso=signed-in"))
        return Page(response, QStringLiteral("Signed in"), QStringLiteral("<p>You can close this page.</p>"));
    const QUrl login(loginUrl);
    // A relative address such as "/sso/x/login" parses as a valid URL but has no scheme, so it
    // gets this page, as does an empty loginurl.
    if (!login.isValid() || login.scheme().isEmpty())
        return Page(response, QStringLiteral("Unknown school"), QStringLiteral("<p>No login address.</p>"));
    response.SetHeader("Set-Cookie", "pxsso=pending; Path=/; HttpOnly");
    Redirect(response, loginUrl);
}

// The form has no action, so the browser posts to the address it was loaded from and the school
// stays in the path.
void LoginForm(FakeResponse& response, const QString& school, const QString& error)
{
    Page(response, QStringLiteral("Sign in to %1").arg(school),
         QStringLiteral("%1<form method=\"post\">"
                        "<p><label>User name <input id=\"username\" name=\"username\" autofocus></label></p>"
                        "<p><label>Password <input id=\"password\" name=\"password\" type=\"password\"></label></p>"
                        "<p><button id=\"signin\" type=\"submit\">Sign in</button></p></form>")
             .arg(error.isEmpty() ? QString() : QStringLiteral("<p id=\"error\">%1</p>").arg(Escaped(error))));
}

void SchoolLogin(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const QString school = request.Param(QStringLiteral("school"));
    if (request.method != "POST")
        return LoginForm(response, school, {});
    const QString userName = request.FormField(QStringLiteral("username"));
    const QString password = request.FormField(QStringLiteral("password"));
    // An empty name skips the look-up and ends like an unknown one; both get the same message as a
    // wrong password.
    const QJsonObject* user = userName.isEmpty() ? nullptr : service.School().FindUser(userName);
    if (!user || user->value(QLatin1String("Password")).toString() != password)
        return LoginForm(response, school, QStringLiteral("The user name or password is incorrect."));
    // The other origin is the API's own port: it answers, but it is not the web site.
    const QString site = service.BaseUrl(school == OTHER_ORIGIN_SCHOOL ? FakeFamily::MainApi : FakeFamily::Web);
    const QString loginUrl = service.BaseUrl(FakeFamily::Web) + QStringLiteral("/sso/") + school + QStringLiteral("/login");
    const QString token = FakeAuth::IssueToken(user->value(QLatin1String("Username")).toString());
    response.SetHeader("Set-Cookie", "pxsso=signed-in; Path=/; HttpOnly");
    Redirect(response, QStringLiteral("%1/sso-login-mobile?loginurl=%2#access_token=%3&token_type=bearer&expires_in=%4")
                           .arg(site, loginUrl, QString::fromLatin1(QUrl::toPercentEncoding(token)))
                           .arg(FakeAuthEndpoints::TOKEN_LIFETIME_SECONDS));
}

} // namespace

void FakeSsoSite::Install(FakeService& service)
{
    // A browser's pages: each handler checks what it takes (a cookie, a user's password).
    const FakeRoutes routes(service, FakeFamily::Web);
    routes.Add("GET", QStringLiteral("/sso-login-mobile"), &MobileSignOn);
    routes.Add("GET", QStringLiteral("/sso/{school}/login"), &SchoolLogin);
    routes.Add("POST", QStringLiteral("/sso/{school}/login"), &SchoolLogin);
}
