#pragma once
// The web site's single sign-on, as a browser walks it:
//
//   GET  /sso-login-mobile?loginurl=L   sets the cookie "pxsso=pending" on a redirect to L
//                                       (the school's login form); once signed in, a page
//   GET  /sso/{school}/login            the school's login form
//   POST /sso/{school}/login            a seeded user's name and password: "pxsso=signed-in"
//                                       and a redirect to /sso-login-mobile?loginurl=L whose
//                                       fragment carries an access token the API accepts
//
// The school "harbourside-secondary" ends its flow on another origin (the main API's port),
// as a misdirected identity provider would.
class FakeService;

class FakeSsoSite
{
public:
    static void Install(FakeService& service);
};
