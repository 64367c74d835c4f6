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

class tst_LocalSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        _path = _dir->filePath(QStringLiteral("nested/folder/settings.json"));
    }

    void valuesKeepTheirKindAcrossReload()
    {
        {
            LocalSettings settings(_path);
            settings.SetString(QStringLiteral("text"), QStringLiteral("a \"quoted\" ünïcode text"));
            settings.SetString(QStringLiteral("empty"), QStringLiteral(""));
            settings.SetBoolean(QStringLiteral("flag"), false);
            settings.SetInt64(QStringLiteral("big"), std::numeric_limits<qint64>::max());
            settings.SetDouble(QStringLiteral("ratio"), 0.1);
        }
        LocalSettings reloaded(_path);
        QCOMPARE(reloaded.GetString(QStringLiteral("text")),
                 std::optional<QString>("a \"quoted\" ünïcode text"));
        QCOMPARE(reloaded.GetString(QStringLiteral("empty")), std::optional<QString>(""));
        QCOMPARE(reloaded.GetBoolean(QStringLiteral("flag")), std::optional<bool>(false));
        QCOMPARE(reloaded.GetInt64(QStringLiteral("big")),
                 std::optional<qint64>(std::numeric_limits<qint64>::max()));
        QCOMPARE(reloaded.GetDouble(QStringLiteral("ratio")), std::optional<double>(0.1));
        QCOMPARE(reloaded.KindOf(QStringLiteral("flag")), std::optional(LocalSettings::ValueKind::Boolean));
        QCOMPARE(reloaded.GetString(QStringLiteral("absent")), std::nullopt);
        QCOMPARE(reloaded.KindOf(QStringLiteral("absent")), std::nullopt);
        QCOMPARE(reloaded.Keys().size(), 5);
    }

    void wrongKindIsToldApart()
    {
        LocalSettings settings(_path);
        settings.SetString(QStringLiteral("RememberMe"), QStringLiteral("true"));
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
        QVERIFY(!settings.Remove(QStringLiteral("a")));
        LocalSettings reloaded(_path);
        QCOMPARE(reloaded.Keys(), QStringList{"b"});
    }

    // The file is replaced whole and is readable by its owner only; no temporary is left.
    void fileIsReplacedWhole()
    {
        LocalSettings settings(_path);
        for (int i = 0; i < 20; ++i)
            settings.SetInt64(QStringLiteral("counter"), i);
        const QFileInfo info(_path);
        QCOMPARE(info.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFileDevice::Permissions());
        QCOMPARE(QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"settings.json"});
        QFile file(_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QJsonDocument::fromJson(file.readAll()).isObject());
    }

    // A save that fails leaves memory as it was and tells the caller.
    void failedSaveChangesNothing()
    {
        QFile blocker(_dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LocalSettings settings(_dir->filePath(QStringLiteral("blocker/settings.json")));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 settings.SetString(QStringLiteral("a"), QStringLiteral("1")));
        QVERIFY(!settings.Contains(QStringLiteral("a")));
    }

    void unreadableFileIsKeptAside()
    {
        QDir().mkpath(QFileInfo(_path).absolutePath());
        QFile file(_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"Version\": 1, \"Values\": {\"a\"");
        file.close();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept as .*settings.json.corrupt"));
        LocalSettings settings(_path);
        QVERIFY(settings.Keys().isEmpty());
        QFile aside(_path + QStringLiteral(".corrupt"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), QByteArray("{\"Version\": 1, \"Values\": {\"a\""));

        settings.SetBoolean(QStringLiteral("b"), true);
        QCOMPARE(LocalSettings(_path).GetBoolean(QStringLiteral("b")), std::optional<bool>(true));
    }

    void unreadableEntryIsLeftOut()
    {
        QDir().mkpath(QFileInfo(_path).absolutePath());
        QFile file(_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"Version\": 1, \"Values\": {"
                   "\"good\": {\"Kind\": \"String\", \"Value\": \"kept\"},"
                   "\"badKind\": {\"Kind\": \"Colour\", \"Value\": \"red\"},"
                   "\"badValue\": {\"Kind\": \"Boolean\", \"Value\": \"yes\"}}}");
        file.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable entry \"badKind\""));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable entry \"badValue\""));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept as"));
        LocalSettings settings(_path);
        QCOMPARE(settings.Keys(), QStringList{"good"});
        QVERIFY(QFile::exists(_path + QStringLiteral(".corrupt")));
    }

    void applicationDataUsesTheXdgFolders()
    {
        ApplicationData& current = ApplicationData::Current();
        const QString local = current.LocalFolder();
        QCOMPARE(local, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/pemberlux"));
        QVERIFY(QFileInfo(local).isDir());
        QCOMPARE(current.LocalSettings().FilePath(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/pemberlux/settings.json"));
        QCOMPARE(&ApplicationData::Current(), &current);
    }

private:
    std::unique_ptr<QTemporaryDir> _dir;
    QString _path;
};

QTEST_GUILESS_MAIN(tst_LocalSettings)
#include "tst_LocalSettings.moc"
