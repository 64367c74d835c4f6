#pragma once
// A found offline video with the matched term split out of its title, series and
// description.
#include "records/LocalVideo.h"

class SearchLocalVideo : public LocalVideo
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
    // Copies every property of `video` that has a setter through JSON, then splits its
    // title, series name and description (those that hold more than white space).
    SearchLocalVideo(const LocalVideo& video, const QString& query);
};
