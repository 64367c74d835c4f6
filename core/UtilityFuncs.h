#pragma once
// Small functions shared by pages, dialogs and services: age ratings by region, file
// sizes, sign-in helpers, the remote-file probe and a few helpers for Qt Quick views.
// The file-type tables are the nested MIMEAssistant (core/MIMEAssistant.h).
#include "platform/system/Cancellation.h"
#include "records/RecordEnums.h"
#include "records/WebPlayerResolutions.h"

#include <QMap>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <qcoro/qcorotask.h>

class UtilityFuncs
{
public:
    class MIMEAssistant;

    // Rating code (upper case) to the service's numeric rating id.
    using RatingMap = QMap<QString, qint16>;

    // "bytes", "KB" .. "YB": index = power of 1024.
    static const QStringList& SizeSuffixes();
    static const RatingMap& RATINGS_TO_RATINGSID_MAP_AU();
    static const RatingMap& RATINGS_TO_RATINGSID_MAP_NZ();
    static const RatingMap& RATINGS_TO_RATINGSID_MAP_UK();
    static const RatingMap& RATINGS_TO_RATINGSID_MAP_ZA();

    // Region ignoring case, rating upper-cased; anything unknown gives 0.
    static qint16 RatingToRatingId(const QString& region, const QString& rating);
    // The rating codes a user with the allowed-rating bit mask may choose, in display order.
    static QStringList EnumerateRatingsForRegionAndUserAllowedRatingLevel(const QString& region,
                                                                          int userallowedrating);

    // Stored texts ("240" .. "1080") to resolutions and back; anything else is 720.
    static PlaybackResolutions StringToPlaybackResolution(const QString& resolution);
    static QString PlaybackResolutionToString(PlaybackResolutions resolution);
    static RecordingResolutions StringToRecordingResolution(const QString& resolution);
    static QString RecordingResolutionToString(RecordingResolutions resolution);
    // Pixel heights; a value outside the mapping throws NotSupportedException.
    static int RecordingResolutionToVideoHeight(RecordingResolutions resolution);
    static RecordingResolutions VideoHeightToRecordingResolution(int height);

    // The resolution of a chapter to play or download when `preferredResolution` is wanted:
    // the highest one with an address (not empty or white space) not above it, else the
    // lowest one above it. The first form writes the resolution chosen back through its
    // pointer. No usable resolution throws NullReferenceException ("All video resolution
    // have null/empty video urls"); a value outside the enumeration NotSupportedException.
    static std::shared_ptr<WebPlayerResolution>
    FindBestResolutionMatch(const WebPlayerResolutions& chapterResolutions,
                            PlaybackResolutions* preferredResolution);
    static std::shared_ptr<WebPlayerResolution>
    FindBestResolutionMatch(const WebPlayerResolutions& chapterResolutions,
                            PlaybackResolutions preferredResolution);

    // "0.0 bytes", else the count scaled to its power of 1024, one decimal, in the number
    // format of the current locale: 1536 gives "1.5 KB".
    static QString SizeSuffix(quint64 value);

    // One at sign, no white space, and no leading "_", "-", "." or digit, after trimming.
    // A null text is a caller error (ArgumentNullException).
    static bool IsLikelyAnEmailAddress(const QString& email);

    // True when the machine belongs to a DNS domain (the local domain name of its resolver
    // configuration). Never throws; an error gives false.
    static bool IsDomainJoined();
    static bool IsDomainJoined(const std::function<QString()>& localDomainName);

    // Whether the first five bytes of the file can be fetched: a ranged GET that waits for
    // the answer's headers only, gives up after REMOTE_FILE_PROBE_TIMEOUT (scaled), and
    // answers true for any 2xx status. The time-out and every failure give false; only the
    // caller's own cancellation throws (OperationCanceledException).
    static QCoro::Task<bool> DoesRemoteFileExists(CancellationToken cancelToken, QString fileurl);
    static constexpr std::chrono::seconds REMOTE_FILE_PROBE_TIMEOUT{2};

    // Depth-first search of the item tree below control, in child order: the first item of
    // type T (with that objectName, for the second form), or null.
    template <typename T> static T* FindChildControl(QQuickItem* control)
    {
        return FindChildControlImpl<T>(control, nullptr);
    }
    template <typename T> static T* FindChildControl(QQuickItem* control, const QString& ctrlName)
    {
        return FindChildControlImpl<T>(control, &ctrlName);
    }

    // Makes a ListView or GridView build its delegates again (the choice of delegate may have
    // changed), hidden while it does, keeping its scroll position when asked to.
    static void ReevaluateItemTemplateSelector(QQuickItem* view, bool restoreScrollPos);

    // Tile size of a wrapping grid. NaN means automatic.
    struct GridItemSize
    {
        double ItemWidth = std::numeric_limits<double>::quiet_NaN();
        double ItemHeight = std::numeric_limits<double>::quiet_NaN();
    };
    // From the current tile width (NaN when not set yet), the desired tile width, the grid's
    // new width and the tiles' width-to-height ratio.
    static GridItemSize ComputeGridViewItemWidthHeight(double currentItemWidth, double desiredItemWidth,
                                                       double newItemWidth, double ratioWidthToHeight);
    // The same on an object that carries the tile size as the properties "ItemWidth" and
    // "ItemHeight" and the desired width as "Tag" (a page or the grid's panel item).
    static void ComputeGridViewItemWidthHeight(QObject* control, double newItemWidth,
                                               double ratioWidthToHeight);

    // Empties a frame's page cache by setting its cache size to 0 and back.
    template <typename TFrame> static void ClearFrameAndCache(TFrame& frame)
    {
        const auto cacheSize = frame.CacheSize();
        frame.SetCacheSize(0);
        frame.SetCacheSize(cacheSize);
    }

private:
    template <typename T> static T* FindChildControlImpl(QQuickItem* control, const QString* ctrlName)
    {
        if (!control)
            return nullptr;
        const QList<QQuickItem*> children = control->childItems();
        for (QQuickItem* child : children) {
            if (auto* match = qobject_cast<T*>(child);
                match && (!ctrlName || child->objectName() == *ctrlName))
                return match;
            if (T* found = FindChildControlImpl<T>(child, ctrlName))
                return found;
        }
        return nullptr;
    }
};
