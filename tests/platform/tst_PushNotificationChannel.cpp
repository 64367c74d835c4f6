// The push-notification channel against the local service's relay over real WebSockets on
// 127.0.0.1, and against small scripted relays for the ways a relay can misbehave.
#include "fakeservice/FakeService.h"
#include "platform/push/PushNotificationChannel.h"
#include "platform/push/PushNotificationChannelManager.h"
#include "platform/push/PushRelayMessage.h"
#include "platform/system/Cancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Timing.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>
#include <functional>

using namespace std::chrono_literals;

namespace {

using ChannelPtr = std::shared_ptr<PushNotificationChannel>;

// Upper bound for the polling macros, in milliseconds. They return as soon as the condition holds,
// so a large value costs time in a failing run and keeps a loaded machine from causing false
// failures.
constexpr int WAIT_MS = 10000;

// Copy of one notification's type and text, taken while the signal is being handled, so a test can
// check it after the arguments and even the channel are gone.
struct Received
{
    PushNotificationType type;
    QString content;
};

// Everything one channel raised.
class Listener
{
public:
    // Attaches to the channel without owning it: the pointer is used here and not stored, so a
    // listener does not keep a channel alive. That matters to the tests that release the last
    // reference and expect the connection to end.
    explicit Listener(PushNotificationChannel* channel)
    {
        QObject::connect(channel, &PushNotificationChannel::PushNotificationReceived, &_context,
                         [this](const std::shared_ptr<PushNotificationReceivedEventArgs>& args) {
                             // Recorded before the hook runs, so a notification whose handler
                             // closes or releases the channel still counts as received.
                             received.append({args->NotificationType(), args->Content()});
                             if (onReceived)
                                 onReceived(*args);
                         });
        // Pop-up requests go to a list of their own, which lets a test tell a toast that was
        // announced but suppressed from one that was also shown.
        QObject::connect(channel, &PushNotificationChannel::ToastPopupRequested, &_context,
                         [this](const QString& launch) { popups.append(launch); });
    }
    // Texts in order of arrival. Comparing the whole list checks order, duplicates and strays in
    // one step.
    QStringList Contents() const
    {
        QStringList contents;
        for (const Received& item : received)
            contents.append(item.content);
        return contents;
    }

    QList<Received> received;
    QStringList popups;
    // Optional hook that runs inside the signal. It gets the arguments by mutable reference
    // because a handler answers through them, as with SetCancel. When empty, the listener just
    // records.
    std::function<void(PushNotificationReceivedEventArgs&)> onReceived;

private:
    // Receiver of both connections, so they end with the listener. Being the last member it is
    // destroyed first, before the lists and the hook that the lambdas use.
    QObject _context;
};

// A relay of the test's own making, on the test's thread: it records what channels say and
// answers as the test scripts it.
class ScriptedRelay
{
public:
    using OnHello = std::function<void(QWebSocket* socket, const QJsonObject& hello)>;

    // Starts listening at once on a port the system picks. The hook may be empty: the relay then
    // accepts connections, records what is said and gives no answer, which is how the silent cases
    // are made.
    explicit ScriptedRelay(OnHello onHello)
        : _server(QStringLiteral("scripted relay"), QWebSocketServer::NonSecureMode),
          _onHello(std::move(onHello))
    {
        // Started before any connection can arrive, so the disconnect times count from the relay's
        // construction.
        _clock.start();
        QObject::connect(&_server, &QWebSocketServer::newConnection, &_context, [this] {
            // One newConnection signal may stand for several waiting sockets, so the queue is
            // drained until it returns null.
            while (QWebSocket* socket = _server.nextPendingConnection()) {
                // The server hands its sockets over.
                socket->setParent(&_context);
                // Each text message is taken for a hello. Text that is not a JSON object is
                // recorded as an empty object rather than dropped. The entry is appended before
                // the hook runs, so the hook can already find it in the list.
                QObject::connect(
                    socket, &QWebSocket::textMessageReceived, &_context, [this, socket](const QString& text) {
                        const QJsonObject hello = QJsonDocument::fromJson(text.toUtf8()).object();
                        hellos.append(hello);
                        if (_onHello)
                            _onHello(socket, hello);
                    });
                // The time is noted but the socket object is not deleted. A pointer that a test
                // kept from the hook therefore stays valid after the connection ends, for as long
                // as the relay lives.
                QObject::connect(socket, &QWebSocket::disconnected, &_context,
                                 [this] { disconnectTimes.append(_clock.elapsed()); });
            }
        });
        // A constructor cannot fail a test through the QTest macros, which return from the calling
        // function, so a relay without a port stops the whole run.
        if (!_server.listen(QHostAddress::LocalHost, 0))
            qFatal("the scripted relay cannot listen");
    }

    // Has no path and no trailing slash. The port is known from construction on, since the
    // constructor has already started listening.
    QUrl Url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(_server.serverPort())); }

    // A well-formed answer to a create request, with fixed id and key so that a later resume can
    // be compared with them. The expiry lies a day ahead, far beyond the length of a test. Without
    // the key the rest stays valid, so a refusal can be put down to that one member.
    static QJsonObject ChannelAnswer(bool withKey = true)
    {
        QJsonObject answer{
            {QStringLiteral("type"), QStringLiteral("channel")},
            {QStringLiteral("id"), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA")},
            {QStringLiteral("uri"), QStringLiteral("http://127.0.0.1:1/channels/AAAAAAAAAAAAAAAAAAAAAA")},
            {QStringLiteral("expires"),
             QDateTime::currentDateTimeUtc().addDays(1).toString(Qt::ISODateWithMs)}};
        if (withKey)
            answer.insert(QStringLiteral("key"), QString(43, QLatin1Char('k')));
        return answer;
    }
    // Sends a text frame. The frame type matters: the "binary" row further down shows the channel
    // ignoring a proper notification that comes as a binary one.
    static void Send(QWebSocket* socket, const QJsonObject& object)
    {
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }

    // In order of arrival over all connections. For a channel that resumes, entry 0 is the create
    // request and the resumes follow from entry 1.
    QList<QJsonObject> hellos;
    // Milliseconds since construction, one entry per ended connection, so the size tells how many
    // connections have gone.
    QList<qint64> disconnectTimes;

private:
    QWebSocketServer _server;
    OnHello _onHello;
    QElapsedTimer _clock;
    // Parent of the accepted sockets and receiver of the connections. It is declared last and so
    // destroyed first, taking the sockets and callbacks with it before the server, the clock and
    // the lists they use.
    QObject _context;
};

// A loopback port with nothing listening on it.
quint16 ClosedPort()
{
    // Binding to port 0 makes the system choose a free port. The number has to be read before
    // close(), because a server that is not listening reports port 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Launch text of a toast: a JSON record serialised to a string, in which just the name and the id
// vary. The id passes through a double, which is exact up to 2^53, far above the small ids used
// here.
QString NotificationLaunch(const QString& name, quint64 id)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("UserId"), 42},
                                  {QStringLiteral("AlertType"), 1},
                                  {QStringLiteral("Name"), name},
                                  {QStringLiteral("Link"), QJsonValue::Null},
                                  {QStringLiteral("NotificationType"), QStringLiteral("WORKSPACE")},
                                  {QStringLiteral("Id"), static_cast<double>(id)},
                                  {QStringLiteral("DateCreated"), QStringLiteral("2024-03-01T10:00:00Z")}})
            .toJson(QJsonDocument::Compact));
}

// Builds a notification as it goes over the wire, with a sequence number of the test's choosing.
// PushToChannel offers no such choice, so repeated sequence numbers and scripted deliveries need
// this.
QByteArray NotificationMessage(quint64 sequence, const QString& kind, const QString& content)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("notification")},
                                     {QStringLiteral("seq"), static_cast<double>(sequence)},
                                     {QStringLiteral("kind"), kind},
                                     {QStringLiteral("content"), content}})
        .toJson(QJsonDocument::Compact);
}

// Names the exception type a failed opening must raise: ArgumentException, HttpRequestException or
// OperationCanceledException. Each catch block compares its own value with the row's, so the right
// message in the wrong type still fails.
enum class Failure
{
    Argument,
    Http,
    Canceled
};

} // namespace

// Lets QTest keep these types in its data columns. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace and before the first addColumn or QFETCH that uses the
// type.
Q_DECLARE_METATYPE(FakePushKind)
Q_DECLARE_METATYPE(PushNotificationType)
Q_DECLARE_METATYPE(Failure)

class tst_PushNotificationChannel : public QObject
{
    Q_OBJECT

private:
    // Valid from initTestCase on, which creates the fixture. One service is shared by all test
    // functions, so channels of earlier tests can still be known to it, and checks on totals have
    // to allow for that.
    FakeService& Service() { return _fixture->Service(); }
    QUrl RelayUrl() { return QUrl(Service().PushRelayUrl()); }
    // Waits for the opening and returns the channel, or lets its exception through to the caller.
    // The returned pointer keeps the connection up: once the last reference goes, the connection
    // is dropped.
    ChannelPtr Open(const QUrl& relay, CancellationToken token = {})
    {
        return TestSupport::Run(PushNotificationChannelManager::OpenChannelAsync(relay, token));
    }
    ChannelPtr Open() { return Open(RelayUrl()); }

    std::unique_ptr<FakeServiceFixture> _fixture;

private slots:
    void initTestCase() { _fixture = std::make_unique<FakeServiceFixture>(); }

    // Runs before every test function and every data row. A test that shortens the lifetime and
    // then fails halfway therefore does not leave short-lived channels to those after it.
    void init() { Service().PushRelay().SetChannelLifetime(FakePushRelay::DEFAULT_CHANNEL_LIFETIME); }

    void eachChannelGetsAnAddressOfItsOwn()
    {
        // Taken before the first opening, as the lower end of the window in which the expiry times
        // must fall.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        QList<ChannelPtr> channels;
        for (int i = 0; i < 3; ++i)
            channels.append(Open());

        // The address must carry the relay's own port and end in at least 22 URL-safe characters.
        // The dots are escaped and both ends anchored, so nothing may come before or after.
        const QRegularExpression form(
            QStringLiteral("^http://127\\.0\\.0\\.1:%1/channels/([A-Za-z0-9_-]{22,})$")
                .arg(Service().PushRelay().Port()));
        QStringList uris;
        for (const ChannelPtr& channel : channels) {
            QCOMPARE(channel->State(), PushNotificationChannelState::Open);
            QVERIFY2(form.match(channel->Uri()).hasMatch(), qPrintable(channel->Uri()));
            // Checked against the addresses collected so far, before this one is added, so the
            // three are compared pairwise.
            QVERIFY(!uris.contains(channel->Uri()));
            uris.append(channel->Uri());
            QCOMPARE(channel->RelayAddress(), RelayUrl());
            QCOMPARE(channel->ExpirationTime().timeSpec(), Qt::UTC);
            // The lifetime is 30 days from some moment between the start of the test and now. Five
            // seconds of slack on both sides absorb rounding of the transmitted time.
            QVERIFY(channel->ExpirationTime() >= before.addDays(30).addSecs(-5));
            QVERIFY(channel->ExpirationTime() <= QDateTime::currentDateTimeUtc().addDays(30).addSecs(5));
            QVERIFY(!channel->IsExpired());
            QVERIFY(Service().PushRelay().IsConnected(channel->Uri()));
        }
        // The relay lists them, oldest first.
        const QStringList listed = Service().PushChannels();
        // Compares the last three entries and not the whole list, because the shared service may
        // still hold channels of earlier tests.
        QCOMPARE(listed.mid(listed.size() - 3), uris);
    }

    void pushArrivesIntact_data()
    {
        QTest::addColumn<FakePushKind>("kind");
        QTest::addColumn<QString>("content");
        QTest::addColumn<PushNotificationType>("type");
        QTest::newRow("toast with a notification record")
            << FakePushKind::Toast << NotificationLaunch(QStringLiteral("New video in your workspace"), 7)
            << PushNotificationType::Toast;
        // The launch text is JSON and is then carried as a string inside another JSON message, so
        // quotes, backslashes and control characters are escaped twice. The emoji adds a character
        // outside the 16-bit range, which takes two QChars.
        QTest::newRow("toast text beyond ASCII")
            << FakePushKind::Toast
            << NotificationLaunch(QStringLiteral("Ngā mihi — 学校の動画 🎬 \"quoted\"\n\ttabbed \\ \u0001"), 8)
            << PushNotificationType::Toast;
        QTest::newRow("raw payload") << FakePushKind::Raw << QStringLiteral("refresh:libraries;v=2")
                                     << PushNotificationType::Raw;
        // Empty content is a valid payload and must still raise a notification. QString compares
        // null and empty as equal, so either form on arrival passes.
        QTest::newRow("empty raw payload") << FakePushKind::Raw << QString() << PushNotificationType::Raw;
        // U+00E9 takes two bytes in UTF-8, so half as many characters fill the byte limit. A check
        // that counted characters would be off by a factor of two.
        QTest::newRow("largest payload")
            << FakePushKind::Raw << QString(FakePushRelay::MAX_CONTENT_BYTES / 2, QChar(0x00e9))
            << PushNotificationType::Raw;
        QTest::newRow("largest payload of control characters")
            << FakePushKind::Raw << QString(FakePushRelay::MAX_CONTENT_BYTES, QChar(0x0002))
            << PushNotificationType::Raw;
    }
    void pushArrivesIntact()
    {
        QFETCH(FakePushKind, kind);
        QFETCH(QString, content);
        QFETCH(PushNotificationType, type);
        const ChannelPtr channel = Open();
        // Attached before the push. The signal is not repeated for late listeners, so the order
        // matters.
        Listener listener(channel.get());

        QVERIFY(Service().PushToChannel(channel->Uri(), kind, content));
        QTRY_COMPARE_WITH_TIMEOUT(listener.received.size(), 1, WAIT_MS);
        QCOMPARE(listener.received[0].type, type);
        QCOMPARE(listener.received[0].content, content);
        if (type == PushNotificationType::Toast) {
            // The launch text is still the record it was.
            const QJsonObject record =
                QJsonDocument::fromJson(listener.received[0].content.toUtf8()).object();
            QCOMPARE(record, QJsonDocument::fromJson(content.toUtf8()).object());
            // Checked without waiting again: the pop-up must have been requested by the time the
            // wait for the notification returns.
            QCOMPARE(listener.popups, QStringList{content});
        } else {
            QVERIFY(listener.popups.isEmpty());
        }
    }

    void listenerCancelsTheToastPopup()
    {
        const ChannelPtr channel = Open();
        Listener listener(channel.get());
        // The decision is made while the signal is being handled; the channel has to look at it
        // after its listeners have run and before it asks for the pop-up.
        listener.onReceived = [](PushNotificationReceivedEventArgs& args) { args.SetCancel(true); };
        const QString launch = NotificationLaunch(QStringLiteral("Shown in the list only"), 9);

        QVERIFY(Service().PushToChannel(channel->Uri(), FakePushKind::Toast, launch));
        QTRY_COMPARE_WITH_TIMEOUT(listener.received.size(), 1, WAIT_MS);
        QCOMPARE(listener.received[0].content, launch);
        // An absence cannot be polled for. The short wait gives a wrongly raised pop-up the chance
        // to show before the list is checked.
        QTest::qWait(50);
        QVERIFY(listener.popups.isEmpty());
    }

    void channelsGetOnlyTheirOwn()
    {
        const ChannelPtr first = Open();
        const ChannelPtr second = Open();
        Listener toFirst(first.get());
        Listener toSecond(second.get());

        // The pushes alternate between the channels, so a relay that mixed up addresses or order
        // would show in one of the two lists.
        QVERIFY(Service().PushToChannel(first->Uri(), FakePushKind::Raw, QStringLiteral("a1")));
        QVERIFY(Service().PushToChannel(second->Uri(), FakePushKind::Raw, QStringLiteral("b1")));
        QVERIFY(Service().PushToChannel(first->Uri(), FakePushKind::Raw, QStringLiteral("a2")));
        QTRY_COMPARE_WITH_TIMEOUT(toFirst.Contents(),
                                  (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}), WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(toSecond.Contents(), QStringList{QStringLiteral("b1")}, WAIT_MS);

        // To all: each gets it once.
        QVERIFY(Service().PushToAll(FakePushKind::Raw, QStringLiteral("all")) >= 2);
        // Waits for the expected number first, then a little longer for a second copy, and
        // compares the full lists last. Comparing at once would miss a duplicate still on its way.
        QTRY_COMPARE_WITH_TIMEOUT(toFirst.Contents().size(), 3, WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(toSecond.Contents().size(), 2, WAIT_MS);
        QTest::qWait(50);
        QCOMPARE(toFirst.Contents(),
                 (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("all")}));
        QCOMPARE(toSecond.Contents(), (QStringList{QStringLiteral("b1"), QStringLiteral("all")}));
    }

    void relayRefusesWhatItCannotDeliver()
    {
        const ChannelPtr channel = Open();
        // One character off the real address.
        QString guessed = channel->Uri();
        // The last character becomes A, or B if it was A already. The result differs from the real
        // address but keeps its length and alphabet, so it is refused for being unknown and not
        // for its form.
        const qsizetype last = guessed.size() - 1;
        guessed[last] = guessed[last] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QVERIFY(!Service().PushToChannel(guessed, FakePushKind::Raw, QStringLiteral("x")));
        QVERIFY(!Service().PushToChannel(QString(), FakePushKind::Raw, QStringLiteral("x")));
        // One byte over the limit is the caller's mistake and throws, whereas an unknown address
        // returns false. The "largest payload" rows cover the other side of the same limit.
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            Service().PushToChannel(channel->Uri(), FakePushKind::Raw,
                                    QString(FakePushRelay::MAX_CONTENT_BYTES + 1, QLatin1Char('x'))));
    }

    // The first column is either the name of a scripted behaviour or, when it is empty or contains
    // a colon, the address itself. The last column is a part of the expected message.
    void creationFailsClearly_data()
    {
        QTest::addColumn<QString>("relay");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("relay down") << "down" << Failure::Http << "is not reachable";
        QTest::newRow("not a WebSocket server") << "http server" << Failure::Http << "is not reachable";
        QTest::newRow("relay refuses")
            << "refuses" << Failure::Http << "refused to open a channel: Relay full";
        QTest::newRow("channel without a key") << "no key" << Failure::Http << "answered badly";
        QTest::newRow("closes before answering")
            << "closes" << Failure::Http
            << "answered badly: the relay closed the connection before answering";
        // Cut-off JSON does not count as an answer. The channel ignores it and goes on waiting, so
        // the opening ends in the time-out and not in "answered badly".
        QTest::newRow("garbage, then silence") << "garbage" << Failure::Canceled << "did not answer in time";
        QTest::newRow("silent") << "silent" << Failure::Canceled << "did not answer in time";
        QTest::newRow("http address") << "http://127.0.0.1:1" << Failure::Argument << "not a ws:// or wss://";
        // No address at all is reported by naming the parameter, unlike an address with the wrong
        // scheme.
        QTest::newRow("no address") << "" << Failure::Argument << "relayAddress";
    }
    void creationFailsClearly()
    {
        QFETCH(QString, relay);
        QFETCH(Failure, failure);
        QFETCH(QString, message);

        // Relay names that match no branch get no answer, which is what makes "silent" work. The
        // relay is also started for the rows that do not use it; it then simply sees no
        // connection.
        ScriptedRelay scripted([relay](QWebSocket* socket, const QJsonObject&) {
            if (relay == QLatin1String("refuses"))
                ScriptedRelay::Send(socket, {{QStringLiteral("type"), QStringLiteral("error")},
                                             {QStringLiteral("code"), QStringLiteral("unavailable")},
                                             {QStringLiteral("message"), QStringLiteral("Relay full")}});
            else if (relay == QLatin1String("no key"))
                ScriptedRelay::Send(socket, ScriptedRelay::ChannelAnswer(false));
            else if (relay == QLatin1String("closes"))
                socket->close();
            else if (relay == QLatin1String("garbage"))
                socket->sendTextMessage(QStringLiteral("{\"type\":\"channel\",\"id\":"));
        });
        // The named cases come before the colon test, and what is left goes to the scripted relay.
        // For "http server" the main API's port is used: it accepts the connection but does not
        // complete a WebSocket handshake.
        QUrl address;
        if (relay == QLatin1String("down"))
            address = QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(ClosedPort()));
        else if (relay == QLatin1String("http server"))
            address = QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(Service().Port(FakeFamily::MainApi)));
        else if (relay.contains(QLatin1Char(':')) || relay.isEmpty())
            address = QUrl(relay);
        else
            address = scripted.Url();

        try {
            Open(address);
            // QFAIL records the failure and returns, so an opening that wrongly succeeds does not
            // pass silently by skipping the catch blocks.
            QFAIL("the channel should not open");
        } catch (const ArgumentException& error) {
            QCOMPARE(failure, Failure::Argument);
            QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
        } catch (const HttpRequestException& error) {
            QCOMPARE(failure, Failure::Http);
            QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
            // The message has to name the address that was tried, so that a log entry tells which
            // relay was meant. There is no status code, as none of these failures is reported as
            // an HTTP status.
            QVERIFY2(error.Message().contains(address.toString()), qPrintable(error.Message()));
            QVERIFY(!error.StatusCode());
        } catch (const OperationCanceledException& error) {
            QCOMPARE(failure, Failure::Canceled);
            QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
        }
    }

    void callerCancelsCreation()
    {
        // An empty hook: the connection is accepted and the create request stays unanswered, so
        // the opening is still pending when the token fires.
        ScriptedRelay silent({});
        CancellationTokenSource source;
        source.CancelAfter(20ms);
        try {
            Open(silent.Url(), source.Token());
            QFAIL("the opening should be cancelled");
        } catch (const OperationCanceledException& error) {
            // The caller's cancellation, not the relay's time-out.
            QCOMPARE(error.Message(), OperationCanceledException().Message());
        }
        // The half-open connection is not left behind.
        QTRY_COMPARE_WITH_TIMEOUT(silent.disconnectTimes.size(), 1, WAIT_MS);

        // A token cancelled beforehand has to win even against the working relay, where the
        // opening would otherwise succeed.
        CancellationTokenSource already;
        already.Cancel();
        QVERIFY_THROWS_EXCEPTION(
            OperationCanceledException,
            TestSupport::Run(PushNotificationChannelManager::OpenChannelAsync(RelayUrl(), already.Token())));
    }

    void applicationChannelIsShared()
    {
        // The address the deployment file names.
        QFile file(_fixture->DeploymentConfigPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString relay = QJsonDocument::fromJson(file.readAll())
                                  .object()
                                  .value(QLatin1String("Endpoints"))
                                  .toObject()
                                  .value(QLatin1String("PushRelayUrl"))
                                  .toString();
        QCOMPARE(relay, Service().PushRelayUrl());
        QVERIFY(relay.startsWith(QLatin1String("ws://127.0.0.1:")));

        const ChannelPtr first = TestSupport::Run(
            PushNotificationChannelManager::CreatePushNotificationChannelForApplicationAsync(QUrl(relay)));
        // The same address with a trailing slash must give the same channel, so the two spellings
        // have to count as one relay. A plain text comparison would open a second channel here.
        const ChannelPtr again =
            TestSupport::Run(PushNotificationChannelManager::CreatePushNotificationChannelForApplicationAsync(
                QUrl(relay + "/")));
        QCOMPARE(again.get(), first.get());
        // A channel of its own is another one.
        const ChannelPtr own = Open(QUrl(relay));
        QVERIFY(own->Uri() != first->Uri());

        // The test still holds the closed channel, so the manager has to look at its state and not
        // just at whether the object exists before handing it out again.
        first->Close();
        const ChannelPtr next = TestSupport::Run(
            PushNotificationChannelManager::CreatePushNotificationChannelForApplicationAsync(QUrl(relay)));
        QVERIFY(next.get() != first.get());
        QVERIFY(next->Uri() != first->Uri());
        QCOMPARE(next->State(), PushNotificationChannelState::Open);
        // Closed so that later tests do not get this channel back. expiredChannelIsReplaced asks
        // for the application channel of the same relay and needs a newly opened one with a short
        // lifetime.
        next->Close();
    }

    void closeEndsTheAddress()
    {
        const ChannelPtr channel = Open();
        const ChannelPtr other = Open();
        Listener listener(channel.get());
        QSignalSpy states(channel.get(), &PushNotificationChannel::StateChanged);
        const QString uri = channel->Uri();

        // Takes effect at once on this side: state, signal and reason are checked without running
        // the event loop. A second call changes nothing and raises no further signal.
        channel->Close();
        QCOMPARE(channel->State(), PushNotificationChannelState::Closed);
        QCOMPARE(states.size(), 1);
        QVERIFY(!channel->CloseReason().isEmpty());
        channel->Close();
        QCOMPARE(states.size(), 1);

        // The relay learns of the closing over the connection, so its list is polled.
        QTRY_VERIFY_WITH_TIMEOUT(!Service().PushChannels().contains(uri), WAIT_MS);
        QVERIFY(!Service().PushToChannel(uri, FakePushKind::Raw, QStringLiteral("gone")));
        // The other channel is untouched.
        QVERIFY(Service().PushChannels().contains(other->Uri()));
        QVERIFY(Service().PushToChannel(other->Uri(), FakePushKind::Raw, QStringLiteral("still here")));
        // The push to the other channel is already out. After the wait, the closed channel's
        // listener must have received neither that one nor the refused "gone".
        QTest::qWait(50);
        QVERIFY(listener.received.isEmpty());
    }

    void releasingTheChannelKeepsItsAddress()
    {
        ChannelPtr channel = Open();
        const QString uri = channel->Uri();
        // Dropping the last reference ends the connection without ending the channel on the relay.
        // That is the difference from Close(), after which the address is no longer listed.
        channel.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!Service().PushRelay().IsConnected(uri), WAIT_MS);
        // As after a dropped connection: the relay keeps it and takes pushes for it.
        QVERIFY(Service().PushChannels().contains(uri));
        QVERIFY(Service().PushToChannel(uri, FakePushKind::Raw, QStringLiteral("kept")));
    }

    void listenerMayEndTheChannel_data()
    {
        QTest::addColumn<bool>("release");
        QTest::newRow("closes it") << false;
        QTest::newRow("drops the last reference") << true;
    }
    void listenerMayEndTheChannel()
    {
        QFETCH(bool, release);
        ChannelPtr channel = Open();
        Listener listener(channel.get());
        // Captures the test's pointer by reference, so reset() gives up the last reference from
        // inside the channel's own signal. The channel must not touch itself afterwards as if it
        // were still there.
        listener.onReceived = [&channel, release](PushNotificationReceivedEventArgs&) {
            if (release)
                channel.reset();
            else
                channel->Close();
        };
        // Read in advance, because the channel pointer is null once the releasing handler has run.
        const QString uri = channel->Uri();

        QVERIFY(
            Service().PushToChannel(uri, FakePushKind::Toast, NotificationLaunch(QStringLiteral("a"), 1)));
        // Pushed without waiting for the first toast, so it may be on its way when the handler
        // ends the channel. It must not reach the listener in either row.
        QVERIFY(
            Service().PushToChannel(uri, FakePushKind::Toast, NotificationLaunch(QStringLiteral("b"), 2)));
        QTRY_COMPARE_WITH_TIMEOUT(listener.received.size(), 1, WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(!Service().PushRelay().IsConnected(uri), WAIT_MS);
        QTest::qWait(50);
        // Nothing more came, not even the pop-up of the one being handled.
        QCOMPARE(listener.received.size(), 1);
        QVERIFY(listener.popups.isEmpty());
        // Closing removes the address from the relay (false) and releasing keeps it (true), so the
        // expected value is the row's flag itself.
        QCOMPARE(Service().PushChannels().contains(uri), release);
    }

    void reconnectsAfterTheRelayDropsIt()
    {
        const ChannelPtr channel = Open();
        Listener listener(channel.get());
        QList<PushNotificationChannelState> states;
        connect(channel.get(), &PushNotificationChannel::StateChanged, this,
                [&states](PushNotificationChannelState state) { states.append(state); });
        const QString uri = channel->Uri();
        // Kept to show that a resume continues the same channel: neither address nor expiry may
        // change.
        const QDateTime expires = channel->ExpirationTime();

        QVERIFY(Service().PushToChannel(uri, FakePushKind::Raw, QStringLiteral("before")));
        // "before" has to arrive ahead of the drop. Only then does the channel have a last
        // sequence number that tells the relay on the resume where to go on.
        QTRY_COMPARE_WITH_TIMEOUT(listener.Contents(), QStringList{QStringLiteral("before")}, WAIT_MS);

        // At least one, because this drops the connections of the whole shared relay and not just
        // this channel's.
        QCOMPARE(Service().PushRelay().DropConnections() >= 1, true);
        QTRY_COMPARE_WITH_TIMEOUT(channel->State(), PushNotificationChannelState::Reconnecting, WAIT_MS);
        // Pushed while it is away: kept by the relay and handed over on the resume.
        QVERIFY(Service().PushToChannel(uri, FakePushKind::Raw, QStringLiteral("while away")));
        QTRY_COMPARE_WITH_TIMEOUT(channel->State(), PushNotificationChannelState::Open, WAIT_MS);
        QCOMPARE(channel->Uri(), uri);
        QCOMPARE(channel->ExpirationTime(), expires);
        QVERIFY(Service().PushRelay().IsConnected(uri));

        QVERIFY(Service().PushToChannel(uri, FakePushKind::Raw, QStringLiteral("after")));
        QTRY_COMPARE_WITH_TIMEOUT(listener.Contents().size(), 3, WAIT_MS);
        QTest::qWait(50);
        // Each once, in order: the resume does not send "before" again.
        QCOMPARE(listener.Contents(), (QStringList{QStringLiteral("before"), QStringLiteral("while away"),
                                                   QStringLiteral("after")}));
        // Covers the first two changes: losing the connection leads to Reconnecting and the resume
        // back to Open, with no Closed in between.
        QCOMPARE(states.mid(0, 2),
                 (QList{PushNotificationChannelState::Reconnecting, PushNotificationChannelState::Open}));
    }

    void reconnectsAfterTheRelayHangs()
    {
        const ChannelPtr channel = Open();
        Listener listener(channel.get());
        const QString uri = channel->Uri();

        // No pong comes: the connection is taken as lost although the socket stays open.
        Service().PushRelay().Stall(Timing::Scaled(30s) * 4);
        QTRY_COMPARE_WITH_TIMEOUT(channel->State(), PushNotificationChannelState::Reconnecting, WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(channel->State(), PushNotificationChannelState::Open, WAIT_MS);
        QCOMPARE(channel->Uri(), uri);
        // Being Open again is not enough; a push that arrives shows that the new connection really
        // carries messages.
        QVERIFY(Service().PushToChannel(uri, FakePushKind::Raw, QStringLiteral("after the hang")));
        QTRY_COMPARE_WITH_TIMEOUT(listener.Contents(), QStringList{QStringLiteral("after the hang")},
                                  WAIT_MS);
    }

    void resumeCarriesTheChannelAndBacksOff()
    {
        QElapsedTimer clock;
        clock.start();
        // The socket of the create request, through which the test later sends a notification and
        // cuts the connection. This and the two lists are declared before the relay, so they
        // outlive the callback that writes to them.
        QWebSocket* openSocket = nullptr;
        QList<qint64> resumeTimes;
        QList<qint64> cutTimes;
        // Gives a channel, then cuts every resume at once.
        ScriptedRelay relay([&](QWebSocket* socket, const QJsonObject& hello) {
            if (hello.value(QLatin1String("type")) == QLatin1String("create")) {
                ScriptedRelay::Send(socket, ScriptedRelay::ChannelAnswer());
                openSocket = socket;
                return;
            }
            // A refused resume ends one wait and starts the next, so its time goes into both
            // lists. Entry i of cutTimes is thus the start of the wait that ends at entry i of
            // resumeTimes.
            resumeTimes.append(clock.elapsed());
            cutTimes.append(clock.elapsed());
            socket->abort();
        });
        const ChannelPtr channel = Open(relay.Url());
        QCOMPARE(relay.hellos.size(), 1);
        QCOMPARE(relay.hellos[0].value(QLatin1String("type")).toString(), QStringLiteral("create"));
        QCOMPARE(relay.hellos[0].value(QLatin1String("version")).toInt(), PushRelayMessage::PROTOCOL_VERSION);
        Listener listener(channel.get());
        QVERIFY(openSocket);
        // Sequence 1 is what the channel must later name as "last" in its resumes. Waiting for its
        // arrival makes sure it was handled before the connection is cut.
        openSocket->sendTextMessage(
            QString::fromUtf8(NotificationMessage(1, QStringLiteral("raw"), QStringLiteral("one"))));
        QTRY_COMPARE_WITH_TIMEOUT(listener.Contents(), QStringList{QStringLiteral("one")}, WAIT_MS);

        // First entry of the list and start of the first wait. It is taken before the abort, so
        // the measured gap cannot come out shorter than the real delay.
        cutTimes.append(clock.elapsed());
        openSocket->abort();
        const int attempts = 5;
        // The five delays add up to 1 + 2 + 4 + 8 + 16 = 31 scaled seconds, so this wait gets
        // three times the usual bound.
        QTRY_VERIFY_WITH_TIMEOUT(resumeTimes.size() >= attempts, WAIT_MS * 3);
        QCOMPARE(channel->State(), PushNotificationChannelState::Reconnecting);
        // Starts at 1 because entry 0 is the create request. All resumes must carry the same id,
        // key and last sequence: a failed attempt may not lose or change them.
        for (int i = 1; i <= attempts; ++i) {
            const QJsonObject& hello = relay.hellos[i];
            QCOMPARE(hello.value(QLatin1String("type")).toString(), QStringLiteral("resume"));
            QCOMPARE(hello.value(QLatin1String("version")).toInt(), PushRelayMessage::PROTOCOL_VERSION);
            QCOMPARE(hello.value(QLatin1String("id")).toString(), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA"));
            QCOMPARE(hello.value(QLatin1String("key")).toString(), QString(43, QLatin1Char('k')));
            QCOMPARE(hello.value(QLatin1String("last")).toInt(), 1);
        }
        // Each wait is at least its growing delay (1 s, 2 s, 4 s, ... scaled, less the jitter
        // and the timer's slack); load only makes waits longer.
        const double unit = Timing::Scaled(1000s).count() / 1000.0;
        for (int i = 0; i < attempts; ++i) {
            const qint64 gap = resumeTimes[i] - cutTimes[i];
            // 1 << i doubles the expected delay, 0.7 allows for the jitter and the final 1 ms for
            // the timer. If the unit were 10 ms, the first wait would need at least 6 ms and the
            // fourth 0.7 * 10 * 8 - 1 = 55 ms.
            const double least = 0.7 * unit * double(1 << i) - 1;
            QVERIFY2(gap >= least, qPrintable(QStringLiteral("wait %1: %2 ms, expected at least %3 ms")
                                                  .arg(i + 1)
                                                  .arg(gap)
                                                  .arg(least)));
        }
        // Stops the attempts, which would otherwise go on for as long as the channel is held.
        channel->Close();
    }

    // These two codes end a channel. An error with another code, such as "slow-down" in the rows
    // of ignored messages, leaves it open.
    void relayEndsTheChannel_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown channel") << QStringLiteral("unknown-channel");
        QTest::newRow("expired") << QStringLiteral("expired");
    }
    void relayEndsTheChannel()
    {
        QFETCH(QString, code);
        const ChannelPtr channel = Open();
        const QJsonObject error{{QStringLiteral("type"), QStringLiteral("error")},
                                {QStringLiteral("code"), code},
                                {QStringLiteral("message"), QStringLiteral("Gone")}};
        // Sent past the relay's own bookkeeping: the message alone has to make the channel close.
        QVERIFY(Service().PushRelay().SendRaw(channel->Uri(), QJsonDocument(error).toJson()));
        QTRY_COMPARE_WITH_TIMEOUT(channel->State(), PushNotificationChannelState::Closed, WAIT_MS);
        QVERIFY2(channel->CloseReason().contains(QLatin1String("Gone")), qPrintable(channel->CloseReason()));
        // Ended for good: no reconnection.
        QTest::qWait(Timing::Scaled(10s).count());
        QVERIFY(!Service().PushRelay().IsConnected(channel->Uri()));
    }

    void expiredChannelIsReplaced()
    {
        // Has to be set before the opening, since the channel's expiry is fixed when the relay
        // creates it.
        Service().PushRelay().SetChannelLifetime(1s);
        const ChannelPtr channel = TestSupport::Run(
            PushNotificationChannelManager::CreatePushNotificationChannelForApplicationAsync(RelayUrl()));
        // Also shows that this is a newly opened channel: one left from an earlier test would
        // expire 30 days ahead.
        QVERIFY(channel->ExpirationTime() <= QDateTime::currentDateTimeUtc().addSecs(2));
        QTRY_VERIFY_WITH_TIMEOUT(channel->IsExpired(), 3000);

        // The relay takes no push for it and ends the channel.
        QVERIFY(!Service().PushToChannel(channel->Uri(), FakePushKind::Raw, QStringLiteral("late")));
        QVERIFY(!Service().PushChannels().contains(channel->Uri()));
        QTRY_COMPARE_WITH_TIMEOUT(channel->State(), PushNotificationChannelState::Closed, WAIT_MS);

        // Set back before the next opening, or the replacement would itself expire within a
        // second.
        Service().PushRelay().SetChannelLifetime(FakePushRelay::DEFAULT_CHANNEL_LIFETIME);
        const ChannelPtr next = TestSupport::Run(
            PushNotificationChannelManager::CreatePushNotificationChannelForApplicationAsync(RelayUrl()));
        // The old channel is still referenced here, so the manager has to notice that it is no
        // longer usable and open another one with a new address.
        QVERIFY(next.get() != channel.get());
        QVERIFY(next->Uri() != channel->Uri());
        next->Close();
    }

    void badRelayMessagesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("binary");
        // Shortens the rows: all but the last are sent as text frames.
        const auto row = [](const char* name, const QByteArray& message, bool binary = false) {
            QTest::newRow(name) << message << binary;
        };
        row("not JSON", "hello relay");
        row("cut JSON", R"({"type":"notification","seq":)");
        row("array", "[1,2,3]");
        row("string", R"("notification")");
        // From here on most rows are a valid notification with one thing wrong, so that accepting
        // it would put "x" into the listener's list.
        row("no type", R"({"seq":1,"kind":"raw","content":"x"})");
        row("unknown type", R"({"type":"tile","seq":1,"content":"x"})");
        row("type not a string", R"({"type":7})");
        row("no sequence", R"({"type":"notification","kind":"raw","content":"x"})");
        // Sequence numbers start at 1, so zero and negative values are invalid, not merely old.
        row("sequence zero", R"({"type":"notification","seq":0,"kind":"raw","content":"x"})");
        row("negative sequence", R"({"type":"notification","seq":-3,"kind":"raw","content":"x"})");
        row("fractional sequence", R"({"type":"notification","seq":1.5,"kind":"raw","content":"x"})");
        // A valid JSON number, but far above the range in which a double holds every whole number,
        // so it cannot serve as a sequence.
        row("sequence beyond exact", R"({"type":"notification","seq":1e300,"kind":"raw","content":"x"})");
        row("sequence as text", R"({"type":"notification","seq":"1","kind":"raw","content":"x"})");
        row("unknown kind", R"({"type":"notification","seq":1,"kind":"badge","content":"x"})");
        row("content a number", R"({"type":"notification","seq":1,"kind":"raw","content":5})");
        row("content null", R"({"type":"notification","seq":1,"kind":"toast","content":null})");
        row("content an object",
            R"({"type":"notification","seq":1,"kind":"toast","content":{"launch":"x"}})");
        // A second channel answer must not move an open channel to another address. The test
        // compares the address after the message for this reason.
        row("channel again",
            R"({"type":"channel","id":"BBBBBBBBBBBBBBBBBBBBBB","uri":"http://evil.example/x",)"
            R"("expires":"2099-01-01T00:00:00Z","key":"kkkkkkkkkkkkkkkkkkkkkkkkk"})");
        row("error of another kind", R"({"type":"error","code":"slow-down","message":"later"})");
        row("error without code", R"({"type":"error","message":"?"})");
        // Balanced brackets, but nested deeper than Qt's JSON parser accepts, so it fails as a
        // parse error.
        row("deeply nested", QByteArray(5000, '[') + QByteArray(5000, ']'));
        // The content alone is as long as the message limit, so the JSON around it takes the whole
        // message over. The connection has to survive this; the next test covers a size that ends
        // it.
        row("oversized", NotificationMessage(1, QStringLiteral("raw"),
                                             QString(PushRelayMessage::MAX_MESSAGE_BYTES, QLatin1Char('x'))));
        row("binary", NotificationMessage(1, QStringLiteral("raw"), QStringLiteral("x")), true);
    }
    void badRelayMessagesAreIgnored()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, binary);
        const ChannelPtr channel = Open();
        Listener listener(channel.get());
        QSignalSpy states(channel.get(), &PushNotificationChannel::StateChanged);
        const QString uri = channel->Uri();

        // Both messages travel over the same connection in this order, so once "valid" has arrived
        // the bad one has been dealt with. As the channel's first push, "valid" has sequence 1,
        // the number many bad rows carry: a rejected message must not use it up, or "valid" would
        // be dropped as a duplicate.
        QVERIFY(Service().PushRelay().SendRaw(uri, message, binary));
        QVERIFY(Service().PushToChannel(uri, FakePushKind::Raw, QStringLiteral("valid")));
        QTRY_COMPARE_WITH_TIMEOUT(listener.Contents().size(), 1, WAIT_MS);
        QTest::qWait(20);
        QCOMPARE(listener.Contents(), QStringList{QStringLiteral("valid")});
        QCOMPARE(channel->Uri(), uri);
        QCOMPARE(channel->State(), PushNotificationChannelState::Open);
        QVERIFY(Service().PushRelay().IsConnected(uri));
    }

    void messageBeyondTheSocketLimitCostsOnlyTheConnection()
    {
        const ChannelPtr channel = Open();
        Listener listener(channel.get());
        const QString uri = channel->Uri();

        QSignalSpy states(channel.get(), &PushNotificationChannel::StateChanged);

        // Two MiB go beyond what the socket accepts, so the connection fails below the level at
        // which the channel looks at messages.
        QVERIFY(Service().PushRelay().SendRaw(uri, QByteArray(2 * 1024 * 1024, 'x')));
        // Counts state changes instead of polling the state: the channel is Open both before and
        // after, so polling for Open could succeed before anything had happened.
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), 2, WAIT_MS);
        QCOMPARE(states[0][0].value<PushNotificationChannelState>(),
                 PushNotificationChannelState::Reconnecting);
        QCOMPARE(states[1][0].value<PushNotificationChannelState>(), PushNotificationChannelState::Open);
        QVERIFY(Service().PushToChannel(uri, FakePushKind::Raw, QStringLiteral("after")));
        QTRY_COMPARE_WITH_TIMEOUT(listener.Contents(), QStringList{QStringLiteral("after")}, WAIT_MS);
    }

    void duplicatesAreDeliveredOnce()
    {
        const ChannelPtr channel = Open();
        Listener listener(channel.get());
        const QString uri = channel->Uri();
        // The first push on a new channel has sequence 1, the number that the repeated message
        // below uses.
        QVERIFY(Service().PushToChannel(uri, FakePushKind::Raw, QStringLiteral("first")));
        QTRY_COMPARE_WITH_TIMEOUT(listener.Contents().size(), 1, WAIT_MS);

        // The relay sends seq 1 again, as after a resume that crossed a delivery.
        QVERIFY(Service().PushRelay().SendRaw(
            uri, NotificationMessage(1, QStringLiteral("raw"), QStringLiteral("first again"))));
        // Has a higher sequence number and must still come through. Its arrival also shows that
        // the repeat sent before it has been handled.
        QVERIFY(Service().PushToChannel(uri, FakePushKind::Raw, QStringLiteral("second")));
        QTRY_COMPARE_WITH_TIMEOUT(listener.Contents().size(), 2, WAIT_MS);
        QTest::qWait(20);
        // The repeat has a different text, so the list would show it if the channel went by
        // content and not by sequence number.
        QCOMPARE(listener.Contents(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }

    void secureRelay()
    {
        // A second service of its own with TLS. The shared one and the tests that use it stay as
        // they are.
        FakeServiceOptions options;
        options.tls = true;
        FakeServiceFixture secure(options);
        const QUrl relay(secure.Service().PushRelayUrl());
        QCOMPARE(relay.scheme(), QStringLiteral("wss"));

        // Without the run's authority the relay is not trusted.
        try {
            // Same address and same service as the successful opening below; the difference is the
            // trust configuration, so the failure comes from the certificate check. It is reported
            // as an unreachable relay.
            Open(relay);
            QFAIL("an untrusted relay must not be used");
        } catch (const HttpRequestException& error) {
            QVERIFY2(error.Message().contains(QLatin1String("is not reachable")),
                     qPrintable(error.Message()));
        }

        // The default configuration applies to the whole process. The guard puts the old one back
        // even when a failed check returns early, so later connections do not go on trusting this
        // authority.
        const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(secure.TrustingSslConfiguration());
        const auto restore = qScopeGuard([&saved] { QSslConfiguration::setDefaultConfiguration(saved); });
        const ChannelPtr channel = Open(relay);
        // With TLS on, the address for pushes is https as well, not just the relay connection.
        QVERIFY(channel->Uri().startsWith(QLatin1String("https://127.0.0.1:")));
        Listener listener(channel.get());
        const QString launch = NotificationLaunch(QStringLiteral("Über TLS"), 11);
        QVERIFY(secure.Service().PushToChannel(channel->Uri(), FakePushKind::Toast, launch));
        QTRY_COMPARE_WITH_TIMEOUT(listener.Contents(), QStringList{launch}, WAIT_MS);
    }
};

QTEST_GUILESS_MAIN(tst_PushNotificationChannel)
#include "tst_PushNotificationChannel.moc"
