#pragma once
// A downloaded, or downloading, video: a copy of the playable video that keeps one
// resolution per chapter, with the state of its background download.
#include "platform/system/Cancellation.h"
#include "platform/transfer/IDownloadOperation.h"
#include "records/RecordEnums.h"
#include "records/WebPlayerVideo.h"

#include <QList>
#include <functional>
#include <optional>

class LocalVideo : public WebPlayerVideo
{
    Q_OBJECT
    // The download has not finished.
    PX_NOTIFYING(bool, IsBeingDownloaded)
    PX_NOTIFYING(bool, IsInError)
    // The user paused the download.
    PX_NOTIFYING(bool, IsPaused)
    // The small thumbnail's address, else PLACEHOLDER_THUMBNAIL.
    PX_COMPUTED(QString, Thumbnail)
    // Fraction done; the setter keeps it within 0.0 to 1.0.
    PX_NOTIFYING_DECL(double, DownloadProgress)
    PX_NOTIFYING(bool, ShowLicence)
    PX_COMMAND(ResumeDownloadCommand)
    PX_COMMAND(PauseDownloadCommand)
    PX_COMMAND(CancelDownloadCommand)
    PX_COMMAND(DeleteCommand)

public:
    static inline const QString PLACEHOLDER_THUMBNAIL =
        QStringLiteral("ms-appx:///Assets/placeholder-icon.png");

    LocalVideo() = default;
    // Copies every property of `video` through JSON, then keeps for each chapter only its
    // best match for `preferredResolution`, always in the _480p slot. Throws as
    // WebPlayerResolutions::FindBestResolutionMatch does for a chapter without a usable
    // resolution (and NullReferenceException for one without resolutions).
    LocalVideo(const WebPlayerVideo& video, PlaybackResolutions preferredResolution, bool isbeingdownloaded,
               bool showlicence);

    // Run-time members: they exist only while the application runs and take no part in JSON.
    const std::optional<QList<DownloadOperationAndProgress>>& DownloadOperationsAndProgress() const
    {
        return _downloadOperationsAndProgress;
    }
    void SetDownloadOperationsAndProgress(std::optional<QList<DownloadOperationAndProgress>> value)
    {
        _downloadOperationsAndProgress = std::move(value);
    }
    const std::shared_ptr<CancellationTokenSource>& CancelTokenSource() const { return _cancelTokenSource; }
    void SetCancelTokenSource(std::shared_ptr<CancellationTokenSource> value)
    {
        _cancelTokenSource = std::move(value);
    }
    const std::function<void()>& RestartErrorDownloadFunction() const
    {
        return _restartErrorDownloadFunction;
    }
    void SetRestartErrorDownloadFunction(std::function<void()> value)
    {
        _restartErrorDownloadFunction = std::move(value);
    }

    // While downloading: marks the record paused and pauses the running transfers.
    void PauseDownload();
    // While downloading: clears the paused and error marks; after an error runs the restart
    // action (when there is one), otherwise resumes the transfers that are neither running
    // nor completed.
    void ResumeDownload();
    // While downloading: cancels the download's source and disposes of it.
    void CancelDownload();

private:
    std::optional<QList<DownloadOperationAndProgress>> _downloadOperationsAndProgress;
    std::shared_ptr<CancellationTokenSource> _cancelTokenSource;
    std::function<void()> _restartErrorDownloadFunction;
};
