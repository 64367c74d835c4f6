/*
 * Starts a test from a local service with all endpoint families installed, points Config at it and
 * builds settings over scratch storage. The request log can then be read back as text.
 */
#include "tests/support/ServiceTestBed.h"

#include "core/Config.h"

const QString ServiceTestBed::TEACHER = QStringLiteral("teacher@harbourside.example");
const QString ServiceTestBed::TEACHER_PASSWORD = QStringLiteral("Harbour teacher 1");
const QString ServiceTestBed::STUDENT = QStringLiteral("student@harbourside.example");
const QString ServiceTestBed::STUDENT_PASSWORD = QStringLiteral("Harbour student 1");

ServiceTestBed::ServiceTestBed(const QString& region)
{
    _endpoints = FakeEndpoints::InstallAll(_fixture.Service());
    // Without the deployment file the tests would not be aimed at the local service, so the
    // process stops here.
    if (!Config::LoadDeployment(_fixture.DeploymentConfigPath()))
        qFatal("Config did not take the local service's deployment file");
    _container = std::make_unique<LocalSettings>(_folder.filePath(QStringLiteral("settings.json")));
    _store = std::make_shared<InMemoryProtectedStore>();
    _settings = std::make_unique<Settings>(*_container, _store, [] { return QStringLiteral("AU"); });
    _settings->SetRegion(region);
}

ServiceTestBed::~ServiceTestBed()
{
    // Settings go before the container they were built over.
    _settings.reset();
    _container.reset();
}

QByteArrayList ServiceTestBed::Requests()
{
    QByteArrayList requests;
    // An entry reads like "POST /v1/mastertoken".
    for (const FakeRequest& request : _fixture.Log().Entries())
        requests.append(request.method + ' ' + request.rawTarget);
    return requests;
}
