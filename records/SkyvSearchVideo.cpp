/*
 * Fills the highlight properties of a recorded-television result from fields that must already be
 * set. The title is handled first; then either the description or the first caption hit is split,
 * not both.
 */
#include "records/SkyvSearchVideo.h"

#include "records/SearchHighlighting.h"

#include <QLocale>

using namespace SearchHighlighting;

void SkyvSearchVideo::CalculateSearchHighlightingText(const QString& query)
{
    if (!Title.isNull())
        Apply(*this, PlainSplit(Title, query), &SkyvSearchVideo::SetPreTextTitleSearchText,
              &SkyvSearchVideo::SetTitleSearchText, &SkyvSearchVideo::SetPostTextTitleSearchText);
    // A title or description hit ends here, so the caption time stays "[n/a]" unless it was set
    // earlier.
    if (IsHitInTitleDesc()) {
        if (!Description.isNull())
            Apply(*this, DescriptionSplit(Description, query), &SkyvSearchVideo::SetPreTextSearchText,
                  &SkyvSearchVideo::SetSearchText, &SkyvSearchVideo::SetPostTextSearchText);
        return;
    }
    // The caption time is start plus offset, so without a hit or a valid start nothing can be
    // worked out.
    if (SubtitleHits().isEmpty() || !StartTime || !StartTime->isValid())
        return;
    const SkyvSubTitleHit& hit = SubtitleHits().first();
    // The offset is in milliseconds: a start of 20:00:00 and an offset of 90500 give 20:01:30.5,
    // shown as "[08:01:30 PM]" in an English locale.
    const QDateTime at = StartTime->addMSecs(hit.HitStartTime);
    SetSearchCaptionTime(u'[' + QLocale().toString(at, QStringLiteral("hh:mm:ss AP")) + u']');
    // The time is already set by now, so a hit without text still shows when it occurred.
    if (hit.SrtFragment.isEmpty())
        return;
    Apply(*this, DescriptionSplit(hit.SrtFragment, query), &SkyvSearchVideo::SetPreTextSearchCaption,
          &SkyvSearchVideo::SetCaptionSearchText, &SkyvSearchVideo::SetPostTextSearchCaption);
}
