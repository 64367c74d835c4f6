#pragma once
// A found recorded-television programme: the match split out of its title and description,
// or, for a hit in its captions, the caption fragment and the time of the hit.
#include "records/RecordMacros.h"
#include "records/SkyvProgramme.h"
#include "records/SkyvSubTitleHit.h"

#include <QList>

class SkyvSearchVideo : public NotifyingRecord, public SkyvProgramme
{
    Q_OBJECT
    // The programme's own fields, published as properties of this record (they store silently).
    PX_INHERITED(qint32, Id)
    PX_INHERITED(QString, Title)
    PX_INHERITED(QString, TimeZone)
    PX_INHERITED(std::optional<QUuid>, GlobalId)
    PX_INHERITED(std::optional<QDateTime>, StopTime)
    PX_INHERITED(QString, ProgramId)
    PX_INHERITED(QString, Thumbnail)
    PX_INHERITED(std::optional<QDateTime>, StartTime)
    PX_INHERITED(QString, RegionCode)
    PX_INHERITED(QString, PreviewUrl)
    PX_INHERITED(QString, RatingCode)
    PX_INHERITED(QString, Description)
    PX_INHERITED(QString, ChannelName)
    PX_INHERITED(std::optional<QDateTime>, CreatedDate)
    PX_INHERITED(QJsonValue, CridItem)
    PX_INHERITED(QJsonValue, CridSeries)
    PX_INHERITED(bool, ShowLicence)

    // The query matched title or description, else the captions.
    PX_SILENT(bool, IsHitInTitleDesc)
    PX_SILENT(QList<SkyvSubTitleHit>, SubtitleHits)
    PX_NOTIFYING(QString, PreTextTitleSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, TitleSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, PostTextTitleSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, PreTextSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, SearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, PostTextSearchText, QStringLiteral(""))
    // "[hh:mm:ss AM]" of the caption hit.
    PX_NOTIFYING(QString, SearchCaptionTime, QStringLiteral("[n/a]"))
    PX_NOTIFYING(QString, PreTextSearchCaption, QStringLiteral(""))
    PX_NOTIFYING(QString, CaptionSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, PostTextSearchCaption, QStringLiteral(""))

public:
    SkyvSearchVideo() = default;

    // Splits the title and, by IsHitInTitleDesc, the description or the first caption hit.
    void CalculateSearchHighlightingText(const QString& query);
};
