/*
 * Describes a playlist both by video ids and by full video records, each in an observable list
 * behind a shared pointer. Whoever copies such a pointer shares the list, so a change made through
 * one holder is seen by the others. VideoCount is a property of its own and is not computed from
 * either list.
 */
#pragma once
// A playlist or the favourites list.
#include "foundation/ObservableCollection.h"
#include "records/RecordMacros.h"
#include "records/Video.h"

#include <QDateTime>
#include <QUuid>
#include <optional>

class Playlist : public NotifyingRecord
{
    Q_OBJECT
public:
    enum class PlaylistType : qint32
    {
        // Type starts with this value, so a record that never sets it counts as an ordinary
        // playlist.
        Playlist = 0,
        Favourites = 1
    };
    Q_ENUM(PlaylistType)

    using VideoIdList = std::shared_ptr<ObservableCollection<std::optional<QUuid>>>;
    using VideoList = std::shared_ptr<ObservableCollection<std::shared_ptr<Video>>>;

    PX_NOTIFYING(std::optional<QDateTime>, DateCreated)
    PX_NOTIFYING(std::optional<QDateTime>, DateModified)
    PX_NOTIFYING(std::optional<QUuid>, Id)
    PX_NOTIFYING(QString, Name)
    // 1 private, 2 school, 3 public (LibrariesServices::PrivacyIds).
    PX_NOTIFYING(qint32, PrivacyId)
    PX_NOTIFYING(PlaylistType, Type, PlaylistType::Playlist)
    PX_NOTIFYING(qint32, VideoCount)
    PX_NOTIFYING(QString, ShortCode)
    PX_NOTIFYING(VideoIdList, VideoIds, std::make_shared<ObservableCollection<std::optional<QUuid>>>())
    PX_NOTIFYING(VideoList, Videos, std::make_shared<ObservableCollection<std::shared_ptr<Video>>>())
    PX_COMMAND(SharePlaylistCommand)
    PX_COMMAND(RenamePlaylistCommand)
    PX_COMMAND(DeletePlaylistCommand)

public:
    // VideoIds and Videos start as empty lists.
    Playlist() = default;
};
