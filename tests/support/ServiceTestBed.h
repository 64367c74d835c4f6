#pragma once
// What a service test needs: the local service with every endpoint family, Config pointed
// at it, and Settings over a container in a scratch folder and an in-memory
// protected store.
//
//     ServiceTestBed bed;                               // region "AU"
//     UserServices users(bed.AppSettings());
//     bed.Service().Fault(FakeFamily::MainApi, "POST", "/v1/mastertoken", FakeFault::Status(500));
#include "core/Settings.h"
#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeEndpoints.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/storage/LocalSettings.h"
#include "tests/support/FakeServiceFixture.h"

#include <QByteArrayList>
#include <QTemporaryDir>
#include <memory>

class ServiceTestBed
{
public:
    explicit ServiceTestBed(const QString& region = QStringLiteral("AU"));
    ~ServiceTestBed();

    FakeService& Service() { return _fixture.Service(); }
    FakeRequestLog& Log() { return _fixture.Log(); }
    // The state of the families that keep one (change it under Service().LockState()).
    const FakeEndpoints& Endpoints() const { return _endpoints; }
    Settings& AppSettings() { return *_settings; }
    InMemoryProtectedStore& Store() { return *_store; }
    LocalSettings& Container() { return *_container; }

    // "METHOD /raw/target" of every request the service received, in order.
    QByteArrayList Requests();

    static const QString TEACHER;
    static const QString TEACHER_PASSWORD;
    static const QString STUDENT;
    static const QString STUDENT_PASSWORD;

private:
    FakeServiceFixture _fixture;
    FakeEndpoints _endpoints;
    QTemporaryDir _folder;
    std::unique_ptr<LocalSettings> _container;
    std::shared_ptr<InMemoryProtectedStore> _store;
    std::unique_ptr<Settings> _settings;
};
