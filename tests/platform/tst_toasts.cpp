// Desktop notifications over a private session bus with a stand-in notification server.
#include "platform/ui/FakeToastNotifier.h"
#include "platform/ui/FreedesktopToastNotifier.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// What a desktop's notification daemon offers.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown
    {
        QString AppName;
        QString Summary;
        QString Body;
        QStringList Actions;
    };
    QList<Shown> Notifications;
    QList<uint> Closed;

public slots:
    // Exported as a D-Bus method, so the parameter types and their order form the message
    // signature. If one changes, a client's Notify call no longer matches this slot, which is why
    // the unused arguments stay.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        Q_UNUSED(replacesId);
        Q_UNUSED(appIcon);
        Q_UNUSED(hints);
        Q_UNUSED(expireTimeout);
        Notifications.append(Shown{appName, summary, body, actions});
        // Counted after the append, so the first notification gets id 41 and the second 42. The
        // tests emit signals with these literal numbers.
        return static_cast<uint>(Notifications.size() + 40);
    }
    void CloseNotification(uint id) { Closed.append(id); }

signals:
    // Once the object is registered, emitting either signal sends it over the bus, so it reaches a
    // notifier through the event loop and not as a direct call.
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};

class tst_Toasts : public QObject
{
    Q_OBJECT

private:
    QProcess _bus;
    QString _address;
    // Shared by the test methods and not reset between them. The sizes and ids in
    // showAndClickComeBackAsLaunch hold because Qt Test runs slots in declaration order and that
    // one comes first.
    NotificationServer _server;

    // Qt keeps connections by name: asking again for an open name gives the same connection, not a
    // second one.
    QDBusConnection Connection(const QString& name) { return QDBusConnection::connectToBus(_address, name); }

private slots:
    void initTestCase()
    {
        // --nofork keeps the daemon a child of this process, so that kill() in cleanupTestCase
        // reaches it. --print-address=1 writes the bus address to standard output, where readLine
        // picks it up together with a newline that has to be trimmed.
        _bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
        QVERIFY(_bus.waitForStarted(5000));
        QVERIFY(_bus.waitForReadyRead(5000));
        _address = QString::fromUtf8(_bus.readLine()).trimmed();
        QVERIFY(!_address.isEmpty());
        QDBusConnection server = Connection(QStringLiteral("server"));
        QVERIFY(server.isConnected());
        // The object goes up before the service name, so whoever sees the name finds the object
        // already there.
        QVERIFY(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &_server,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    void cleanupTestCase()
    {
        // Named connections outlive the QDBusConnection copies in the tests, so they are closed by
        // name, while the daemon still runs.
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("lonely"));
        _bus.kill();
        _bus.waitForFinished(5000);
    }

    void showAndClickComeBackAsLaunch()
    {
        FreedesktopToastNotifier notifier(Connection(QStringLiteral("client")));
        QSignalSpy activated(&notifier, &ToastNotifier::Activated);
        const QString launch = QStringLiteral("{\"NotificationType\":\"COMMONRY\",\"Link\":null}");
        QVERIFY(TestSupport::Run(notifier.Show(QStringLiteral("New in the shared collection"),
                                               QStringLiteral("Volcanoes"), launch)));
        QVERIFY(TestSupport::Run(
            notifier.Show(QStringLiteral("Second"), QStringLiteral("body"), QStringLiteral("{}"))));
        QCOMPARE(_server.Notifications.size(), 2);
        QCOMPARE(_server.Notifications.at(0).AppName, QStringLiteral("Pemberlux"));
        QCOMPARE(_server.Notifications.at(0).Summary, QStringLiteral("New in the shared collection"));
        QCOMPARE(_server.Notifications.at(0).Body, QStringLiteral("Volcanoes"));
        QVERIFY(_server.Notifications.at(0).Actions.contains(QStringLiteral("default")));
        QCOMPARE(notifier.OpenCount(), 2);

        emit _server.ActionInvoked(41, QStringLiteral("default"));
        QVERIFY(activated.wait(5000));
        QCOMPARE(activated.at(0).at(0).toString(), launch);

        // Another application's notification, or one the user closed, is not ours to answer.
        emit _server.ActionInvoked(999, QStringLiteral("default"));
        emit _server.NotificationClosed(42, 2);
        // Polls until the close has crossed the bus. Notification 41 still counts as open although
        // it was clicked, so one of the two remains.
        QTRY_COMPARE(notifier.OpenCount(), 1);
        emit _server.ActionInvoked(42, QStringLiteral("default"));
        // A signal that must not come cannot be waited for, so the event loop gets 50 ms to
        // deliver a wrong one. The count of 1 is still the click on 41.
        QTest::qWait(50);
        QCOMPARE(activated.count(), 1);

        // Clearing the history closes what is still open.
        TestSupport::Run(notifier.ClearHistory());
        // 42 is absent because the server had already reported it closed.
        QCOMPARE(_server.Closed, QList<uint>{41});
        QCOMPARE(notifier.OpenCount(), 0);
    }

    void withoutNotificationServiceShowReportsFalse()
    {
        // This is the connection that initTestCase opened. It has to be the same one, since a bus
        // name can be released only by its owner.
        QDBusConnection server = Connection(QStringLiteral("server"));
        server.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        FreedesktopToastNotifier notifier(Connection(QStringLiteral("lonely")));
        QVERIFY(
            !TestSupport::Run(notifier.Show(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("{}"))));
        // Puts the name back, so that the bus is again as initTestCase left it.
        QVERIFY(server.registerService(QStringLiteral("org.freedesktop.Notifications")));

        // Constructing from an unknown name opens nothing and gives an unconnected object, so here
        // the bus itself is missing, not just the service.
        FreedesktopToastNotifier disconnected(QDBusConnection(QStringLiteral("never connected")));
        QVERIFY(!TestSupport::Run(
            disconnected.Show(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("{}"))));
        TestSupport::Run(disconnected.ClearHistory());
    }

    void fakeNotifierPlaysClicks()
    {
        FakeToastNotifier notifier;
        // The current notifier is a pointer to a local object, hence the reset to null at the end.
        ToastNotifier::SetCurrent(&notifier);
        QCOMPARE(ToastNotifier::Current(), &notifier);
        QSignalSpy activated(&notifier, &ToastNotifier::Activated);
        TestSupport::Run(
            notifier.Show(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("{\"a\":1}")));
        notifier.Click(0);
        QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("{\"a\":1}"));
        TestSupport::Run(notifier.ClearHistory());
        QCOMPARE(notifier.HistoryClears, 1);
        ToastNotifier::SetCurrent(nullptr);
    }
};

QTEST_GUILESS_MAIN(tst_Toasts)
#include "tst_toasts.moc"
