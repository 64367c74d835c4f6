/*
 * Checks the JSON settings file through real files in a temporary folder, and the folders that
 * ApplicationData hands out. Most checks write through one LocalSettings object and read through a
 * second one on the same path, so that a value held just in memory cannot pass. The rest prepare a
 * damaged, unopenable or leftover file first and then construct LocalSettings, because loading,
 * setting aside and cleaning up happen in its constructor. Expected warnings have to be announced
 * before that constructor runs. The fixture's folder and path are made anew for each test function
 * and data row, so no state passes between them.
 */
#include "platform/storage/ApplicationData.h"
#include "platform/storage/LocalSettings.h"
#include "platform/system/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

class tst_LocalSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning a new QTemporaryDir destroys the previous one, which deletes its folder with
        // all that the last test left there.
        _dir = std::make_unique<QTemporaryDir>();
        // The folders "nested/folder" are not created here, so the first save has to make them.
        // Tests that place a file by hand call mkpath themselves.
        _path = _dir->filePath(QStringLiteral("nested/folder/settings.json"));
    }

    void valuesKeepTheirKindAcrossReload()
    {
        {
            LocalSettings settings(_path);
            settings.SetString(QStringLiteral("text"), QStringLiteral("a \"quoted\" ünïcode text"));
            settings.SetString(QStringLiteral("empty"), QStringLiteral(""));
            settings.SetBoolean(QStringLiteral("flag"), false);
            // The largest qint64, 9223372036854775807, has no exact double. Kept as a plain JSON
            // number read through a double it would become 9223372036854775808, so this value
            // shows that the whole 64 bits survive.
            settings.SetInt64(QStringLiteral("big"), std::numeric_limits<qint64>::max());
            settings.SetDouble(QStringLiteral("ratio"), 0.1);
        }
        LocalSettings reloaded(_path);
        QCOMPARE(reloaded.GetString(QStringLiteral("text")),
                 std::optional<QString>("a \"quoted\" ünïcode text"));
        // A stored empty text is a value and must stay distinct from an absent key, which gives
        // nullopt below.
        QCOMPARE(reloaded.GetString(QStringLiteral("empty")), std::optional<QString>(""));
        // The same holds for false: the optional must be filled and hold false, not be empty.
        QCOMPARE(reloaded.GetBoolean(QStringLiteral("flag")), std::optional<bool>(false));
        QCOMPARE(reloaded.GetInt64(QStringLiteral("big")),
                 std::optional<qint64>(std::numeric_limits<qint64>::max()));
        QCOMPARE(reloaded.GetDouble(QStringLiteral("ratio")), std::optional<double>(0.1));
        QCOMPARE(reloaded.KindOf(QStringLiteral("flag")), std::optional(LocalSettings::ValueKind::Boolean));
        QCOMPARE(reloaded.GetString(QStringLiteral("absent")), std::nullopt);
        QCOMPARE(reloaded.KindOf(QStringLiteral("absent")), std::nullopt);
        // Five keys were written. Asking for "absent" above must not have added a sixth.
        QCOMPARE(reloaded.Keys().size(), 5);
    }

    void wrongKindIsToldApart()
    {
        LocalSettings settings(_path);
        settings.SetString(QStringLiteral("RememberMe"), QStringLiteral("true"));
        // Caught by hand, not with the macro used below, because the message is examined too: it
        // has to name the key and the kind that is really stored.
        try {
            settings.GetBoolean(QStringLiteral("RememberMe"));
            QFAIL("a text was read as a boolean");
        } catch (const InvalidOperationException& error) {
            QVERIFY(error.Message().contains(QLatin1String("RememberMe")));
            QVERIFY(error.Message().contains(QLatin1String("String")));
        }
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, settings.GetInt64(QStringLiteral("RememberMe")));
        // A kind changes only by writing the key again.
        settings.SetBoolean(QStringLiteral("RememberMe"), true);
        QCOMPARE(settings.GetBoolean(QStringLiteral("RememberMe")), std::optional<bool>(true));
    }

    void removeIsSaved()
    {
        LocalSettings settings(_path);
        settings.SetString(QStringLiteral("a"), QStringLiteral("1"));
        settings.SetString(QStringLiteral("b"), QStringLiteral("2"));
        QVERIFY(settings.Remove(QStringLiteral("a")));
        // The result tells whether the key was there, so a second removal gives false and does not
        // throw.
        QVERIFY(!settings.Remove(QStringLiteral("a")));
        // The first object is still alive here, so the removal must have reached the file by
        // itself and not in a destructor.
        LocalSettings reloaded(_path);
        QCOMPARE(reloaded.Keys(), QStringList{"b"});
    }

    // The file is replaced whole and is readable by its owner only; no temporary is left.
    void fileIsReplacedWhole()
    {
        LocalSettings settings(_path);
        // Twenty saves in a row give a leftover temporary or a second file twenty chances to
        // appear in the folder listing below.
        for (int i = 0; i < 20; ++i)
            settings.SetInt64(QStringLiteral("counter"), i);
        const QFileInfo info(_path);
        // The mask keeps just the read and write bits of group and others. Mode 0600 leaves
        // nothing, while 0644 would leave ReadGroup and ReadOther and fail.
        QCOMPARE(info.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFileDevice::Permissions());
        // Hidden files are listed as well, so a temporary with a leading dot would also be
        // noticed.
        QCOMPARE(QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"settings.json"});
        QFile file(_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QJsonDocument::fromJson(file.readAll()).isObject());
    }

    // A save that fails leaves memory as it was and tells the caller.
    void failedSaveChangesNothing()
    {
        // A plain file stands where the settings need a folder, so the folder cannot be made.
        // Unlike a folder without write permission, this stops root too.
        QFile blocker(_dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Constructing over such a path does not throw. The error comes with the first save.
        LocalSettings settings(_dir->filePath(QStringLiteral("blocker/settings.json")));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 settings.SetString(QStringLiteral("a"), QStringLiteral("1")));
        // Had the value been put in memory before the failed save and left there, the program
        // would see a setting that is gone at the next start.
        QVERIFY(!settings.Contains(QStringLiteral("a")));
    }

    void unreadableFileIsKeptAside()
    {
        QDir().mkpath(QFileInfo(_path).absolutePath());
        QFile file(_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text breaks off after the key "a", so it is no valid JSON and no entry can be taken
        // from it.
        file.write("{\"Version\": 1, \"Values\": {\"a\"");
        file.close();

        // ignoreMessage has to come before the constructor that warns. It is also a check: the
        // test fails if no such warning arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read.*kept as .*settings.json.corrupt"));
        LocalSettings settings(_path);
        QVERIFY(settings.Keys().isEmpty());
        QFile aside(_path + QStringLiteral(".corrupt"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The copy kept aside must match byte for byte, so that its contents can still be
        // recovered by hand.
        QCOMPARE(aside.readAll(), QByteArray("{\"Version\": 1, \"Values\": {\"a\""));

        // Setting the broken file aside must leave the path usable: this save is read back by a
        // fresh object.
        settings.SetBoolean(QStringLiteral("b"), true);
        QCOMPARE(LocalSettings(_path).GetBoolean(QStringLiteral("b")), std::optional<bool>(true));
    }

    void unreadableEntryIsLeftOut()
    {
        QDir().mkpath(QFileInfo(_path).absolutePath());
        QFile file(_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Valid JSON with three entries: one sound, one of an unknown kind, and one whose value, a
        // text, does not fit its kind Boolean. Just the sound one may be loaded.
        file.write("{\"Version\": 1, \"Values\": {"
                   "\"good\": {\"Kind\": \"String\", \"Value\": \"kept\"},"
                   "\"badKind\": {\"Kind\": \"Colour\", \"Value\": \"red\"},"
                   "\"badValue\": {\"Kind\": \"Boolean\", \"Value\": \"yes\"}}}");
        file.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable entry \"badKind\""));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable entry \"badValue\""));
        // A third warning, besides one for each bad entry, tells that the file was kept. Dropped
        // entries would otherwise be lost for good at the next save.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept as"));
        LocalSettings settings(_path);
        QCOMPARE(settings.Keys(), QStringList{"good"});
        QVERIFY(QFile::exists(_path + QStringLiteral(".corrupt")));
    }

    // A save killed before its commit leaves QSaveFile's temporary beside the file (where
    // the file system cannot make unnamed files); the next load removes it, and only it.
    void staleTemporariesAreRemovedAtLoad_data()
    {
        QTest::addColumn<bool>("withSettingsFile");
        QTest::newRow("beside the settings file") << true;
        QTest::newRow("the settings file never committed") << false;
    }
    void staleTemporariesAreRemovedAtLoad()
    {
        QFETCH(bool, withSettingsFile);
        const QDir folder(QFileInfo(_path).absolutePath());
        QVERIFY(QDir().mkpath(folder.path()));
        // The temporary object saves within SetString and is gone at the end of the statement. In
        // the other row the folder holds no settings file, just the leftovers made below.
        if (withSettingsFile)
            LocalSettings(_path).SetString(QStringLiteral("AccountEmailAddress"),
                                           QStringLiteral("kept@school.example"));
        // Cut off in the middle of the word "String", as a write that was interrupted would leave
        // it.
        const QByteArray partial =
            "{\n    \"Values\": {\n        \"AccountEmailAddress\": {\n            \"Kind\": \"Str";
        // The names to be removed are the settings file's own name, a dot and exactly six letters
        // or digits.
        const QStringList stale{"settings.json.aBcDeF", "settings.json.Q7x2Lm", "settings.json.zzzzzz"};
        // Each of these misses that pattern by a little: "corrupt" and "abcdefg" have seven
        // characters, "abcde" has five, one belongs to another file, and one has an X in place of
        // the dot.
        const QStringList kept{"settings.json.corrupt", "settings.json.abcdefg", "settings.json.abcde",
                               "other.json.aBcDeF", "settings.jsonXaBcDeF"};
        for (const QString& name : stale + kept) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(partial);
        }
        // "Folder" has six letters and so fits the pattern, but a directory is not a leftover
        // temporary and must stay.
        QVERIFY(folder.mkdir(QStringLiteral("settings.json.Folder")));

        LocalSettings settings(_path);

        for (const QString& name : stale)
            QVERIFY2(!QFile::exists(folder.filePath(name)), qPrintable(name));
        for (const QString& name : kept)
            QVERIFY2(QFile::exists(folder.filePath(name)), qPrintable(name));
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("settings.json.Folder"))).isDir());
        // Without a settings file the address must be absent: the leftovers contain its key, but
        // nothing may be taken over from them.
        QCOMPARE(settings.GetString(QStringLiteral("AccountEmailAddress")),
                 withSettingsFile ? std::optional<QString>("kept@school.example") : std::nullopt);
        // A settings file that does not exist yet is a normal first start and does not count as a
        // failed load.
        QVERIFY(!settings.LoadFailed());
    }

    // A file that cannot be opened at all is moved aside whole (a rename needs no read
    // access) and the settings start empty; the next save writes a new file in its place.
    void unopenableFileIsSetAside_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("a folder") << true;
        QTest::newRow("a file without read permission") << false;
    }
    void unopenableFileIsSetAside()
    {
        QFETCH(bool, folder);
        // Permission bits do not stop root from reading, so that row could not produce its
        // failure. The folder row works for root as well.
        if (!folder && ::geteuid() == 0)
            QSKIP("root reads a file without read permission");
        QVERIFY(QDir().mkpath(QFileInfo(_path).absolutePath()));
        const QString inside = _path + QStringLiteral("/note.txt");
        // A folder under the settings file's name cannot be opened as a file. The note inside
        // shows later that the folder was moved with its contents.
        if (folder) {
            QVERIFY(QDir().mkpath(_path));
            QFile note(inside);
            QVERIFY(note.open(QIODevice::WriteOnly));
        } else {
            LocalSettings(_path).SetString(QStringLiteral("a"), QStringLiteral("1"));
            // Only the owner's write bit is left, so opening for reading fails although the
            // contents are sound.
            QVERIFY(QFile::setPermissions(_path, QFileDevice::WriteOwner));
        }
        // An earlier file of the aside name is replaced.
        QFile earlier(_path + QStringLiteral(".corrupt"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();

        // The pattern asks for some reason between the brackets, and the $ allows nothing after
        // the last words.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("settings.json cannot be read \\(.+\\); it was kept as "
                                                ".*settings.json.corrupt and the settings start empty$"));
        LocalSettings settings(_path);

        QVERIFY(settings.Keys().isEmpty());
        // The move freed the path, so saving still works and the settings need not fall back to
        // memory.
        QVERIFY(!settings.IsInMemoryOnly());
        QVERIFY(settings.LoadFailed());
        QCOMPARE(settings.LoadFailed()->KeptAs, _path + QStringLiteral(".corrupt"));
        const QFileInfo aside(_path + QStringLiteral(".corrupt"));
        QCOMPARE(aside.isDir(), folder);
        if (folder)
            QVERIFY(QFile::exists(_path + QStringLiteral(".corrupt/note.txt")));
        else {
            // The file took its permissions along when it was moved, so the read bit has to be
            // given back before its contents can be checked.
            QVERIFY(
                QFile::setPermissions(aside.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QFile kept(aside.filePath());
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QVERIFY(kept.readAll().contains("\"a\""));
        }
        settings.SetBoolean(QStringLiteral("b"), true);
        // In the folder row this shows that a regular file has taken the place of the folder.
        QVERIFY(QFileInfo(_path).isFile());
        QCOMPARE(LocalSettings(_path).GetBoolean(QStringLiteral("b")), std::optional<bool>(true));
    }

    // When the file can neither be read nor moved aside, it is left exactly as it is and the
    // settings live in memory for the run. Every aside name taken by a folder stops the
    // move for root too.
    void unmovableFileKeepsTheSettingsInMemory()
    {
        // The folder at the settings path makes reading fail, and its subfolder lets the end of
        // the test see that nothing inside was touched.
        QVERIFY(QDir().mkpath(_path + QStringLiteral("/inside")));
        QVERIFY(QDir().mkpath(_path + QStringLiteral(".corrupt")));
        // Together with the plain ".corrupt" this takes 100 names, up to ".corrupt.99". One name
        // left free would let the move succeed and the test fail.
        for (int number = 1; number < 100; ++number)
            QVERIFY(QDir().mkpath(_path + QStringLiteral(".corrupt.%1").arg(number)));

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("settings.json cannot be read \\(.+\\) nor set aside.*in memory only"));
        LocalSettings settings(_path);
        QVERIFY(settings.IsInMemoryOnly());
        QVERIFY(settings.LoadFailed());
        // The failure is reported, but with an empty path, since nothing was kept anywhere.
        QVERIFY(settings.LoadFailed()->KeptAs.isEmpty());

        // Writing and removing must work without throwing although no file can be written. This
        // differs from failedSaveChangesNothing, where the settings are not in memory-only mode
        // and a failed save throws.
        settings.SetString(QStringLiteral("AccountEmailAddress"), QStringLiteral("teacher@school.example"));
        QVERIFY(settings.Remove(QStringLiteral("AccountEmailAddress")));
        settings.SetBoolean(QStringLiteral("RememberMe"), true);
        QCOMPARE(settings.GetBoolean(QStringLiteral("RememberMe")), std::optional<bool>(true));
        QVERIFY(QFileInfo(_path).isDir());
        QVERIFY(QFileInfo(_path + QStringLiteral("/inside")).isDir());
        QCOMPARE(QDir(_path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"inside"});
    }

    void applicationDataUsesTheXdgFolders()
    {
        ApplicationData& current = ApplicationData::Current();
        const QString local = current.LocalFolder();
        // Qt's generic locations do not contain the application's name, so the "pemberlux" part
        // has to be added by ApplicationData itself.
        QCOMPARE(local, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/pemberlux"));
        // The folder must exist by the time it is handed out, so callers can create files in it
        // directly.
        QVERIFY(QFileInfo(local).isDir());
        QCOMPARE(current.LocalSettings().FilePath(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/pemberlux/settings.json"));
        // Repeated calls return the same object, so callers share one LocalSettings over the one
        // file.
        QCOMPARE(&ApplicationData::Current(), &current);
    }

private:
    // Owns the folder on disk: destroying or replacing it deletes the folder.
    std::unique_ptr<QTemporaryDir> _dir;
    QString _path;
};

QTEST_GUILESS_MAIN(tst_LocalSettings)
#include "tst_LocalSettings.moc"
