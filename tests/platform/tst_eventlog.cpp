// The event log: one JSON line per event, in the user's state folder.
#include "platform/diagnostics/EventLog.h"
#include "platform/diagnostics/StackTrace.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>
#include <vector>

namespace {
// Gives an empty list if the file cannot be opened or if a single line is not a JSON object, so
// one damaged line fails a caller's count even when the others are good.
QList<QJsonObject> ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> lines;
    while (!file.atEnd()) {
        QJsonParseError error;
        // readLine keeps the line break, which JSON accepts as trailing white space. A blank line
        // would be a parse error.
        const QJsonDocument document = QJsonDocument::fromJson(file.readLine(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return {};
        lines.append(document.object());
    }
    return lines;
}
} // namespace

class tst_EventLog : public QObject
{
    Q_OBJECT

private slots:
    void crashEventIsOneLineInTheStateFolder()
    {
        // Needs XDG_STATE_HOME set to an absolute path when the tests run; otherwise the log falls
        // back to the home folder and the comparison fails.
        const QString expected =
            qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/Pemberlux/events.log");
        QCOMPARE(EventLog::DefaultFilePath(), expected);
        // The log appends, so a file left by an earlier run would make the count of one line
        // wrong.
        QFile::remove(expected);
        EventLog log(QStringLiteral("Pemberlux"));
        // Line breaks, quotes and non-ASCII letters all have to be escaped or encoded so that the
        // event stays on one line and still reads back unchanged.
        const QString message = QStringLiteral("StackTrace: \n") + StackTrace::Current() +
                                QStringLiteral("\nException message: \"quoted\" and ünïcode");
        QVERIFY(log.WriteMessage(QStringLiteral("Crash"), message));
        const QList<QJsonObject> lines = ReadLines(expected);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).value("event").toString(), QStringLiteral("Crash"));
        QCOMPARE(lines.at(0).value("source").toString(), QStringLiteral("Pemberlux"));
        QCOMPARE(lines.at(0).value("data").toObject().value("message").toString(), message);
        QVERIFY(QDateTime::fromString(lines.at(0).value("time").toString(), Qt::ISODateWithMs).isValid());
        // Masks out the read and write bits for other users and expects neither. The group bits
        // are not looked at.
        QCOMPARE(QFileInfo(expected).permissions() & (QFile::ReadOther | QFile::WriteOther),
                 QFileDevice::Permissions());
    }

    void laterLogsAppend()
    {
        QTemporaryDir folder;
        // The folder "nested" does not exist yet, so the first write has to create it.
        const QString path = folder.filePath(QStringLiteral("nested/events.log"));
        // Each EventLog is a temporary that ends with its statement, so the second one opens a
        // file that already has content.
        EventLog(QStringLiteral("Pemberlux"), path).Write(QStringLiteral("First"), {{"n", 1}});
        EventLog(QStringLiteral("Pemberlux"), path).Write(QStringLiteral("Second"), {{"n", 2}});
        const QList<QJsonObject> lines = ReadLines(path);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).value("event").toString(), QStringLiteral("First"));
        QCOMPARE(lines.at(1).value("data").toObject().value("n").toInt(), 2);
    }

    void stateFolderFallsBackToHome_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::newRow("unset") << QByteArray();
        QTest::newRow("relative") << QByteArray("relative/state");
    }
    void stateFolderFallsBackToHome()
    {
        QFETCH(QByteArray, stateHome);
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        // The "unset" row holds an empty array, which stands for removing the variable, not for
        // setting it to an empty value.
        if (stateHome.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", stateHome);
        QCOMPARE(EventLog::DefaultFilePath(),
                 QDir::homePath() + QStringLiteral("/.local/state/Pemberlux/events.log"));
        // The environment belongs to the whole process, and crashEventIsOneLineInTheStateFolder
        // reads the same variable.
        qputenv("XDG_STATE_HOME", saved);
    }

    // Eight threads write 50 events each, 400 in all. Every thread has its own EventLog on the
    // same path, so a lock inside one object would not be enough to keep the lines whole.
    void concurrentWritersNeverInterleave()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("events.log"));
        constexpr int THREADS = 8;
        constexpr int EVENTS = 50;
        std::vector<std::thread> writers;
        for (int t = 0; t < THREADS; ++t) {
            // Copies t, because the loop changes it while the threads run. Thread 0 writes only
            // "a", thread 7 only "h".
            writers.emplace_back([path, t] {
                EventLog log(QStringLiteral("Pemberlux"), path);
                for (int i = 0; i < EVENTS; ++i)
                    log.WriteMessage(QStringLiteral("Event"), QString(2000, QChar(u'a' + t)));
            });
        }
        for (auto& writer : writers)
            writer.join();
        const QList<QJsonObject> lines = ReadLines(path);
        // ReadLines sees only the current file, so the roughly 800,000 characters written must fit
        // without the log being moved aside.
        QCOMPARE(lines.size(), THREADS * EVENTS);
        for (const auto& line : lines) {
            const QString message = line.value("data").toObject().value("message").toString();
            QCOMPARE(message.size(), 2000);
            // All 2000 characters must equal the first one; a piece of another thread's message
            // would bring in a different letter.
            QCOMPARE(message.count(message.at(0)), 2000);
        }
    }

    void fullLogIsMovedAside()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("events.log"));
        EventLog log(QStringLiteral("Pemberlux"), path);
        // 200 * 1024 is 204,800 characters, so eight events come to 1,638,400 before the JSON
        // around them, enough to pass the limit.
        const QString big(200 * 1024, QLatin1Char('x'));
        for (int i = 0; i < 8; ++i)
            QVERIFY(log.WriteMessage(QStringLiteral("Big"), big));
        QVERIFY(QFileInfo::exists(path + QStringLiteral(".1")));
        QVERIFY(QFileInfo(path).size() < EventLog::MAX_LOG_BYTES);
        // The two files together must still hold all eight events, so none is lost in the move.
        QCOMPARE(ReadLines(path + QStringLiteral(".1")).size() + ReadLines(path).size(), 8);
    }

    void unwritableLogReportsFalse()
    {
        QTemporaryDir folder;
        // A regular file stands where the log needs a folder, so creating the folder fails
        // whatever rights the user running the test has.
        QFile blocker(folder.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        EventLog log(QStringLiteral("Pemberlux"), folder.filePath(QStringLiteral("file/events.log")));
        // Has to be set before the write. It also fails the test if the warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot create the folder")));
        QVERIFY(!log.WriteMessage(QStringLiteral("Crash"), QStringLiteral("nowhere to go")));
    }

    void stackTraceListsTheFrames()
    {
        // Names of functions inside the executable need it linked with exported symbols;
        // the binary and the libraries are always named.
        const QStringList frames = StackTrace::Current(0).split(QLatin1Char('\n'));
        QVERIFY(frames.size() >= 3);
        for (const QString& frame : frames)
            QVERIFY(frame.startsWith(QStringLiteral("   at ")));
        const QString all = frames.join(QLatin1Char('\n'));
        // Takes the text after the last slash, the bare name of the test binary.
        QVERIFY(all.contains(QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1)));
        // qExec calls the test functions, so it is on the stack while this one runs.
        QVERIFY(all.contains(QStringLiteral("QTest::qExec")));
    }
};

// Creates a QCoreApplication, which applicationFilePath needs, and no GUI.
QTEST_GUILESS_MAIN(tst_EventLog)
#include "tst_eventlog.moc"
