// The mapping from user names to their folders in the local folder: ordinary names stay as
// they are, the rest is encoded reversibly or refused, and the folder never lies elsewhere.
#include "core/UserFolders.h"
#include "platform/storage/ApplicationData.h"
#include "platform/system/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Checks UserFolders both as a reversible mapping between names and as a guard on where folders
// are created. Table rows run through FolderName and UserName in opposite directions, while other
// cases create folders, files and links on disk and watch what OpenOrCreate and ItemExists make of
// them. The local folder is redirected into a temporary one in initTestCase, which Qt Test runs
// before the other cases. Items made there stay until the run ends, so the cases that write to
// disk use different names.
class tst_UserFolders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(_data.isValid());
        // Must be set before ApplicationData is first asked for its folder, or the tests could
        // work in the user's real data folder.
        qputenv("XDG_DATA_HOME", _data.path().toUtf8());
        // The temporary path may itself lead through a link. The canonical form lets later checks
        // compare resolved paths; it is empty if the folder does not exist, which fails the next
        // check.
        _local = QFileInfo(ApplicationData::Current().LocalFolder()).canonicalFilePath();
        QVERIFY(_local.startsWith(QFileInfo(_data.path()).canonicalFilePath()));
    }

    void folderName_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("folderName");
        // Kept byte for byte, so folders of earlier versions keep working.
        QTest::newRow("e-mail address") << "teacher@harbourside.example"
                                        << "teacher@harbourside.example";
        QTest::newRow("plus, quote and blank") << "o'brien+tv Class@x.example"
                                               << "o'brien+tv Class@x.example";
        QTest::newRow("non-ASCII") << QStringLiteral("zoë@例え.jp 🎬") << QStringLiteral("zoë@例え.jp 🎬");
        QTest::newRow("leading dot") << ".hidden"
                                     << ".hidden";
        // Only one and two dots have a special meaning as path entries, so three stay as they are.
        QTest::newRow("three dots") << "..."
                                    << "...";
        QTest::newRow("dots inside") << "a..b"
                                     << "a..b";
        // Encoded.
        QTest::newRow(".") << "."
                           << "%2E";
        QTest::newRow("..") << ".."
                            << "%2E%2E";
        // Encoding the slash is enough: the dots are then just the start of a single name.
        QTest::newRow("parent path") << "../etc"
                                     << "..%2Fetc";
        QTest::newRow("absolute path") << "/etc/passwd"
                                       << "%2Fetc%2Fpasswd";
        QTest::newRow("backslash") << "a\\..\\b"
                                   << "a%5C..%5Cb";
        QTest::newRow("percent") << "50%"
                                 << "50%25";
        // The percent sign is encoded even when it seems to begin an escape. Otherwise this name
        // would share the folder of "a/b", which is "a%2Fb".
        QTest::newRow("an escape in the name") << "a%2Fb"
                                               << "a%252Fb";
        QTest::newRow("line break and tab") << "a\nb\tc"
                                            << "a%0Ab%09c";
        // Built from a QChar, because a NUL in a plain string literal would end the text there.
        QTest::newRow("NUL") << QString(QChar(0)) + "x"
                             << "%00x";
        QTest::newRow("DEL") << "x\x7F"
                             << "x%7F";
        // Escapes stand for UTF-8 bytes, not characters: U+0085 is the two bytes C2 85 and gives
        // two escapes.
        QTest::newRow("C1 control") << QStringLiteral("x\u0085y") << "x%C2%85y";
    }
    void folderName()
    {
        QFETCH(QString, userName);
        QFETCH(QString, folderName);
        QCOMPARE(UserFolders::FolderName(userName), folderName);
        // The way back must give the exact user name; an empty optional fails as well.
        QCOMPARE(UserFolders::UserName(folderName), std::optional(userName));
    }

    // Two user names never share a folder, even when one looks like the other's encoding.
    void distinctNamesGetDistinctFolders()
    {
        // Several names are the encodings of their neighbours: "a/b" becomes "a%2Fb", which as a
        // user name becomes "a%252Fb", and so on.
        const QStringList names{"a/b", "a%2Fb", "a%252Fb", "a\\b",   "a%5Cb",
                                ".",   "%2E",   "..",      "%2E%2E", "a\nb"};
        QSet<QString> folders;
        for (const QString& name : names)
            folders.insert(UserFolders::FolderName(name));
        // The set drops duplicates, so equal sizes mean that no two names met in one folder.
        QCOMPARE(folders.size(), names.size());
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        // Half a surrogate pair has no UTF-8 form. Replacing it with a substitute character would
        // give different names the same folder.
        QTest::newRow("unpaired high surrogate") << QString(QChar(0xD83C)) + "x";
        QTest::newRow("unpaired low surrogate") << QString(QChar(0xDFAC));
        QTest::newRow("256 bytes") << QString(256, QLatin1Char('a'));
        // The limit applies to the encoded name: 100 slashes become 300 bytes, three for each.
        QTest::newRow("over the limit once encoded") << QString(100, QLatin1Char('/'));
    }
    void refusedNames()
    {
        QFETCH(QString, userName);
        QVERIFY_THROWS_EXCEPTION(ArgumentException, UserFolders::FolderName(userName));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, UserFolders::OpenOrCreate(userName));
        // A refused name throws here too, instead of being reported as not existing.
        QVERIFY_THROWS_EXCEPTION(ArgumentException, UserFolders::ItemExists(userName));
    }

    void longestNameIsAccepted()
    {
        // The letter is one byte and needs no escape, so the character count equals the byte
        // count. Creating the folder proves that the file system takes the full length as well.
        const QString name(UserFolders::MAX_FOLDER_NAME_BYTES, QLatin1Char('b'));
        QVERIFY(QFileInfo(UserFolders::OpenOrCreate(name)).isDir());
    }

    // UserName accepts only what FolderName would produce, so two different folders cannot claim
    // the same user.
    void folderNamesOfNoUser_data()
    {
        QTest::addColumn<QString>("folderName");
        // FolderName writes its escapes in upper case, as in "a%2Fb".
        QTest::newRow("lower-case escape") << "a%2fb";
        // This stands for the letter A, which FolderName leaves unescaped.
        QTest::newRow("needless escape") << "%41";
        QTest::newRow("lone percent") << "50%";
        QTest::newRow("short escape") << "x%4";
        QTest::newRow("not hex") << "%G1";
        // C3 opens a two-byte UTF-8 sequence, and the second byte is missing.
        QTest::newRow("broken UTF-8") << "%C3";
        QTest::newRow("empty") << "";
    }
    void folderNamesOfNoUser()
    {
        QFETCH(QString, folderName);
        QCOMPARE(UserFolders::UserName(folderName), std::nullopt);
    }

    // Whatever the name, the folder is created directly in the local folder and nowhere else.
    void openOrCreateStaysInside_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::newRow("ordinary") << "teacher@harbourside.example";
        QTest::newRow("..") << "..";
        QTest::newRow(".") << ".";
        QTest::newRow("../../escape") << "../../escape";
        // QDir::filePath returns an absolute name unchanged, so joining the raw name to the local
        // folder would lead straight to this place.
        QTest::newRow("absolute") << _outside.filePath(QStringLiteral("escape"));
        QTest::newRow("control characters") << "\x01\x02";
    }
    void openOrCreateStaysInside()
    {
        QFETCH(QString, userName);
        const QString parent = QFileInfo(_local + "/..").canonicalFilePath();
        // Listed before the call, so that a folder created beside the local one shows up as a
        // difference afterwards.
        const QStringList parentBefore = QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const QString folder = UserFolders::OpenOrCreate(userName);
        QCOMPARE(folder, QDir(_local).filePath(UserFolders::FolderName(userName)));
        QCOMPARE(folder, UserFolders::PathOf(userName));
        // The canonical path has links and dots resolved, so its parent shows where the folder
        // really lies.
        QCOMPARE(QFileInfo(QFileInfo(folder).canonicalFilePath()).path(), _local);
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(UserFolders::ItemExists(userName));
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), parentBefore);
        QVERIFY(QDir(_outside.path()).isEmpty());
    }

    void existingFolderIsOpenedUnchanged()
    {
        const QString name = QStringLiteral("keeps@harbourside.example");
        const QString folder = UserFolders::OpenOrCreate(name);
        QFile file(QDir(folder).filePath(QStringLiteral("UploadsList.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("C:/clip.mp4\n");
        file.close();

        // Opening a second time must return the same path and leave the file inside alone.
        QCOMPARE(UserFolders::OpenOrCreate(name), folder);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("C:/clip.mp4\n"));
    }

    void fileInThePlaceIsRefused()
    {
        const QString name = QStringLiteral("file@harbourside.example");
        // This name needs no encoding, so the file lies exactly where the user's folder would go.
        QFile file(QDir(_local).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // ItemExists reports anything in that place, not just a folder.
        QVERIFY(UserFolders::ItemExists(name));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, UserFolders::OpenOrCreate(name));
        QVERIFY(QFileInfo(file.fileName()).isFile());
    }

    // A link planted under a user's name is not followed, wherever it leads.
    void linkInThePlaceIsRefused_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("to a folder outside") << false;
        QTest::newRow("dangling") << true;
    }
    void linkInThePlaceIsRefused()
    {
        QFETCH(bool, dangling);
        QTemporaryDir outside;
        // The dangling target is never created, so a folder appearing there later would mean the
        // link was followed.
        const QString target = dangling ? outside.filePath(QStringLiteral("gone")) : outside.path();
        const QString name =
            dangling ? QStringLiteral("dangling@x.example") : QStringLiteral("linked@x.example");
        QVERIFY(QFile::link(target, QDir(_local).filePath(name)));

        // An existence check that follows links would report a dangling one as missing; the link
        // itself has to count.
        QVERIFY(UserFolders::ItemExists(name));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, UserFolders::OpenOrCreate(name));
        QVERIFY(!QFileInfo::exists(outside.filePath(QStringLiteral("gone"))));
    }

    void missingFolderIsNoItem()
    {
        QVERIFY(!UserFolders::ItemExists(QStringLiteral("never@harbourside.example")));
        // Neither asking for the item nor computing its path may create the folder.
        QVERIFY(!QFileInfo::exists(UserFolders::PathOf(QStringLiteral("never@harbourside.example"))));
    }

private:
    // Lives as long as the test object, so the redirected data folder exists for the whole run and
    // is deleted with it.
    QTemporaryDir _data;
    QTemporaryDir _outside;
    QString _local;
};

QTEST_GUILESS_MAIN(tst_UserFolders)
#include "tst_UserFolders.moc"
