#pragma once
// One item of the local upload queue.
#include "platform/system/Cancellation.h"
#include "records/RecordMacros.h"

#include <QUrl>

class UploadVideo : public NotifyingRecord
{
    Q_OBJECT
    PX_NOTIFYING(QString, Title)
    // Preview image of the file (an image address for QML); run time only.
    PX_NOTIFYING_RUNTIME(QUrl, Thumbnail)
    // Full path of the local video file.
    PX_NOTIFYING(QString, Path)
    PX_NOTIFYING(quint64, Size)
    // As read from the file's video properties.
    PX_NOTIFYING(qint64, Duration)
    PX_NOTIFYING(QString, Description)
    // A rating code of the region's scale.
    PX_NOTIFYING(QString, Rating)
    PX_NOTIFYING(bool, IsBeingUploaded)
    PX_NOTIFYING(bool, HasUploadSucceeded)
    // Fraction done, stored as given.
    PX_NOTIFYING(double, UploadProgress)
    PX_COMMAND(EditDescriptionCommand)
    PX_COMMAND(UploadCommand)
    PX_COMMAND(StopUploadCommand)
    PX_COMMAND(RemoveFromListCommand)
    PX_COMMAND(DeleteCommand)

public:
    UploadVideo() = default;

    // Stops the running upload; run time only, not in JSON.
    const std::shared_ptr<CancellationTokenSource>& CancelTokenSource() const { return _cancelTokenSource; }
    void SetCancelTokenSource(std::shared_ptr<CancellationTokenSource> value)
    {
        _cancelTokenSource = std::move(value);
    }

private:
    std::shared_ptr<CancellationTokenSource> _cancelTokenSource;
};
