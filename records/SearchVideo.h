#pragma once
// A found video with the matched term split out of its title, series and description.
#include "records/Video.h"

class SearchVideo : public Video
{
    Q_OBJECT
    PX_NOTIFYING(QString, PreTextTitleSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, TitleSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, PostTextTitleSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, PreTextSeriesSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, SeriesSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, PostTextSeriesSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, PreTextSearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, SearchText, QStringLiteral(""))
    PX_NOTIFYING(QString, PostTextSearchText, QStringLiteral(""))

public:
    // Copies every property of `video` through JSON, then splits its title, series and
    // description (those that hold more than white space) around `query`.
    SearchVideo(const Video& video, const QString& query);
};
