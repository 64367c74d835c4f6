/*
 * Fetches catalogue pages through the REST client and fills in each programme's link template
 * before handing the page on. The programme pages are coroutines that unwrap the answer, failing
 * when it is empty, and then edit the programmes in place. The listings of topics, subjects and
 * curators and the share request need no such step, so they return the client's task directly and
 * leave an empty answer for the caller to handle.
 */
#include "services/PemberluxTVServices.h"

#include "core/Settings.h"
#include "services/RegionalEndpoints.h"

namespace {

using Source = TVProgrammesData::ProgrammeDataSource;

[[noreturn]] void ThrowNoProgrammes()
{
    throw InvalidOperationException(QStringLiteral("The catalogue sent no programmes."));
}

// Takes the optional by value so that the page can be moved out of it rather than copied; an empty
// one becomes the exception for a missing catalogue answer.
template <class T> T Answered(std::optional<T> answer)
{
    if (!answer)
        ThrowNoProgrammes();
    return std::move(*answer);
}

// Returns a reference into the caller's own record, so link templates written through it end up in
// the page that is returned.
TVProgrammes& ProgrammesOf(std::optional<TVProgrammes>& programmes)
{
    if (!programmes)
        ThrowNoProgrammes();
    return *programmes;
}

// Every programme of a page gets the path it has under the page's source.
void SetLinkTemplates(std::optional<QList<TVProgrammesData>>& programmes, Source source, const QString& topicId,
                      const QString& topicName, const QString& slug, const QString& curatorId,
                      const QString& curatorName)
{
    // A missing list is left missing and raises nothing here; the exceptions come from Answered
    // and ProgrammesOf, which look at the levels above it.
    if (!programmes)
        return;
    for (TVProgrammesData& programme : *programmes)
        programme.MakeLinkTemplate(source, topicId, topicName, slug, curatorId, curatorName);
}

} // namespace

PemberluxTVServices::PemberluxTVServices(Settings& settings)
    : _pemberluxTVApis(RegionalEndpoints::OnlineApiUrl(settings))
{
}

QCoro::Task<TVFeatured> PemberluxTVServices::GetFeaturedTopics(CancellationToken cancellationToken) const
{
    TVFeatured featured = Answered(co_await _pemberluxTVApis.GetFeaturedTopics(std::move(cancellationToken)));
    // This must stay a reference: with a copy, the loop would set the templates on programmes that
    // are then thrown away. A programme with Id 42 gets "/featured/programmes/42".
    auto& programmes = ProgrammesOf(featured.Programmes).Data;
    // A featured answer without its list is the page's to judge.
    if (programmes)
        for (TVProgrammesData& programme : *programmes)
            programme.LinkTemplate = QStringLiteral("/featured/programmes/") + QString::number(programme.Id);
    co_return featured;
}

QCoro::Task<std::optional<TVTopics>> PemberluxTVServices::GetTopics(CancellationToken cancellationToken,
                                                                    qint32 page) const
{
    return _pemberluxTVApis.GetTopics(page, std::move(cancellationToken));
}

QCoro::Task<TVProgrammes> PemberluxTVServices::GetProgramsByTopic(CancellationToken cancellationToken,
                                                                  TVTopic topic, qint32 page) const
{
    TVProgrammes programmes =
        Answered(co_await _pemberluxTVApis.GetProgramsByTopic(topic, page, std::move(cancellationToken)));
    // The source decides which of the arguments carry a value: topics pass id and name, subjects
    // the slug, curators id and user name, and the rest stay empty. The topic is a by-value
    // parameter, so it is still there to read after the wait.
    SetLinkTemplates(programmes.Data, Source::Topics, QString::number(topic.Id), topic.Name, QString(),
                     QString(), QString());
    co_return programmes;
}

QCoro::Task<std::optional<TVSubjects>> PemberluxTVServices::GetSubjects(CancellationToken cancellationToken,
                                                                        qint32 page) const
{
    return _pemberluxTVApis.GetSubjects(page, std::move(cancellationToken));
}

QCoro::Task<TVProgrammes> PemberluxTVServices::GetProgramsBySubject(CancellationToken cancellationToken,
                                                                    TVSubject subject, qint32 page) const
{
    TVProgrammes programmes =
        Answered(co_await _pemberluxTVApis.GetProgramsBySubject(subject, page, std::move(cancellationToken)));
    SetLinkTemplates(programmes.Data, Source::Subjects, QString(), QString(), subject.Slug, QString(),
                     QString());
    co_return programmes;
}

QCoro::Task<std::optional<TVCurators>>
PemberluxTVServices::GetCurators(CancellationToken cancellationToken) const
{
    return _pemberluxTVApis.GetCurators(std::move(cancellationToken));
}

QCoro::Task<TVCuratorRecommendations>
PemberluxTVServices::GetCuratorRecommendations(CancellationToken cancellationToken, TVCurator curator,
                                               qint32 page) const
{
    TVCuratorRecommendations recommendations = Answered(
        co_await _pemberluxTVApis.GetCuratorRecommedations(curator, page, std::move(cancellationToken)));
    // Recommendations wrap their programmes one level deeper than topic and subject pages do, so
    // two checks apply: Answered for the whole answer and ProgrammesOf for the programmes inside
    // it.
    SetLinkTemplates(ProgrammesOf(recommendations.Programmes).Data, Source::Curators, QString(), QString(),
                     QString(), QString::number(curator.Id), curator.Username);
    co_return recommendations;
}

QCoro::Task<std::optional<TVShareResponse>>
PemberluxTVServices::GetShareCodeUrl(CancellationToken cancellationToken, TVLinkObject linkObject) const
{
    return _pemberluxTVApis.GetShareCodeUrl(std::move(linkObject), std::move(cancellationToken));
}
