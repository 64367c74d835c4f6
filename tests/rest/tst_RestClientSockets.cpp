// The REST frame's connections send without Nagle's algorithm, and only the process's own
// outgoing connections are touched: a listening or accepted socket keeps the system's
// default, so the local service still answers as a real server does.
#include "platform/system/LowDelaySockets.h"
#include "rest/RestClient.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// TCP_NODELAY of every socket of this process connected to the port (one entry per socket).
QList<int> NoDelayOfSocketsTo(quint16 port)
{
    QList<int> found;
    // Tries the descriptor numbers themselves; closed ones and those that are no sockets fail
    // getsockopt and are skipped. A socket numbered 4096 or above would not be seen.
    for (int fd = 0; fd < 4096; ++fd) {
        int type = 0;
        socklen_t size = sizeof type;
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM)
            continue;
        sockaddr_storage peer{};
        socklen_t peerSize = sizeof peer;
        // A listening or unconnected socket has no peer, so the call fails and the socket is left
        // out.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        quint16 peerPort = 0;
        if (peer.ss_family == AF_INET)
            peerPort = ntohs(reinterpret_cast<sockaddr_in*>(&peer)->sin_port);
        else if (peer.ss_family == AF_INET6)
            peerPort = ntohs(reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port);
        // The service runs in this process too, but its end of the connection has the client's own
        // port as peer. The comparison therefore keeps the client's end alone.
        if (peerPort != port)
            continue;
        int noDelay = 0;
        socklen_t optionSize = sizeof noDelay;
        getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &optionSize);
        // The option may read back as any non-zero number; reducing it to 0 or 1 lets the caller
        // simply look for a 0.
        found.append(noDelay ? 1 : 0);
    }
    return found;
}

} // namespace

class tst_RestClientSockets : public QObject
{
    Q_OBJECT
private slots:
    void restCallsSendWithoutDelay()
    {
        FakeServiceFixture fixture;
        fixture.Service().Route(FakeFamily::MainApi, "POST", QStringLiteral("/v1/echo"),
                                [](const FakeRequest& request, FakeResponse& response) {
                                    response.SetBody(request.body, FakeResponse::TEXT_TYPE);
                                });
        // Kept as a QUrl because the port is needed again to find the connection.
        const QUrl base(fixture.Service().BaseUrl(FakeFamily::MainApi));
        RestClient client(base.toString(), RestClient::DEFAULT_TIMEOUT);
        RestRequest request("POST", QStringLiteral("v1/echo"));
        request.SetJsonContent(R"({"x":1})");
        const RestResponse response = TestSupport::Run(client.SendAsync(request, {}));
        QCOMPARE(response.Text(), QStringLiteral(R"({"x":1})"));
        QVERIFY(LowDelaySockets::IsEnabled());
        // The client's kept-alive connection to the service.
        const QList<int> sockets = NoDelayOfSocketsTo(quint16(base.port()));
        // Without this check an empty list would pass the next one, as it contains no 0 either.
        QVERIFY(!sockets.isEmpty());
        QVERIFY2(!sockets.contains(0), "a connection of the REST frame runs with Nagle's algorithm");
    }

    void onlyOutgoingStreamSocketsChange_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    void onlyOutgoingStreamSocketsChange()
    {
        QFETCH(bool, enabled);
        // The switch is set before the socket connects, so the new connection is made under the
        // setting being tested.
        LowDelaySockets::SetEnabled(enabled);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(client.waitForConnected(5000));
        // No event loop runs here, so both ends of the connection are waited for in turn, up to
        // five seconds each.
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket* accepted = server.nextPendingConnection();
        QVERIFY(accepted);
        QCOMPARE(client.socketOption(QAbstractSocket::LowDelayOption).toInt() != 0, enabled);
        // Expected to be 0 in both rows: the accepted end must not follow the switch even when it
        // is on.
        QCOMPARE(accepted->socketOption(QAbstractSocket::LowDelayOption).toInt(), 0);
        // The switch is static and outlives this row, so it goes back on for whatever runs next.
        LowDelaySockets::SetEnabled(true);
    }
};

QTEST_GUILESS_MAIN(tst_RestClientSockets)
#include "tst_RestClientSockets.moc"
