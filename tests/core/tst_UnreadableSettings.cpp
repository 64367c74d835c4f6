// The start with a settings file that cannot be read. The settings are read once per
// process, so each case starts the application in a child process of its own, over scratch
// folders: it must reach the sign-in page, warn once, tell the user once, and run on.
#include "core/App.h"
#include "core/Settings.h"
#include "pages/PageTypes.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Page.h"
#include "services/AppServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

// The executable plays two roles, chosen by this environment variable. Without it the Qt Test
// cases run: each lays out scratch folders, puts something unreadable at the settings path and
// starts the same executable again with the variable set. That child launches the application
// twice over fakes and prints what it showed. The parent then checks the child's result line, its
// error output and the files left on disk. The two processes share only the environment, the
// scratch folders and these output streams, so names and formats must agree on both sides.
const char* CHILD_VARIABLE = "PEMBERLUX_TEST_SETTINGS_CHILD";
// Marks the child's result among anything else written to standard output; RunApplication ignores
// lines without it.
const QString RESULT_PREFIX = QStringLiteral("RESULT ");
constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;

// Gives the class name from the page's meta-object, so the parent can compare it as text. A
// missing frame or page gives an empty string, which fails the page check instead of crashing the
// child.
QString ShownPageType(WindowHost& window)
{
    Frame* frame = window.Content();
    Page* page = frame ? frame->Content() : nullptr;
    return page ? QString::fromLatin1(page->metaObject()->className()) : QString();
}

// The application as the program's entry starts it, over a fake window; what it showed goes
// to the standard output as one line of JSON.
int RunChild(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // A start that never ends fails the case instead of hanging it.
    QTimer::singleShot(20000, [] { std::_Exit(3); });
    App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
    PageTypes::Register();
    AppServices::Install();
    DialogRecorder dialogs;
    dialogs.Answer(QStringLiteral("Close"));
    FakeWindowHost window;
    // The window is a local variable passed by address, so it must be cleared again before this
    // function returns.
    WindowHost::SetCurrent(&window);
    App app;

    // The parent uses this entry to prove that the switch to the other user took effect.
    QJsonObject result{{QStringLiteral("user"), qint64(::geteuid())}};
    try {
        TestSupport::Run(app.OnLaunched(LaunchActivatedEventArgs{}), 15000);
        // Read before the second launch, so the result describes what the first one showed.
        result.insert(QStringLiteral("page"), ShownPageType(window));
        dialogs.WaitForCount(1, 2000);
        // A second launch (a click on a notification) tells nothing again.
        LaunchActivatedEventArgs again;
        again.Arguments = QStringLiteral("{}");
        TestSupport::Run(app.OnLaunched(again), 15000);
        // No second dialog is expected. The short wait gives a wrong one time to be recorded, so
        // that a count of one means something.
        dialogs.WaitForCount(2, 200);
        // The settings take changes after such a start.
        App::AppSettings().SetRememberCredentials(true);
        // Reading back in the same process shows only that the change was accepted; whether it
        // reached a file is checked by the parent.
        result.insert(QStringLiteral("remember"), App::AppSettings().RememberCredentials());
    } catch (const std::exception& error) {
        // A failure becomes part of the result, so the parent can show its text. Entries inserted
        // earlier are kept.
        result.insert(QStringLiteral("error"), QString::fromUtf8(error.what()));
    }
    QJsonArray shown;
    for (const ShownDialog& dialog : dialogs.Shown())
        shown.append(
            QJsonObject{{QStringLiteral("title"), dialog.Title}, {QStringLiteral("text"), dialog.Text}});
    result.insert(QStringLiteral("dialogs"), shown);
    // The parent splits the output at line breaks, so the JSON has to be compact: the indented
    // form would be cut apart.
    std::printf("%s%s\n", qPrintable(RESULT_PREFIX),
                QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    // Output to a pipe is buffered. Flushing now delivers the result even if the teardown below
    // ends abnormally.
    std::fflush(stdout);
    WindowHost::SetCurrent(nullptr);
    return 0;
}

} // namespace

class tst_UnreadableSettings : public QObject
{
    Q_OBJECT

private:
    // The test rows carry these values as int and the test casts them back.
    enum class Layout
    {
        // A folder cannot be read as a file even by root, so this layout needs no change of user.
        Folder,
        // Renaming needs write permission on the containing folder, not on the file, so the file
        // can still be moved aside.
        UnreadableFile,
        // Nothing can be renamed or created here, so the settings can live only in memory.
        UnreadableFileInReadOnlyFolder
    };

    // An empty result means that the child printed no usable result line; errors then holds what
    // it wrote to standard error.
    struct ChildRun
    {
        QJsonObject result;
        QString errors;
    };

    // Null until MakeScratch runs and again after cleanup. The path helpers dereference it, so
    // they need MakeScratch first.
    std::unique_ptr<QTemporaryDir> _scratch;

    QString Config() const { return _scratch->filePath(QStringLiteral("config/pemberlux")); }
    QString SettingsPath() const { return Config() + QStringLiteral("/settings.json"); }

    static bool Chown(const QString& path, uid_t user, gid_t group)
    {
        return ::chown(QFile::encodeName(path).constData(), user, group) == 0;
    }

    // Scratch folders the child can use, whichever user it runs as.
    void MakeScratch(bool asNobody)
    {
        _scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(_scratch->isValid());
        // QTemporaryDir creates its folder for the owner alone. Without these rights for others, a
        // child running as nobody could not reach the folders below.
        QVERIFY(QFile::setPermissions(_scratch->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                            QFileDevice::ExeOther));
        // These names must match the list in RunApplication, which points the child's environment
        // at them.
        for (const char* folder : {"config", "data", "state", "cache", "home", "runtime"}) {
            const QString path = _scratch->filePath(QString::fromLatin1(folder));
            QVERIFY(QDir().mkpath(path));
            if (asNobody)
                QVERIFY(Chown(path, NOBODY, NOGROUP));
        }
        // The runtime folder must belong to its user with access for nobody else; Qt warns about
        // other permissions, which would add noise to the error output.
        QVERIFY(
            QFile::setPermissions(_scratch->filePath(QStringLiteral("runtime")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Created after its parent changed owner, this folder still belongs to the test's user and
        // needs a change of its own.
        QVERIFY(QDir().mkpath(Config()));
        if (asNobody)
            QVERIFY(Chown(Config(), NOBODY, NOGROUP));
    }

    ChildRun RunApplication(bool asNobody)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(CHILD_VARIABLE), QStringLiteral("1"));
        // Removed so that a value inherited from the shell running the tests does not reach the
        // child.
        environment.remove(QStringLiteral("PEMBERLUX_CONFIG"));
        // Paired by index with the names below: entry 0 sets XDG_CONFIG_HOME to config, entry 5
        // sets XDG_RUNTIME_DIR to runtime. Both lists must keep the same length and order.
        const QStringList folders{"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                  "XDG_CACHE_HOME",  "HOME",          "XDG_RUNTIME_DIR"};
        const QStringList names{"config", "data", "state", "cache", "home", "runtime"};
        for (qsizetype i = 0; i < folders.size(); ++i)
            environment.insert(folders[i], _scratch->filePath(names[i]));
        child.setProcessEnvironment(environment);
        if (asNobody) {
            // setpriv replaces itself with the given program, so the output, exit status and kill
            // below concern the application itself. Clearing the groups keeps root's supplementary
            // groups from the child.
            child.start(QStandardPaths::findExecutable(QStringLiteral("setpriv")),
                        {QStringLiteral("--reuid=%1").arg(NOBODY), QStringLiteral("--regid=%1").arg(NOGROUP),
                         QStringLiteral("--clear-groups"), QStringLiteral("--"),
                         QCoreApplication::applicationFilePath()});
        } else {
            child.start(QCoreApplication::applicationFilePath(), {});
        }
        ChildRun run;
        // Longer than the child's own 20-second limit, which normally ends it first. This wait
        // covers a child whose event loop is not running and so cannot fire that timer.
        if (!child.waitForFinished(30000)) {
            child.kill();
            child.waitForFinished();
        }
        run.errors = QString::fromLocal8Bit(child.readAllStandardError());
        for (const QString& line :
             QString::fromLocal8Bit(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            // Text that is not valid JSON yields an empty object and is treated like a missing
            // result.
            if (line.startsWith(RESULT_PREFIX))
                run.result = QJsonDocument::fromJson(line.mid(RESULT_PREFIX.size()).toUtf8()).object();
        }
        // Status 3 here points to the child's own time limit.
        if (run.result.isEmpty())
            qWarning("The child ended with status %d and printed no result:\n%s", child.exitCode(),
                     qPrintable(run.errors));
        return run;
    }

private slots:
    // The scratch folders go away whole, read-only folder included.
    void cleanup()
    {
        // Deleting entries needs write permission on their folder, so it is restored before the
        // reset. After a skipped case there is no scratch folder to restore.
        if (_scratch)
            QFile::setPermissions(Config(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        _scratch.reset();
    }

    void startReachesTheSignInPage_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("settings file is a folder") << int(Layout::Folder) << true;
        QTest::newRow("unreadable file") << int(Layout::UnreadableFile) << true;
        QTest::newRow("unreadable file in a read-only folder")
            << int(Layout::UnreadableFileInReadOnlyFolder) << false;
    }
    void startReachesTheSignInPage()
    {
        QFETCH(int, layout);
        QFETCH(bool, setAside);
        const bool root = ::geteuid() == 0;
        // Permissions stop only other users: as root the unreadable cases run as nobody.
        const bool asNobody = root && Layout(layout) != Layout::Folder;
        // Skips before any scratch folder is made.
        if (asNobody && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("the tests run as root, and without setpriv the unreadable file cannot be tried as another "
                  "user");
        MakeScratch(asNobody);

        QByteArray original;
        if (Layout(layout) == Layout::Folder) {
            // The note inside shows later that the folder was moved with its content, not replaced
            // by an empty one.
            QVERIFY(QDir().mkpath(SettingsPath()));
            QFile note(SettingsPath() + QStringLiteral("/note.txt"));
            QVERIFY(note.open(QIODevice::WriteOnly));
        } else {
            // Well-formed JSON, so that only the permissions stand in the way of reading it.
            original =
                "{\"Version\": 1, \"Values\": {\"AccountEmailAddress\": {\"Kind\": \"String\", \"Value\": "
                "\"teacher@school.example\"}}}";
            // If root runs the tests, this file stays root's with owner read only, and the child
            // as nobody is refused. Otherwise the child is the owner itself, so the owner keeps
            // write permission but loses read.
            QFile file(SettingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(original);
            file.close();
            // Owned by root (or the test's user) and readable by nobody else.
            QVERIFY(QFile::setPermissions(SettingsPath(),
                                          root ? QFileDevice::ReadOwner : QFileDevice::WriteOwner));
            // Comes last, because an ordinary user could no longer create the file in a read-only
            // folder.
            if (Layout(layout) == Layout::UnreadableFileInReadOnlyFolder)
                QVERIFY(QFile::setPermissions(Config(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                            QFileDevice::ReadOther | QFileDevice::ExeOther));
        }

        const ChildRun run = RunApplication(asNobody);

        QVERIFY2(!run.result.isEmpty(), qPrintable(run.errors));
        QVERIFY2(!run.result.contains(QLatin1String("error")),
                 qPrintable(run.result.value(QLatin1String("error")).toString()));
        // A child still running as root would read the file despite its permissions, and the case
        // would test nothing.
        if (asNobody)
            QCOMPARE(run.result.value(QLatin1String("user")).toInteger(), qint64(NOBODY));
        QCOMPARE(run.result.value(QLatin1String("page")).toString(), QStringLiteral("LoginPage"));
        QVERIFY(run.result.value(QLatin1String("remember")).toBool());
        // One warning of the file, and once only.
        QCOMPARE(run.errors.count(QStringLiteral("settings.json cannot be read")), 1);
        QVERIFY2(run.errors.contains(setAside ? QStringLiteral("kept as") : QStringLiteral("in memory only")),
                 qPrintable(run.errors));
        // Told once, across both launches.
        const QJsonArray dialogs = run.result.value(QLatin1String("dialogs")).toArray();
        // Checked before the first entry is taken, and shown dialogs from both launches are
        // counted.
        QCOMPARE(dialogs.size(), 1);
        const QJsonObject dialog = dialogs.at(0).toObject();
        QCOMPARE(dialog.value(QLatin1String("title")).toString(),
                 QStringLiteral("Your settings could not be read"));
        const QString text = dialog.value(QLatin1String("text")).toString();

        const QString aside = SettingsPath() + QStringLiteral(".corrupt");
        if (setAside) {
            QVERIFY2(text.contains(aside), qPrintable(text));
            QVERIFY(QFileInfo::exists(aside));
            // The folder must arrive under the new name with its note inside.
            if (Layout(layout) == Layout::Folder)
                QVERIFY(QFileInfo::exists(aside + QStringLiteral("/note.txt")));
            // The change after the start was saved in a new file.
            QVERIFY(QFileInfo(SettingsPath()).isFile());
        } else {
            QVERIFY2(text.contains(QStringLiteral("until Pemberlux closes")), qPrintable(text));
            QVERIFY(!QFileInfo::exists(aside));
            // The test takes read permission back to compare the content; changing a file's mode
            // does not need a writable folder.
            QVERIFY(QFile::setPermissions(SettingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QFile file(SettingsPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Equal bytes show that the settings change made in the child never reached the file.
            QCOMPARE(file.readAll(), original);
        }
    }
};

int main(int argc, char** argv)
{
    // Decided before any application object exists: a process may have only one, and the child
    // creates a QGuiApplication instead.
    if (qEnvironmentVariableIsSet(CHILD_VARIABLE))
        return RunChild(argc, argv);
    QCoreApplication application(argc, argv);
    tst_UnreadableSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_UnreadableSettings.moc"
