#pragma once
// The enumerations that records, settings and requests share. Their numeric values are
// their JSON form, and the widths are part of the contract.
#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <optional>

namespace RecordEnums {
Q_NAMESPACE

enum class PlaybackResolutions : qint32
{
    _240p = 0,
    _360p = 1,
    _480p = 2,
    _720p = 3,
    _1080p = 4
};
Q_ENUM_NS(PlaybackResolutions)

enum class RecordingResolutions : qint32
{
    _480p = 0,
    _720p = 1,
    _1080p = 2
};
Q_ENUM_NS(RecordingResolutions)

// The search call sends the member's name.
enum class SearchMatchType : qint32
{
    All = 0,
    Exact = 1,
    Related = 2
};
Q_ENUM_NS(SearchMatchType)

enum class SkyvSearchMatchType : qint32
{
    All = 0,
    TitleDesc = 1,
    Captions = 2
};
Q_ENUM_NS(SkyvSearchMatchType)

enum class SortOrders : qint32
{
    Title = 0,
    Date = 1,
    Popular = 2,
    AtoZ = 3,
    ZtoA = 4,
    MostRecent = 5,
    LeastRecent = 6,
    Classic = 7
};
Q_ENUM_NS(SortOrders)

enum class NotificationAlertType : qint16
{
    Other = 0,
    Alert = 1,
    Warning = 2,
    Info = 3,
    Success = 4
};
Q_ENUM_NS(NotificationAlertType)

// There is no status 0.
enum class NotificationStatus : qint16
{
    Received = 1,
    Seen = 2,
    Read = 3
};
Q_ENUM_NS(NotificationStatus)

enum class DownloadQuality : qint32
{
    RESOLUTION_240P = 0,
    RESOLUTION_360P = 1,
    RESOLUTION_480P = 2,
    RESOLUTION_720P = 3,
    RESOLUTION_1080P = 4
};
Q_ENUM_NS(DownloadQuality)

enum class ObjectIdType : qint32
{
    MASTER_OBJECT = 0,
    TRACKING_CODE = 1
};
Q_ENUM_NS(ObjectIdType)

// The member's name as declared ("_720p", "Exact"); empty for a value without a member.
template <class E> QString EnumName(E value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
}

// The member of that name (compared ignoring case), or std::nullopt.
template <class E> std::optional<E> EnumFromName(const QString& name)
{
    const QMetaEnum metaEnum = QMetaEnum::fromType<E>();
    for (int i = 0; i < metaEnum.keyCount(); ++i)
        if (name.compare(QLatin1StringView(metaEnum.key(i)), Qt::CaseInsensitive) == 0)
            return E(metaEnum.value(i));
    return std::nullopt;
}

} // namespace RecordEnums

using RecordEnums::DownloadQuality;
using RecordEnums::NotificationAlertType;
using RecordEnums::NotificationStatus;
using RecordEnums::ObjectIdType;
using RecordEnums::PlaybackResolutions;
using RecordEnums::RecordingResolutions;
using RecordEnums::SearchMatchType;
using RecordEnums::SkyvSearchMatchType;
using RecordEnums::SortOrders;
