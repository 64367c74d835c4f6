#pragma once
// The video player page's navigation parameter. The opening page passes the object itself
// (QVariant::fromValue(std::make_shared<VideoPlayerPageParams>(...))), not JSON text, because
// it carries the opening page's dialogs; only `Param` is JSON text, the record to play. The
// dialogs belong to the opening page and may be gone by the time the player uses them.
// The player names it VideoPlayerPage::VideoPlayerPageParams.
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <memory>

class AddToPlaylistContentDialog;
class DownloadContentDialog;
class ShareVideoContentDialog;

class VideoPlayerPageParams
{
    Q_GADGET
public:
    // The record type `Param` is read as.
    enum class ParamType : qint32
    {
        Video = 0,
        CurriculumVideo = 1,
        TvProgrammesData = 2,
        LocalVideo = 3
    };
    Q_ENUM(ParamType)

    ParamType TypeParam = ParamType::Video;
    QString Param;

    // Each may be empty.
    QPointer<DownloadContentDialog> ParentDownloadDialog;
    QPointer<ShareVideoContentDialog> ParentShareVideoDialog;
    QPointer<AddToPlaylistContentDialog> ParentAddToPlaylistDialog;
};

Q_DECLARE_METATYPE(std::shared_ptr<VideoPlayerPageParams>)
