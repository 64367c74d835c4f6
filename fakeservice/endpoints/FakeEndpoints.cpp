#include "fakeservice/endpoints/FakeEndpoints.h"

#include "fakeservice/endpoints/auth/FakeAuthEndpoints.h"
#include "fakeservice/endpoints/cachedirectory/FakeCacheDirectoryEndpoints.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "fakeservice/endpoints/curriculum/FakeCurriculumEndpoints.h"
#include "fakeservice/endpoints/internal/FakeInternalEndpoints.h"
#include "fakeservice/endpoints/notifications/FakeNotificationEndpoints.h"
#include "fakeservice/endpoints/playlists/FakePlaylistEndpoints.h"
#include "fakeservice/endpoints/recordedtv/FakeRecordedTelevisionEndpoints.h"
#include "fakeservice/endpoints/television/FakeTelevisionEndpoints.h"
#include "fakeservice/endpoints/upload/FakeUploadEndpoints.h"
#include "fakeservice/endpoints/webplayer/FakeWebPlayerEndpoints.h"
#include "fakeservice/endpoints/workspace/FakeWorkspaceEndpoints.h"

FakeEndpoints FakeEndpoints::InstallAll(FakeService& service)
{
    FakeEndpoints endpoints;
    FakeAuthEndpoints::Install(service);
    FakeCacheDirectoryEndpoints::Install(service);
    FakeInternalEndpoints::Install(service);
    FakeNotificationEndpoints::Install(service);
    endpoints.playlists = FakePlaylistEndpoints::Install(service);
    endpoints.curriculum = FakeCurriculumEndpoints::Install(service);
    endpoints.television = FakeTelevisionEndpoints::Install(service);
    endpoints.recordedTelevision = FakeRecordedTelevisionEndpoints::Install(service);
    endpoints.catalogue = FakeCatalogueEndpoints::Install(service);
    endpoints.upload = FakeUploadEndpoints::Install(service);
    endpoints.webPlayer = FakeWebPlayerEndpoints::Install(service);
    endpoints.workspace = FakeWorkspaceEndpoints::Install(service);
    return endpoints;
}
