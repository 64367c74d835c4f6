#pragma once
// Recorded off-air television on the main API of the user's region: regions, their
// channels and recording dates, programmes by letter, title, channel and dates, the most
// popular programmes, searches, and adding a recording to the user's workspace.
//
// Every list answer must be a JSON array: JSON null fails the call with
// ArgumentNullException instead of giving no list. Channel lists come back ordered by
// SortOrder, ties in answer order.
#include "records/LoginToken.h"
#include "records/SkyvChannel.h"
#include "records/SkyvDateRange.h"
#include "records/SkyvProgramme.h"
#include "records/SkyvRegion.h"
#include "records/SkyvSearchVideo.h"
#include "rest/AddVideoToWorkspaceServerResponse.h"
#include "rest/OnlineApis.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>

namespace OnlineApis {

class SkyvaultApis : public SignedInApi
{
public:
    // The error body of a refused workspace addition.
    using AddVideoToWorkspaceServerResponse = OnlineApis::AddVideoToWorkspaceServerResponse;

    static constexpr int POPULAR_PAGE_LIMIT = 18;

    // Fails with a format error when the endpoint text is not an absolute address.
    SkyvaultApis(const QString& endpointText, LoginToken loginToken);

    QCoro::Task<QList<SkyvRegion>> GetRegions(CancellationToken cancelToken) const;
    QCoro::Task<QList<std::shared_ptr<SkyvSearchVideo>>> SearchInRegion(SkyvRegion region, QString query,
                                                                        CancellationToken cancelToken) const;
    QCoro::Task<QList<SkyvChannel>> GetChannelsInRegion(SkyvRegion region,
                                                        CancellationToken cancelToken) const;
    QCoro::Task<QList<SkyvChannel>> GetChannelsInRegionById(QUuid regionId,
                                                            CancellationToken cancelToken) const;
    // "from" and "to" are the values' own calendar dates: no time zone conversion, no time of day.
    QCoro::Task<QList<SkyvProgramme>> GetProgrammesInChannelByDates(SkyvRegion region, SkyvChannel channel,
                                                                    QDateTime startDate, QDateTime endDate,
                                                                    CancellationToken cancelToken) const;
    // The letter "#" (the page's digits-and-symbols entry) is asked for as "$".
    QCoro::Task<QStringList> GetProgrammesNamesByLetter(SkyvRegion region, QString letter,
                                                        CancellationToken cancelToken) const;
    QCoro::Task<QStringList> GetTitlesByLetter(SkyvRegion region, QString letter,
                                               CancellationToken cancelToken) const;
    QCoro::Task<QList<SkyvProgramme>> GetProgrammesByTitle(SkyvRegion region, QString title,
                                                           CancellationToken cancelToken) const;
    // Addressed by the region's numeric Id, unlike every other region call.
    QCoro::Task<QList<SkyvProgramme>> GetMostPopularProgrammes(SkyvRegion region, qint32 page,
                                                               CancellationToken cancelToken) const;
    // nullopt when the answer is JSON null.
    QCoro::Task<std::optional<SkyvDateRange>>
    GetDateRangeForRegionRecording(SkyvRegion region, CancellationToken cancelToken) const;
    // The server's answer text, or its message when it refuses (HTTP 400); a null text when
    // either says nothing. A programme without a GlobalId fails with InvalidOperationException
    // before anything is sent.
    QCoro::Task<QString> AddVideoToWorkspace(SkyvProgramme program, CancellationToken cancelToken) const;
};

} // namespace OnlineApis
