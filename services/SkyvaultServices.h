#pragma once
// Recorded television by region, channel and date, with the user's sign-in token. Almost
// everything forwards to the recorded-television client; for a user of the United Kingdom
// the London region is presented as "England/Wales".
#include "records/LoginToken.h"
#include "rest/SkyvaultApis.h"

class Settings;

class SkyvaultServices
{
public:
    static inline const QString UK_REGION = QStringLiteral("GB");
    static inline const QString LONDON_CODE = QStringLiteral("LDN");
    static constexpr qint32 LONDON_ID = 1;
    static inline const QString ENGLAND_WALES = QStringLiteral("England/Wales");

    // Fails when the settings' region has no main API address.
    SkyvaultServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }

    // The regions as the service lists them; for a "GB" user (any case) the one whose Code
    // is "LDN" (any case) or whose Id is 1 is named "England/Wales".
    QCoro::Task<QList<SkyvRegion>> GetRegions(CancellationToken cancellationToken) const;
    QCoro::Task<QList<SkyvChannel>> GetChannelsInRegion(CancellationToken cancellationToken,
                                                        SkyvRegion region) const;
    QCoro::Task<QList<SkyvChannel>> GetChannelsInRegionsById(CancellationToken cancellationToken,
                                                             QUuid regionId) const;
    // With no range from the service: an empty Code and both dates the minimum date.
    QCoro::Task<SkyvDateRange> GetDateRangeForRegionRecording(CancellationToken cancellationToken,
                                                              SkyvRegion region) const;
    QCoro::Task<QStringList> GetTitlesByLetter(CancellationToken cancellationToken, SkyvRegion region,
                                               QString letter) const;
    QCoro::Task<QStringList> GetProgrammesNamesByLetter(CancellationToken cancellationToken,
                                                        SkyvRegion region, QString letter) const;
    QCoro::Task<QList<SkyvProgramme>> GetProgrammesByTitle(CancellationToken cancellationToken,
                                                           SkyvRegion region, QString title) const;
    QCoro::Task<QList<SkyvProgramme>> GetProgrammesInChannelByDates(CancellationToken cancellationToken,
                                                                    SkyvRegion region, SkyvChannel channel,
                                                                    QDateTime fromDate,
                                                                    QDateTime toDate) const;
    QCoro::Task<QList<SkyvProgramme>> GetMostPopularProgrammes(CancellationToken cancellationToken,
                                                               SkyvRegion region, qint32 page) const;
    QCoro::Task<QList<std::shared_ptr<SkyvSearchVideo>>>
    SearchInRegion(CancellationToken cancellationToken, SkyvRegion region, QString query) const;
    QCoro::Task<QString> AddVideoToWorkspace(CancellationToken cancellationToken,
                                             SkyvProgramme programme) const;

    // The earliest date a date-time holds, as the default range gives it.
    static QDateTime MinimumDate();

private:
    QCoro::Task<QList<SkyvRegion>> GetUkRegions(CancellationToken cancellationToken) const;

    // Read again by every region look-up.
    Settings& _settings;
    ::LoginToken _loginToken;
    OnlineApis::SkyvaultApis _skyvaultApis;
};
