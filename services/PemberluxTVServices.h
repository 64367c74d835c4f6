#pragma once
// The curated television-programme catalogue. It needs no sign-in token: its client
// authenticates with its fixed key. Every programme it hands out carries its link template,
// the programme's path on the catalogue's web site.
#include "rest/PemberluxTVApis.h"

class Settings;

class PemberluxTVServices
{
public:
    // Fails when the settings' region has no main API address.
    explicit PemberluxTVServices(Settings& settings);

    // The programme pages fail with InvalidOperationException when the service sends no
    // answer, or an answer without its programme list.
    QCoro::Task<TVFeatured> GetFeaturedTopics(CancellationToken cancellationToken) const;
    QCoro::Task<std::optional<TVTopics>> GetTopics(CancellationToken cancellationToken, qint32 page) const;
    QCoro::Task<TVProgrammes> GetProgramsByTopic(CancellationToken cancellationToken, TVTopic topic,
                                                 qint32 page) const;
    QCoro::Task<std::optional<TVSubjects>> GetSubjects(CancellationToken cancellationToken,
                                                       qint32 page) const;
    QCoro::Task<TVProgrammes> GetProgramsBySubject(CancellationToken cancellationToken, TVSubject subject,
                                                   qint32 page) const;
    QCoro::Task<std::optional<TVCurators>> GetCurators(CancellationToken cancellationToken) const;
    QCoro::Task<TVCuratorRecommendations> GetCuratorRecommendations(CancellationToken cancellationToken,
                                                                    TVCurator curator, qint32 page) const;
    QCoro::Task<std::optional<TVShareResponse>> GetShareCodeUrl(CancellationToken cancellationToken,
                                                                TVLinkObject linkObject) const;

private:
    OnlineApis::PemberluxTVApis _pemberluxTVApis;
};
