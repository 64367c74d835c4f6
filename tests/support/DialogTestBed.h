#pragma once
// What a dialog test needs: the local service with the catalogue, playlist and television
// routes, settings pointed at it, an AppContext over them that builds the real services, and
// the teacher's sign-in record with a token the service accepts.
//
//     DialogTestBed bed;
//     ShareVideoContentDialog dialog(bed.Context());
//     auto showing = dialog.ShowAsync(QVariant::fromValue(video), bed.Teacher());
#include "core/AppContext.h"
#include "records/UserLoginDetail.h"
#include "services/AppServices.h"
#include "tests/support/ServiceTestBed.h"

#include <QUuid>
#include <memory>

class FakeCatalogueEndpoints;
class FakePlaylistEndpoints;
class FakeRecordedTelevisionEndpoints;
class FakeTelevisionEndpoints;

class DialogTestBed
{
public:
    static const QUuid SCHOOL;

    DialogTestBed();
    ~DialogTestBed();

    ServiceTestBed& Services() { return _bed; }
    FakeService& Service() { return _bed.Service(); }
    FakeRequestLog& Log() { return _bed.Log(); }
    AppContext& Context() { return *_context; }
    // The teacher of the seed school, with that role.
    UserLoginDetail Teacher(qint32 role = 2) const;

    // "METHOD /raw/target" of the requests to the main API whose target starts with `prefix`.
    QByteArrayList Requests(const QByteArray& prefix);

    std::shared_ptr<FakeCatalogueEndpoints> catalogue;
    std::shared_ptr<FakePlaylistEndpoints> playlists;
    std::shared_ptr<FakeRecordedTelevisionEndpoints> recordedTelevision;
    std::shared_ptr<FakeTelevisionEndpoints> television;

private:
    ServiceTestBed _bed;
    AppServices _services;
    std::unique_ptr<AppContext> _context;
};
