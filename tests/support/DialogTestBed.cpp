/*
 * Builds an AppContext on the settings of a ServiceTestBed and shares that bed's endpoints, so a
 * test can change what the service answers and then read the requests in Requests.
 */
#include "tests/support/DialogTestBed.h"

#include "fakeservice/endpoints/FakeEndpoints.h"
#include "tests/support/ClientHarness.h"

const QUuid DialogTestBed::SCHOOL = QUuid::fromString(QStringLiteral("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51"));

DialogTestBed::DialogTestBed()
{
    catalogue = _bed.Endpoints().catalogue;
    playlists = _bed.Endpoints().playlists;
    recordedTelevision = _bed.Endpoints().recordedTelevision;
    television = _bed.Endpoints().television;
    // The context gets a pointer to _services, which is declared before it and so outlives it.
    _context = std::make_unique<AppContext>(_bed.AppSettings(), &_services);
}

DialogTestBed::~DialogTestBed()
{
    // The services built by the context hold on to the settings: they go first.
    _context.reset();
}

UserLoginDetail DialogTestBed::Teacher(qint32 role) const
{
    UserLoginDetail record;
    auto user = std::make_shared<OnlineUser>();
    user->SetUsername(ServiceTestBed::TEACHER);
    user->SetDisplayName(QStringLiteral("Ms Harbour"));
    user->SetSchoolId(SCHOOL);
    user->SetRole(role);
    record.User = user;
    record.LoginToken = SignedInToken(ServiceTestBed::TEACHER);
    return record;
}

QByteArrayList DialogTestBed::Requests(const QByteArray& prefix)
{
    QByteArrayList requests;
    for (const QByteArray& request : _bed.Requests()) {
        const qsizetype space = request.indexOf(' ');
        // For "GET /v2/x" the space is at 3, so the target starts at 4. The prefix is matched
        // against the target alone, while the whole entry is returned.
        if (request.mid(space + 1).startsWith(prefix))
            requests.append(request);
    }
    return requests;
}
