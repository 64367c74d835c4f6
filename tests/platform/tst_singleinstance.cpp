// One instance per user: the hand-over of a later start's launch argument.
#include "platform/launch/LaunchArguments.h"
#include "platform/launch/SingleInstance.h"
#include "platform/system/Errors.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A later start, in a thread of its own so that the first instance's loop keeps running.
std::future<SingleInstance::Role> StartLater(const QString& socketPath, const QString& argument)
{
    // Both strings are captured by value, because the thread runs on after this function has
    // returned. The instance is created, used and destroyed within that thread.
    return std::async(std::launch::async, [socketPath, argument] {
        SingleInstance instance(socketPath);
        return instance.Start(argument);
    });
}

// Waits for a later start while running this thread's events. The first instance lives on this
// thread and needs its loop to answer; a plain get() would block it until the later start gave up.
SingleInstance::Role Wait(std::future<SingleInstance::Role>& role)
{
    while (role.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Also rethrows here an exception that left the later start's thread.
    return role.get();
}

// Builds the start of a message: a four-byte mark, then the length of the text in bytes, highest
// byte first. For 100 the last four bytes are 00 00 00 64.
QByteArray Header(quint32 length)
{
    QByteArray header("PLX1");
    // Grows the array from four to eight bytes. The new ones have no set value until the length is
    // written over them.
    header.resize(8);
    qToBigEndian<quint32>(length, header.data() + 4);
    return header;
}
} // namespace

// Each test makes its first instance on the test thread, under a socket name of its own in one
// shared temporary folder. Later starts come from another thread, a raw socket or a second
// process. Launched is raised from the test thread's event loop, so the tests wait for it with
// QTRY_COMPARE, which keeps that loop turning.
class tst_SingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _folder;
    QString Path(const char* name) const { return _folder.filePath(QString::fromLatin1(name)); }

private slots:
    void launchArgumentsFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        // The program's own name is not part of the launch argument.
        QTest::newRow("program only") << QStringList{QStringLiteral("pemberlux")} << QString();
        QTest::newRow("one argument")
            << QStringList{QStringLiteral("pemberlux"), QStringLiteral("{\"Link\":null}")}
            << QStringLiteral("{\"Link\":null}");
        // An argument that the shell split at its spaces is put together again: two parts become
        // {"a": 1}, with one space between them.
        QTest::newRow("several, joined by spaces")
            << QStringList{QStringLiteral("pemberlux"), QStringLiteral("{\"a\":"), QStringLiteral("1}")}
            << QStringLiteral("{\"a\": 1}");
        QTest::newRow("spaces inside one argument")
            << QStringList{QStringLiteral("pemberlux"), QStringLiteral("two words")}
            << QStringLiteral("two words");
    }
    void launchArgumentsFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        QCOMPARE(LaunchArguments::FromCommandLine(arguments), text);
        const LaunchActivatedEventArgs args = LaunchArguments::ForCommandLine(arguments);
        QCOMPARE(args.Arguments, text);
        QCOMPARE(args.Kind, ActivationKind::Launch);
    }

    void defaultSocketIsInTheUsersRuntimeFolder()
    {
        const QString path = SingleInstance::DefaultSocketPath();
        // The slash is part of the prefix, so a neighbouring folder whose name merely begins the
        // same does not pass.
        QVERIFY(path.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/')));
        QVERIFY(path.contains(QString::number(getuid())));
    }

    void laterStartHandsItsArgumentOver()
    {
        SingleInstance first(Path("handover"));
        QSignalSpy launched(&first, &SingleInstance::Launched);
        QCOMPARE(first.Start(QString()), SingleInstance::Role::Primary);
        QVERIFY(first.IsListening());
        // An instance can be started only once. The refused call does no harm to the running one,
        // which takes the hand-overs below.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, first.Start(QString()));

        // The two characters outside ASCII take two and three bytes in UTF-8, so the text has
        // three more bytes than characters. A length counted in characters would cut off its end.
        const QString notification =
            QStringLiteral("{\"NotificationType\":\"WORKSPACE\",\"Title\":\"Réunion ✓\"}");
        auto second = StartLater(first.SocketPath(), notification);
        QCOMPARE(Wait(second), SingleInstance::Role::HandedOver);
        QTRY_COMPARE(launched.count(), 1);
        QCOMPARE(launched.at(0).at(0).toString(), notification);
        QCOMPARE(launched.at(0).at(1).value<ActivationKind>(), ActivationKind::Launch);

        // A plain start while running hands over an empty argument.
        auto third = StartLater(first.SocketPath(), QString());
        QCOMPARE(Wait(third), SingleInstance::Role::HandedOver);
        QTRY_COMPARE(launched.count(), 2);
        // An empty argument is still a launch: the signal comes, with an empty text.
        QCOMPARE(launched.at(1).at(0).toString(), QString());
    }

    void socketOfACrashedInstanceIsTakenOver()
    {
        const QString path = Path("stale");
        // What a killed process leaves: a socket file nobody listens on.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
        // bind creates the file, and closing the descriptor does not remove it.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(path));

        SingleInstance first(path);
        QSignalSpy launched(&first, &SingleInstance::Launched);
        // The file alone does not count as a running instance: the start takes the path over and
        // listens there.
        QCOMPARE(first.Start(QString()), SingleInstance::Role::Primary);
        QVERIFY(first.IsListening());
        auto second = StartLater(path, QStringLiteral("after the crash"));
        QCOMPARE(Wait(second), SingleInstance::Role::HandedOver);
        QTRY_COMPARE(launched.count(), 1);
        QCOMPARE(launched.at(0).at(0).toString(), QStringLiteral("after the crash"));
    }

    void badClientsAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not the protocol") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        // The length is one past the limit but only 16 bytes follow, so the row needs no message
        // of that size.
        QTest::newRow("too long") << Header(SingleInstance::MAX_MESSAGE_BYTES + 1) + QByteArray(16, 'x');
        // Announces 100 bytes and sends 9, then leaves the connection open.
        QTest::newRow("cut short, then silent") << Header(100) + QByteArray("only part");
        QTest::newRow("silent") << QByteArray();
        // Mark and length are right and all three bytes arrive, so only the decoding can refuse
        // it: 0xff does not occur in UTF-8.
        QTest::newRow("not UTF-8") << Header(3) + QByteArray("\xff\xfe\xfd", 3);
    }
    void badClientsAreDropped()
    {
        QFETCH(QByteArray, bytes);
        // Each row uses the same path again, so the instance of the row before must have given it
        // up.
        SingleInstance first(Path("bad"));
        QSignalSpy launched(&first, &SingleInstance::Launched);
        QCOMPARE(first.Start(QString()), SingleInstance::Role::Primary);

        QLocalSocket bad;
        QSignalSpy disconnected(&bad, &QLocalSocket::disconnected);
        bad.connectToServer(first.SocketPath());
        // The system completes the connection for a listening socket by itself, so this works
        // although the first instance shares the blocked thread.
        QVERIFY(bad.waitForConnected(1000));
        if (!bytes.isEmpty())
            bad.write(bytes);
        // Dropped at once, or after the client time-out at the latest.
        QVERIFY(disconnected.wait(5000));
        // A dropped client gets no answer, not even an error.
        QVERIFY(bad.readAll().isEmpty());
        QCOMPARE(launched.count(), 0);

        // The first instance still serves a well-behaved start.
        auto second = StartLater(first.SocketPath(), QStringLiteral("good"));
        QCOMPARE(Wait(second), SingleInstance::Role::HandedOver);
        QTRY_COMPARE(launched.count(), 1);
        QCOMPARE(launched.at(0).at(0).toString(), QStringLiteral("good"));
    }

    void slowClientDoesNotBlockOthers()
    {
        SingleInstance first(Path("slow"));
        QSignalSpy launched(&first, &SingleInstance::Launched);
        first.Start(QString());
        QLocalSocket slow;
        slow.connectToServer(first.SocketPath());
        QVERIFY(slow.waitForConnected(1000));
        // Two of four announced bytes. The message stays unfinished, with its connection open,
        // while the second start comes in.
        slow.write(Header(4) + "ab");
        slow.flush();
        auto second = StartLater(first.SocketPath(), QStringLiteral("meanwhile"));
        // An instance that read one client to the end before turning to the next would keep this
        // start waiting.
        QCOMPARE(Wait(second), SingleInstance::Role::HandedOver);
        QTRY_COMPARE(launched.count(), 1);
        QCOMPARE(launched.at(0).at(0).toString(), QStringLiteral("meanwhile"));
    }

    void instanceThatDoesNotAnswerIsReported()
    {
        // Something listens but never answers.
        QLocalServer mute;
        QVERIFY(mute.listen(Path("mute")));
        auto second = StartLater(mute.fullServerName(), QStringLiteral("x"));
        // A socket that accepts connections but stays silent is neither a hand-over nor a reason
        // to become the first instance.
        QCOMPARE(Wait(second), SingleInstance::Role::Unresponsive);
    }

    void realSecondProcessHandsOverAndExits()
    {
        SingleInstance first(Path("process"));
        QSignalSpy launched(&first, &SingleInstance::Launched);
        QCOMPARE(first.Start(QString()), SingleInstance::Role::Primary);
        QProcess second;
        // Runs this same executable, whose main takes the --hand-over branch. The JSON is passed
        // in two parts and arrives joined by a space.
        second.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--hand-over"), first.SocketPath(), QStringLiteral("{\"Link\":"),
                      QStringLiteral("\"https://example.org\"}")});
        QVERIFY(second.waitForStarted(5000));
        // Waits with the event loop running, since the first instance has to answer on this
        // thread. QProcess::waitForFinished would block it.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(launched.count(), 1);
        QCOMPARE(launched.at(0).at(0).toString(), QStringLiteral("{\"Link\": \"https://example.org\"}"));
    }
};

// Written by hand because the program has two parts to play, chosen before any test object exists.
int main(int argc, char** argv)
{
    // The same executable plays a later start of the application.
    if (argc >= 3 && qstrcmp(argv[1], "--hand-over") == 0) {
        QCoreApplication app(argc, argv);
        QStringList arguments = app.arguments();
        const QString socketPath = arguments.at(2);
        // Takes out the option and the socket path, so the list looks like a normal command line:
        // five entries become the program name and the two parts of the argument.
        arguments.remove(1, 2);
        SingleInstance instance(socketPath);
        // Each role has its own exit code, so the parent test can tell a hand-over, 0, from the
        // other outcomes.
        switch (instance.Start(LaunchArguments::FromCommandLine(arguments))) {
        case SingleInstance::Role::HandedOver:
            return 0;
        case SingleInstance::Role::Primary:
            return 2;
        case SingleInstance::Role::Unresponsive:
            return 3;
        }
        return 4;
    }
    QCoreApplication app(argc, argv);
    tst_SingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
