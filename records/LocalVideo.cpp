/*
 * Turns a playable video into its offline record and steers its background download. The
 * constructor copies the video and narrows each chapter to one resolution. Pause and resume act on
 * the transfers, and cancel on the cancellation source, that were attached through the setters;
 * without them, or when IsBeingDownloaded is false, the calls do nothing.
 */
#include "records/LocalVideo.h"

#include "foundation/JsonMapper.h"
#include "platform/system/Errors.h"

#include <cmath>

LocalVideo::LocalVideo(const WebPlayerVideo& video, PlaybackResolutions preferredResolution,
                       bool isbeingdownloaded, bool showlicence)
{
    SetIsBeingDownloaded(isbeingdownloaded);
    SetShowLicence(showlicence);
    JsonMapper::CopyProperties(video, *this, WebPlayerVideo::staticMetaObject);
    for (const auto& chapter : Chapters()) {
        if (!chapter || !chapter->Resolutions())
            throw NullReferenceException();
        const auto& resolutions = chapter->Resolutions();
        // Each chapter starts from the caller's preference, whatever the matcher does with its
        // argument.
        PlaybackResolutions wanted = preferredResolution;
        // The search must come before the slots are emptied. A 720p match then sits in _480p, so
        // the slot's name no longer tells the real resolution.
        auto best = WebPlayerResolutions::FindBestResolutionMatch(*resolutions, wanted);
        resolutions->Set_480p(std::move(best));
        resolutions->Set_240p(nullptr);
        resolutions->Set_360p(nullptr);
        resolutions->Set_720p(nullptr);
        resolutions->Set_1080p(nullptr);
    }
}

QString LocalVideo::Thumbnail() const
{
    const auto& thumbnail = WebPlayerThumbnail();
    // Only a null address falls back to the placeholder; an empty one is returned as it is.
    if (thumbnail && !thumbnail->SmallThumbUrl().isNull())
        return thumbnail->SmallThumbUrl();
    return PLACEHOLDER_THUMBNAIL;
}

// Out-of-range values are clamped, so 1.2 is stored as 1.0, and the notification goes out even
// when the value stays the same.
void LocalVideo::SetDownloadProgress(double value)
{
    // NaN would be written as "NaN" and shown as nothing; it counts as no progress.
    _pDownloadProgress = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    NotifyDownloadProgress();
}

void LocalVideo::PauseDownload()
{
    if (!IsBeingDownloaded() || !_downloadOperationsAndProgress)
        return;
    // The mark is set even when no transfer is running at this moment.
    SetIsPaused(true);
    for (const auto& pair : *_downloadOperationsAndProgress)
        if (pair.Operation && pair.Operation->Progress().Status == BackgroundTransferStatus::Running)
            pair.Operation->Pause();
}

void LocalVideo::ResumeDownload()
{
    if (!IsBeingDownloaded() || !_downloadOperationsAndProgress)
        return;
    // Read before the marks are cleared, because it decides between restart and resume.
    const bool wasInError = IsInError();
    SetIsPaused(false);
    SetIsInError(false);
    if (wasInError) {
        if (_restartErrorDownloadFunction)
            _restartErrorDownloadFunction();
        // After an error the old transfers are not resumed, even when there is no restart action.
        return;
    }
    for (const auto& pair : *_downloadOperationsAndProgress) {
        if (!pair.Operation)
            continue;
        const auto status = pair.Operation->Progress().Status;
        if (status != BackgroundTransferStatus::Completed && status != BackgroundTransferStatus::Running)
            pair.Operation->Resume();
    }
}

void LocalVideo::CancelDownload()
{
    // A second cancel finds the source disposed; there is nothing left to cancel.
    if (!IsBeingDownloaded() || !_cancelTokenSource || _cancelTokenSource->IsDisposed())
        return;
    _cancelTokenSource->Cancel();
    // Disposing makes a repeated call stop at the check above; IsBeingDownloaded is left unchanged
    // here.
    _cancelTokenSource->Dispose();
}
