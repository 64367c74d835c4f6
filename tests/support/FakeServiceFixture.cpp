/*
 * Runs a local service for the life of the fixture and talks to it through a Qt network client.
 * The constructor also writes the deployment file into a temporary folder. Request builds on Url
 * and TrustingSslConfiguration, and its result can go to Send, which turns the finished reply into
 * a plain FakeReply.
 */
#include "tests/support/FakeServiceFixture.h"

#include <QBuffer>
#include <QSslCertificate>
#include <qcoro/qcoronetworkreply.h>

FakeServiceFixture::FakeServiceFixture(const FakeServiceOptions& options)
{
    try {
        _service = std::make_unique<FakeService>();
        _service->Start(options);
        _deploymentConfigPath = _folder.filePath(QStringLiteral("endpoints.json"));
        _service->WriteDeploymentConfig(_deploymentConfigPath);
    } catch (const std::exception& error) {
        qFatal("the local service did not start: %s", error.what());
    }
    _network = std::make_unique<QNetworkAccessManager>();
}

FakeServiceFixture::~FakeServiceFixture()
{
    // Replies still open would be cut by the stopping service; end the client first.
    _network.reset();
    _service->Stop();
}

QUrl FakeServiceFixture::Url(FakeFamily family, const QByteArray& encodedPathAndQuery) const
{
    // Strict mode makes a malformed address invalid instead of mending it, so a mistake in a
    // test's escapes is not quietly corrected.
    return QUrl::fromEncoded(_service->BaseUrl(family).toUtf8() + encodedPathAndQuery, QUrl::StrictMode);
}

QNetworkRequest FakeServiceFixture::Request(FakeFamily family, const QByteArray& encodedPathAndQuery) const
{
    QNetworkRequest request(Url(family, encodedPathAndQuery));
    if (_service->IsTls(family))
        request.setSslConfiguration(TrustingSslConfiguration());
    return request;
}

QSslConfiguration FakeServiceFixture::TrustingSslConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromData(_service->CaCertificatePem(), QSsl::Pem));
    // Peer verification stays on: the service is accepted through the added authority, not by
    // skipping the check.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

// A null body sends none; an empty one that is not null takes the call with a body of no bytes.
QCoro::Task<FakeReply> FakeServiceFixture::Send(QNetworkAccessManager* network, QNetworkRequest request,
                                                QByteArray verb, QByteArray body)
{
    // A hung peer must fail the test, not hold it until the CTest time-out.
    if (request.transferTimeout() == 0)
        request.setTransferTimeout(15000);
    // Only head() tells Qt that the answer's Content-Length comes without a body.
    QNetworkReply* reply = verb == "HEAD"  ? network->head(request)
                           : body.isNull() ? network->sendCustomRequest(request, verb)
                                           : network->sendCustomRequest(request, verb, body);
    // Resumes on failure as well. The error is then in the result and not thrown, and a status
    // that never came reads as 0.
    co_await reply;
    FakeReply result;
    result.error = reply->error();
    result.errorString = reply->errorString();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    result.headers = reply->rawHeaderPairs();
    result.body = reply->readAll();
    // Everything has been copied out by now; without this the reply would live as long as the
    // network manager.
    reply->deleteLater();
    co_return result;
}
