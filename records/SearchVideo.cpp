/*
 * Turns a library video into a search result: the record is copied, then its title, series and
 * description are each divided around the query into three highlight properties.
 */
#include "records/SearchVideo.h"

#include "foundation/JsonMapper.h"
#include "records/SearchHighlighting.h"

using namespace SearchHighlighting;

SearchVideo::SearchVideo(const Video& video, const QString& query)
{
    // The getters used below return "this" object's values, so they hold the video's texts only
    // after this copy.
    JsonMapper::CopyProperties(video, *this, Video::staticMetaObject);
    if (!Title().trimmed().isEmpty())
        Apply(*this, PlainSplit(Title(), query), &SearchVideo::SetPreTextTitleSearchText,
              &SearchVideo::SetTitleSearchText, &SearchVideo::SetPostTextTitleSearchText);
    if (!Series().trimmed().isEmpty())
        Apply(*this, PlainSplit(Series(), query), &SearchVideo::SetPreTextSeriesSearchText,
              &SearchVideo::SetSeriesSearchText, &SearchVideo::SetPostTextSeriesSearchText);
    // The description goes through DescriptionSplit, unlike the two short texts above. If it is
    // blank, its three parts keep their "" defaults.
    if (!Description().trimmed().isEmpty())
        Apply(*this, DescriptionSplit(Description(), query), &SearchVideo::SetPreTextSearchText,
              &SearchVideo::SetSearchText, &SearchVideo::SetPostTextSearchText);
}
