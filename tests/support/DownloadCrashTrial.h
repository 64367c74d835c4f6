#pragma once
// One trial of the kill test of offline downloads: a child process starts the download of
// a video (two chapters and a thumbnail) from the local service, which serves it under a
// rate limit; the child is killed with SIGKILL at a random moment; a new child lists the
// downloads, reattaches and finishes it; the files are then compared by SHA-256 with the
// served ones. The served files are made once per DownloadCrashBed and reused by its trials.
//
//     DownloadCrashBed bed(200 * 1024 * 1024);
//     const DownloadCrashBed::Result result = bed.RunTrial(seed);
//     QVERIFY2(result.identical, qPrintable(result.detail));
#include "fakeservice/FakeService.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class DownloadCrashBed
{
public:
    struct Result
    {
        bool identical = false;
        // When the kill came, in milliseconds after the download was started.
        int killedAfterMs = 0;
        QString detail;
    };

    // The total size of the two chapters; the rate limit lets a download take about two
    // seconds, so that kills fall in every phase of it.
    explicit DownloadCrashBed(qint64 videoBytes);
    ~DownloadCrashBed();

    // Each trial downloads into fresh XDG folders of its own.
    Result RunTrial(quint32 seed);

    // The child's modes, run by OfflineDownloadChild's main.
    static int ChildMain(int argc, char** argv);

private:
    QString WritePlan(const QString& folder) const;

    std::unique_ptr<FakeService> _service;
    QTemporaryDir _served;
    QStringList _servedFiles;
    QList<QByteArray> _hashes;
    qint64 _bytesPerSecond = 0;
};
