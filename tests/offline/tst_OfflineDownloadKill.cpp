// A download killed with SIGKILL at a random moment is listed, reattached and finished by
// the next process, byte for byte. bench/bench_OfflineDownloadKill runs twenty trials.
#include "tests/support/DownloadCrashTrial.h"

#include <QRandomGenerator>
#include <QTest>

class TestOfflineDownloadKill : public QObject
{
    Q_OBJECT

private slots:
    void killedAtARandomMomentFinishesByteIdentical()
    {
        DownloadCrashBed bed(200 * 1024 * 1024);
        const quint32 base = QRandomGenerator::global()->generate();
        for (quint32 trial = 0; trial < 3; ++trial) {
            const DownloadCrashBed::Result result = bed.RunTrial(base + trial);
            QVERIFY2(result.identical, qPrintable(QStringLiteral("seed %1, killed after %2 ms: %3")
                                                      .arg(base + trial)
                                                      .arg(result.killedAfterMs)
                                                      .arg(result.detail)));
        }
    }
};

QTEST_GUILESS_MAIN(TestOfflineDownloadKill)
#include "tst_OfflineDownloadKill.moc"
