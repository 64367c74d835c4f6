#pragma once
// A running local service for one test, and a Qt client to talk to it.
//
//     FakeServiceFixture fixture;                      // or fixture({.tls = true})
//     fixture.Service().Route(FakeFamily::MainApi, "GET", "/v1/ping", handler);
//     const FakeReply reply = TestSupport::Run(
//         FakeServiceFixture::Send(&fixture.Network(), fixture.Request(FakeFamily::MainApi, "/v1/ping")));
//     QCOMPARE(fixture.Service().Log().Entries().first().rawTarget, "/v1/ping");
#include "fakeservice/FakeService.h"
#include "tests/support/FakeReply.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <qcoro/qcorotask.h>

class FakeServiceFixture
{
public:
    // Starts the service with the seed school; fails the process when it cannot start.
    explicit FakeServiceFixture(const FakeServiceOptions& options = {});
    ~FakeServiceFixture();

    FakeService& Service() { return *_service; }
    FakeRequestLog& Log() { return _service->Log(); }
    QNetworkAccessManager& Network() { return *_network; }

    // The address of an already escaped path and query, taken as it stands.
    QUrl Url(FakeFamily family, const QByteArray& encodedPathAndQuery) const;
    // A request for that address that trusts the run's authority when TLS is on.
    QNetworkRequest Request(FakeFamily family, const QByteArray& encodedPathAndQuery) const;
    // The system trust store plus the run's authority.
    QSslConfiguration TrustingSslConfiguration() const;
    // The service's deployment file, written at start.
    QString DeploymentConfigPath() const { return _deploymentConfigPath; }

    // Sends and waits for the whole reply. Takes its state as parameters: it is a coroutine.
    static QCoro::Task<FakeReply> Send(QNetworkAccessManager* network, QNetworkRequest request,
                                       QByteArray verb = "GET", QByteArray body = {});

private:
    std::unique_ptr<FakeService> _service;
    std::unique_ptr<QNetworkAccessManager> _network;
    QTemporaryDir _folder;
    QString _deploymentConfigPath;
};
