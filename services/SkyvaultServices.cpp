/*
 * Passes television look-ups on to one client, bound at construction to the main API of the region
 * set at that time. Apart from the region list and the recording range, the methods return the
 * client's task itself, so the answer reaches the caller unchanged. The cancellation token comes
 * first here and goes to the client last. The settings are held by reference and must outlive this
 * object, because GetRegions reads the region again at each call while the client is not rebuilt.
 */
#include "services/SkyvaultServices.h"

#include "core/Settings.h"
#include "services/RegionalEndpoints.h"

// _loginToken is declared before _skyvaultApis, so its copy is made while the parameter still
// holds the token; the move into the client has to stay last.
SkyvaultServices::SkyvaultServices(Settings& settings, ::LoginToken loginToken)
    : _settings(settings), _loginToken(loginToken),
      _skyvaultApis(RegionalEndpoints::OnlineApiUrl(settings), std::move(loginToken))
{
}

QDateTime SkyvaultServices::MinimumDate()
{
    // A real date-time in local time, for which isNull() is false, so a missing range cannot be
    // recognised by a null date.
    return QDateTime(QDate(1, 1, 1), QTime(0, 0));
}

QCoro::Task<QList<SkyvRegion>> SkyvaultServices::GetRegions(CancellationToken cancellationToken) const
{
    // Decided at the call, before any request: "gb" takes the renaming path, "US" gets the
    // client's list untouched.
    if (_settings.Region().compare(UK_REGION, Qt::CaseInsensitive) == 0)
        return GetUkRegions(std::move(cancellationToken));
    return _skyvaultApis.GetRegions(std::move(cancellationToken));
}

QCoro::Task<QList<SkyvRegion>> SkyvaultServices::GetUkRegions(CancellationToken cancellationToken) const
{
    QList<SkyvRegion> regions = co_await _skyvaultApis.GetRegions(std::move(cancellationToken));
    // Either match is enough: Code "ldn" with Id 7 is renamed, and so is another Code with Id 1.
    // Only Name changes; Code and Id stay as the service sent them, so the region can still be
    // handed back in later look-ups. The loop needs the non-const reference, since a copy would
    // lose the new name.
    for (SkyvRegion& region : regions)
        if (region.Code.compare(LONDON_CODE, Qt::CaseInsensitive) == 0 || region.Id == LONDON_ID)
            region.Name = ENGLAND_WALES;
    co_return regions;
}

QCoro::Task<QList<SkyvChannel>> SkyvaultServices::GetChannelsInRegion(CancellationToken cancellationToken,
                                                                      SkyvRegion region) const
{
    return _skyvaultApis.GetChannelsInRegion(std::move(region), std::move(cancellationToken));
}

QCoro::Task<QList<SkyvChannel>>
SkyvaultServices::GetChannelsInRegionsById(CancellationToken cancellationToken, QUuid regionId) const
{
    // Asks for the channels of one region, despite the plural in the method's name.
    return _skyvaultApis.GetChannelsInRegionById(regionId, std::move(cancellationToken));
}

QCoro::Task<SkyvDateRange>
SkyvaultServices::GetDateRangeForRegionRecording(CancellationToken cancellationToken, SkyvRegion region) const
{
    auto range = co_await _skyvaultApis.GetDateRangeForRegionRecording(std::move(region),
                                                                       std::move(cancellationToken));
    // The range is optional in the client's answer but not in this method's result, so absence has
    // to be expressed by the default values below.
    if (range)
        co_return std::move(*range);
    SkyvDateRange none;
    none.Code = QStringLiteral("");
    none.StartDate = MinimumDate();
    none.EndDate = MinimumDate();
    co_return none;
}

QCoro::Task<QStringList> SkyvaultServices::GetTitlesByLetter(CancellationToken cancellationToken,
                                                             SkyvRegion region, QString letter) const
{
    return _skyvaultApis.GetTitlesByLetter(std::move(region), std::move(letter),
                                           std::move(cancellationToken));
}

QCoro::Task<QStringList> SkyvaultServices::GetProgrammesNamesByLetter(CancellationToken cancellationToken,
                                                                      SkyvRegion region, QString letter) const
{
    return _skyvaultApis.GetProgrammesNamesByLetter(std::move(region), std::move(letter),
                                                    std::move(cancellationToken));
}

QCoro::Task<QList<SkyvProgramme>> SkyvaultServices::GetProgrammesByTitle(CancellationToken cancellationToken,
                                                                         SkyvRegion region,
                                                                         QString title) const
{
    return _skyvaultApis.GetProgrammesByTitle(std::move(region), std::move(title),
                                              std::move(cancellationToken));
}

QCoro::Task<QList<SkyvProgramme>>
SkyvaultServices::GetProgrammesInChannelByDates(CancellationToken cancellationToken, SkyvRegion region,
                                                SkyvChannel channel, QDateTime fromDate,
                                                QDateTime toDate) const
{
    // Both dates have the same type, so the compiler would not notice them swapped: the start goes
    // before the end.
    return _skyvaultApis.GetProgrammesInChannelByDates(std::move(region), std::move(channel),
                                                       std::move(fromDate), std::move(toDate),
                                                       std::move(cancellationToken));
}

QCoro::Task<QList<SkyvProgramme>>
SkyvaultServices::GetMostPopularProgrammes(CancellationToken cancellationToken, SkyvRegion region,
                                           qint32 page) const
{
    return _skyvaultApis.GetMostPopularProgrammes(std::move(region), page, std::move(cancellationToken));
}

QCoro::Task<QList<std::shared_ptr<SkyvSearchVideo>>>
SkyvaultServices::SearchInRegion(CancellationToken cancellationToken, SkyvRegion region, QString query) const
{
    // These hits are shared objects, not values like the other look-ups' results;
    // SearchServices::SearchSkyvault computes its highlighted texts directly in them.
    return _skyvaultApis.SearchInRegion(std::move(region), std::move(query), std::move(cancellationToken));
}

QCoro::Task<QString> SkyvaultServices::AddVideoToWorkspace(CancellationToken cancellationToken,
                                                           SkyvProgramme programme) const
{
    return _skyvaultApis.AddVideoToWorkspace(std::move(programme), std::move(cancellationToken));
}
