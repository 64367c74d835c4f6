#pragma once
// Every endpoint family of the local service, installed by one call. The demo service runs
// it, and so do the tests that want the whole service (ServiceTestBed); a test about one
// family may install just that one (FakeCatalogueEndpoints::Install, ...), but not both
// ways on one service. The families with state of their own hand it back, for a test to
// read or change under FakeService::LockState().
//
//     FakeService service;
//     const FakeEndpoints endpoints = FakeEndpoints::InstallAll(service);
//     { auto lock = service.LockState(); endpoints.catalogue->videos.removeLast(); }
//
// A new family: a folder endpoints/<family>/ with its Fake<Family>Endpoints pair and its
// seed file, and one line in InstallAll (plus a member here if it keeps state).
#include <memory>

class FakeCatalogueEndpoints;
class FakeCurriculumEndpoints;
class FakePlaylistEndpoints;
class FakeRecordedTelevisionEndpoints;
class FakeService;
class FakeTelevisionEndpoints;
class FakeUploadEndpoints;
class FakeWebPlayerEndpoints;
class FakeWorkspaceEndpoints;

struct FakeEndpoints
{
    // Throws std::runtime_error when a seed section is missing or malformed.
    static FakeEndpoints InstallAll(FakeService& service);

    std::shared_ptr<FakePlaylistEndpoints> playlists;
    std::shared_ptr<FakeCurriculumEndpoints> curriculum;
    std::shared_ptr<FakeTelevisionEndpoints> television;
    std::shared_ptr<FakeRecordedTelevisionEndpoints> recordedTelevision;
    std::shared_ptr<FakeCatalogueEndpoints> catalogue;
    std::shared_ptr<FakeUploadEndpoints> upload;
    std::shared_ptr<FakeWebPlayerEndpoints> webPlayer;
    std::shared_ptr<FakeWorkspaceEndpoints> workspace;
};
