// Device and package information, and the gzip helper.
#include "platform/diagnostics/DeviceInfo.h"
#include "platform/diagnostics/Gzip.h"
#include "platform/diagnostics/PackageInfo.h"
#include "platform/system/Errors.h"

#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

// Checks the firmware texts, the hashed machine id, version parsing, the package data and the gzip
// helper, using temporary files, the running machine and zlib as references. Slots build their own
// input, and those with a _data partner run once per row, which they read back with QFETCH. The
// application version is the one thing a slot changes for the whole process: packageInformation
// sets it and clears it again.
class tst_DeviceInfo : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFirmwareDescription()
    {
        QTemporaryDir dmi;
        QFile product(dmi.filePath(QStringLiteral("product_name")));
        QVERIFY(product.open(QIODevice::WriteOnly));
        product.write("ThinkPad X1 Carbon Gen 9\n");
        // Closing flushes the buffered text to disk; DeviceInfo is given just the folder and reads
        // the files by itself.
        product.close();
        QFile vendor(dmi.filePath(QStringLiteral("sys_vendor")));
        QVERIFY(vendor.open(QIODevice::WriteOnly));
        // The blanks and the newline must be trimmed, so "  LENOVO  \n" reads back as "LENOVO".
        vendor.write("  LENOVO  \n");
        vendor.close();
        const DeviceInfo device(dmi.path());
        QCOMPARE(device.SystemProductName(), QStringLiteral("ThinkPad X1 Carbon Gen 9"));
        QCOMPARE(device.SystemManufacturer(), QStringLiteral("LENOVO"));
        QVERIFY(!device.FriendlyName().isEmpty());
    }

    void missingFirmwareFilesGiveEmptyTexts()
    {
        const DeviceInfo device(QStringLiteral("/nonexistent/dmi"));
        QCOMPARE(device.SystemProductName(), QString());
        QCOMPARE(device.SystemManufacturer(), QString());
    }

    void machineIdIsHashedNotShown()
    {
        const QString hash = DeviceInfo::MachineIdHash();
        const QByteArray machineId = QSysInfo::machineUniqueId();
        // Where the system gives no machine id there is nothing to hash, and the text has to be
        // empty.
        if (machineId.isEmpty()) {
            QCOMPARE(hash, QString());
            return;
        }
        QCOMPARE(hash.size(), 32);
        // A second call must give the same text, so the hash can't be salted anew each time.
        QCOMPARE(hash, DeviceInfo::MachineIdHash());
        QVERIFY(!hash.contains(QString::fromLatin1(machineId.left(8))));
        QVERIFY(!hash.contains(QSysInfo::machineHostName()));
    }

    void packageVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsed");
        QTest::newRow("three parts") << QStringLiteral("1.4.12") << QStringLiteral("1.4.12.0");
        QTest::newRow("four parts") << QStringLiteral("2.0.5.7") << QStringLiteral("2.0.5.7");
        QTest::newRow("empty") << QString() << QStringLiteral("0.0.0.0");
        QTest::newRow("garbage part") << QStringLiteral("1.x.3") << QStringLiteral("1.0.3.0");
        QTest::newRow("too large part") << QStringLiteral("70000.1") << QStringLiteral("0.1.0.0");
    }
    void packageVersion()
    {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        QCOMPARE(PackageVersion::Parse(text).ToString(), parsed);
    }

    void packageInformation()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4"));
        const PackageVersion version = PackageInfo::Version();
        QCOMPARE(version.Major, quint16(3));
        // Build is the third part of the text, 4 in "3.1.4".
        QCOMPARE(version.Build, quint16(4));
        QCOMPARE(PackageInfo::DisplayName(), QStringLiteral("Pemberlux"));
        QVERIFY(!PackageInfo::PublisherDisplayName().isEmpty());
        const QDateTime installed = PackageInfo::InstalledDate();
        QVERIFY(installed.isValid());
        // The modification time of the executable stands for the install date.
        QCOMPARE(installed, QFileInfo(QCoreApplication::applicationFilePath()).lastModified());
        QCoreApplication::setApplicationVersion(QString());
        QCOMPARE(PackageInfo::Version().ToString(), QStringLiteral("0.1.0.0"));
    }

    void gzipRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("{\"name\":\"x\"}\n{\"name\":\"y\"}\n");
        // Random bytes don't shrink, so the compressed form is about as long as the 300 KiB put
        // in.
        QByteArray random(300 * 1024, Qt::Uninitialized);
        for (auto& byte : random)
            byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
        QTest::newRow("large, incompressible") << random;
    }
    void gzipRoundTrip()
    {
        QFETCH(QByteArray, data);
        const QByteArray compressed = Gzip::Compress(data);
        QVERIFY(compressed.startsWith("\x1f\x8b"));
        QCOMPARE(Gzip::Decompress(compressed), data);
        // Any gzip reader takes it.
        z_stream stream{};
        // 15 is the largest window, and adding 16 makes zlib accept the gzip wrapper and no other.
        QCOMPARE(inflateInit2(&stream, 15 + 16), Z_OK);
        // The spare byte leaves room for output even in the empty row; total_out tells the real
        // length.
        QByteArray out(data.size() + 1, Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
        stream.avail_in = static_cast<uInt>(compressed.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        // Z_STREAM_END in a single call means the whole stream was there and its checksum and
        // length trailer matched.
        QCOMPARE(inflate(&stream, Z_FINISH), Z_STREAM_END);
        QCOMPARE(qsizetype(stream.total_out), data.size());
        inflateEnd(&stream);
    }

    void gzipRefusesBrokenInput()
    {
        const QByteArray compressed = Gzip::Compress(QByteArray(10000, 'a'));
        // Half a stream starts with a valid header but ends early, which must throw instead of
        // returning the part that could be read.
        QVERIFY_THROWS_EXCEPTION(FormatException, Gzip::Decompress(compressed.left(compressed.size() / 2)));
        QVERIFY_THROWS_EXCEPTION(FormatException, Gzip::Decompress(QByteArray("plain text")));
    }
};

QTEST_GUILESS_MAIN(tst_DeviceInfo)
#include "tst_deviceinfo.moc"
