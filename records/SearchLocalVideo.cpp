/*
 * Builds a search result from an offline video in two stages. The whole source record is copied
 * first; title, series name and description are then each cut into the text before, at and after
 * the match.
 */
#include "records/SearchLocalVideo.h"

#include "foundation/JsonMapper.h"
#include "records/SearchHighlighting.h"

using namespace SearchHighlighting;

SearchLocalVideo::SearchLocalVideo(const LocalVideo& video, const QString& query)
{
    // Must come first, because the tests and splits below read this object's own copies.
    // LocalVideo's meta-object does not list the highlight properties declared here.
    JsonMapper::CopyProperties(video, *this, LocalVideo::staticMetaObject);
    // Trimming serves the test alone: the split gets the title with its outer spaces. A blank
    // title leaves its three parts at "".
    if (!Title().trimmed().isEmpty())
        Apply(*this, PlainSplit(Title(), query), &SearchLocalVideo::SetPreTextTitleSearchText,
              &SearchLocalVideo::SetTitleSearchText, &SearchLocalVideo::SetPostTextTitleSearchText);
    if (!SeriesName().trimmed().isEmpty())
        Apply(*this, PlainSplit(SeriesName(), query), &SearchLocalVideo::SetPreTextSeriesSearchText,
              &SearchLocalVideo::SetSeriesSearchText, &SearchLocalVideo::SetPostTextSeriesSearchText);
    if (!Description().trimmed().isEmpty())
        Apply(*this, DescriptionSplit(Description(), query), &SearchLocalVideo::SetPreTextSearchText,
              &SearchLocalVideo::SetSearchText, &SearchLocalVideo::SetPostTextSearchText);
}
