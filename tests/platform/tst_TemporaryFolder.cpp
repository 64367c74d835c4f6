// The temporary folder: the user's own, in the XDG cache folder, refused when something else
// stands in its place, and cleared of files older than a day at start-up.
#include "platform/storage/ApplicationData.h"
#include "platform/system/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Uses lstat so that a link is described itself and not its target. Returns the nine permission
// bits, or -1 when the path cannot be examined, which no real mode equals.
int Mode(const QString& path)
{
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

void MakeFile(const QString& path, const QDateTime& modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("resource");
    // The bytes must reach the file before its time is set; a write left in the buffer until close
    // would move the modification time back to now.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class TestTemporaryFolder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _cache;

private slots:
    void init()
    {
        // Points the XDG cache at a folder of the test's own, so neither the creation nor the
        // clearing below touches the user's real cache.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(_cache.path()));
        QDir(_cache.filePath(QStringLiteral("pemberlux"))).removeRecursively();
        QFile::remove(_cache.filePath(QStringLiteral("pemberlux/temp")));
    }

    void createdPrivate()
    {
        const QString folder = ApplicationData::TemporaryFolder();
        QCOMPARE(folder, _cache.filePath(QStringLiteral("pemberlux/temp")));
        QCOMPARE(Mode(folder), 0700);
    }

    void anOpenFolderIsMadePrivate()
    {
        QVERIFY(QDir().mkpath(_cache.filePath(QStringLiteral("pemberlux/temp"))));
        // Qt's permission digits stand for owner, user, group and other, so 0x7755 is mode 0755:
        // others can list the folder until the call tightens it to 0700.
        QVERIFY(QFile::setPermissions(_cache.filePath(QStringLiteral("pemberlux/temp")),
                                      QFileDevice::Permissions(0x7755)));
        QCOMPARE(Mode(ApplicationData::TemporaryFolder()), 0700);
    }

    void aLinkInItsPlaceIsRefused()
    {
        // The link leads to a real folder, so a check that merely follows the path would accept
        // it. The file placed there is three days old and due for removal by age; its survival
        // shows that the clearing did not go through the link.
        QTemporaryDir elsewhere;
        QVERIFY(QDir().mkpath(_cache.filePath(QStringLiteral("pemberlux"))));
        QVERIFY(QFile::link(elsewhere.path(), _cache.filePath(QStringLiteral("pemberlux/temp"))));
        QVERIFY_THROWS_EXCEPTION(IOException, ApplicationData::TemporaryFolder());
        // Nothing is removed through it either.
        MakeFile(elsewhere.filePath(QStringLiteral("old.pdf")), QDateTime::currentDateTime().addDays(-3));
        ApplicationData::RemoveOldTemporaryFiles();
        QVERIFY(QFile::exists(elsewhere.filePath(QStringLiteral("old.pdf"))));
    }

    void oldFilesAreRemovedAtStartUp()
    {
        const QDir folder(ApplicationData::TemporaryFolder());
        const QDateTime now = QDateTime::currentDateTime();
        MakeFile(folder.filePath(QStringLiteral("two-days.pdf")), now.addDays(-2));
        // One minute past the limit of 86400 seconds, which pins the boundary closely while
        // leaving time for the test to run.
        MakeFile(folder.filePath(QStringLiteral("a-day-and-a-minute.docx")), now.addSecs(-24 * 3600 - 60));
        MakeFile(folder.filePath(QStringLiteral("an-hour.pdf")), now.addSecs(-3600));
        MakeFile(folder.filePath(QStringLiteral("now.pptx")), now);
        ApplicationData::RemoveOldTemporaryFiles();
        // Sorting by name makes the comparison independent of the order in which the file system
        // lists entries.
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name), QStringList({"an-hour.pdf", "now.pptx"}));
    }
};

QTEST_GUILESS_MAIN(TestTemporaryFolder)
#include "tst_TemporaryFolder.moc"
