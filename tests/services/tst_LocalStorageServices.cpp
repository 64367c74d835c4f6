// Reattaching the downloads of every user at start, and the transfer groups it asks.
#include "platform/storage/ApplicationData.h"
#include "platform/transfer/BackgroundDownloader.h"
#include "services/LocalStorageServices.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

class FakeTransfer : public IDownloadOperation
{
public:
    explicit FakeTransfer(BackgroundTransferStatus status) { _progress.Status = status; }

    BackgroundDownloadProgress Progress() const override { return _progress; }
    QUrl RequestedUri() const override { return QUrl(QStringLiteral("https://media.example/chapter")); }
    QString ResultFile() const override { return QStringLiteral("/tmp/chapter"); }
    BackgroundTransferCostPolicy CostPolicy() const override { return BackgroundTransferCostPolicy::Default; }
    void Pause() override { _progress.Status = BackgroundTransferStatus::PausedByApplication; }
    void Resume() override { _progress.Status = BackgroundTransferStatus::Running; }
    void Cancel() override { _progress.Status = BackgroundTransferStatus::Canceled; }

private:
    BackgroundDownloadProgress _progress;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestLocalStorageServices : public QObject
{
    Q_OBJECT

private slots:
    void reattachPreparesEveryUserFolder()
    {
        const QDir local(ApplicationData::Current().LocalFolder());
        QVERIFY(local.mkpath(QStringLiteral("new@user")));
        QVERIFY(local.mkpath(QStringLiteral("old@user/VideosDownload")));
        const QString running = QStringLiteral("0b3a7f52-6d1e-4c8b-9a2f-5e7d1c3b9a40");
        const QString ended = QStringLiteral("9c1d2e3f-4a5b-4c6d-8e7f-0a1b2c3d4e5f");
        const QByteArray list = running.toUtf8() + "\r\n   \r\n" + ended.toUtf8() + "\r\n\r\n";
        const QString oldList = local.filePath(QStringLiteral("old@user/VideosDownload/DownloadsList.txt"));
        QVERIFY(WriteAll(oldList, list));
        // Not a user folder.
        QVERIFY(WriteAll(local.filePath(QStringLiteral("stray.txt")), "x"));
        BackgroundDownloader::AddToGroup(running,
                                         std::make_shared<FakeTransfer>(BackgroundTransferStatus::Running));
        BackgroundDownloader::AddToGroup(ended,
                                         std::make_shared<FakeTransfer>(BackgroundTransferStatus::Completed));

        TestSupport::Run(LocalStorageServices::ReattachAllDownloadsForAllUsers());

        const QString newList = local.filePath(QStringLiteral("new@user/VideosDownload/DownloadsList.txt"));
        QVERIFY(QFileInfo(newList).isFile());
        QCOMPARE(QFileInfo(newList).size(), 0);
        // The list is left for the listing to tidy.
        QCOMPARE(ReadAll(oldList), list);
        QCOMPARE(ReadAll(local.filePath(QStringLiteral("stray.txt"))), QByteArray("x"));
    }

    void currentDownloadsOfAGroup()
    {
        const QString group = QStringLiteral("group-a");
        auto first = std::make_shared<FakeTransfer>(BackgroundTransferStatus::Running);
        auto paused = std::make_shared<FakeTransfer>(BackgroundTransferStatus::PausedNoNetwork);
        auto failed = std::make_shared<FakeTransfer>(BackgroundTransferStatus::Error);
        BackgroundDownloader::AddToGroup(group, first);
        BackgroundDownloader::AddToGroup(group, paused);
        BackgroundDownloader::AddToGroup(group, failed);
        BackgroundDownloader::AddToGroup(group, first);
        BackgroundDownloader::AddToGroup(QStringLiteral("group-b"),
                                         std::make_shared<FakeTransfer>(BackgroundTransferStatus::Running));

        auto current =
            TestSupport::Run(BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(group));
        QCOMPARE(current.size(), 2);
        QCOMPARE(current[0], first);
        QCOMPARE(current[1], paused);

        first->Cancel();
        BackgroundDownloader::RemoveFromGroup(group, paused);
        current = TestSupport::Run(BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(group));
        QVERIFY(current.isEmpty());
        QVERIFY(TestSupport::Run(
                    BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(QStringLiteral("none")))
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLocalStorageServices)
#include "tst_LocalStorageServices.moc"
