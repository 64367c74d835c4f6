// The television-catalogue service against the local service: the link template of every
// programme by the list it came from, the answers it passes on unchanged, and the pages
// that arrive without programmes.
#include "fakeservice/endpoints/television/FakeTelevisionEndpoints.h"
#include "platform/system/Timing.h"
#include "services/PemberluxTVServices.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using OnlineApis::PemberluxTVApis;
using TestSupport::Run;

namespace {

// Built afresh in each test, so faults and recorded shares don't carry over. The inner bed must
// stay the first member, because the initialisers of the others read it and members are
// initialised in declaration order. The client talks to the same local service as the service
// under test, so its answers can serve as inputs and expected values.
struct Bed
{
    ServiceTestBed bed;
    std::shared_ptr<FakeTelevisionEndpoints> television = bed.Endpoints().television;
    PemberluxTVServices service{bed.AppSettings()};
    PemberluxTVApis client{bed.Service().BaseUrl(FakeFamily::MainApi)};

    // Each of these three sends a request of its own, so call them before setting a fault on the
    // route they read.
    TVTopic Topic(qint32 id) { return ById<TVTopic>(Run(client.GetTopics(1, {})), id); }
    TVSubject Subject(qint32 id) { return ById<TVSubject>(Run(client.GetSubjects(1, {})), id); }
    TVCurator Curator(qint32 id) { return ById<TVCurator>(Run(client.GetCurators({})), id); }

    // Item is named by the caller, since it can't be deduced; Answer is. Wrapping `data` in
    // std::optional leaves an optional as it is and wraps a plain list, so one value_or handles
    // both shapes. The answer itself must be present.
    template <class Item, class Answer> static Item ById(const std::optional<Answer>& answer, qint32 id)
    {
        // Curators' `data` may be absent; the lists' never is.
        const QList<Item> items = std::optional(answer->data).value_or(QList<Item>());
        for (const Item& item : items)
            if (item.Id == id)
                return item;
        // Ends the whole test program, not just the current test, and doesn't return, so no value
        // is needed after the loop.
        qFatal("no catalogue item %d", id);
    }
};

// Every programme's link, with "{id}" standing for the programme's own id.
void CheckLinks(const QList<TVProgrammesData>& programmes, const QString& pattern)
{
    // An empty list would pass the loop below without a single comparison. A failed check returns
    // from this function only, which is why callers make it their last step.
    QVERIFY(!programmes.isEmpty());
    // The pattern is copied for each programme because replace() changes the string in place. For
    // id 12, "/featured/programmes/{id}" becomes "/featured/programmes/12".
    for (const TVProgrammesData& programme : programmes)
        QCOMPARE(programme.LinkTemplate,
                 QString(pattern).replace(QStringLiteral("{id}"), QString::number(programme.Id)));
}

} // namespace

// The link tests differ only in where the programmes come from: topic and curator links carry an
// id and a slug, subject links a slug alone, and featured links neither.
class tst_PemberluxTVServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }

    void featuredProgrammesLinkUnderFeatured()
    {
        Bed bed;
        const TVFeatured featured = Run(bed.service.GetFeaturedTopics({}));
        // Checked before it is dereferenced below.
        QVERIFY(featured.Programmes);
        CheckLinks(featured.Programmes->Data.value(), QStringLiteral("/featured/programmes/{id}"));
    }

    void topicProgrammesLinkUnderTheTopic()
    {
        Bed bed;
        const TVTopic topic = bed.Topic(7);
        // Pins the name the expected slug is made from: "Science & Nature" gives "science-nature",
        // with one hyphen for the whole " & ". A changed catalogue then fails here, not in the
        // links.
        QCOMPARE(topic.Name, QStringLiteral("Science & Nature"));
        const TVProgrammes page = Run(bed.service.GetProgramsByTopic({}, topic, 1));
        // The topic's id in decimal and the slug of its name, whatever slug the topic has.
        CheckLinks(page.Data.value(), QStringLiteral("/topics/7/science-nature/programmes/{id}"));
    }

    void subjectProgrammesLinkUnderTheSubjectSlug_data()
    {
        QTest::addColumn<qint32>("subject");
        QTest::addColumn<QString>("pattern");
        // QTest stores a string literal as a QString, which is what the pattern column needs.
        QTest::newRow("plain slug") << 21 << "/subjects/earth-science/programmes/{id}";
        // The subject's slug as the server gave it, not one made from its name.
        QTest::newRow("slug with a slash") << 22 << "/subjects/arts/crafts/programmes/{id}";
    }
    void subjectProgrammesLinkUnderTheSubjectSlug()
    {
        QFETCH(qint32, subject);
        QFETCH(QString, pattern);
        Bed bed;
        const TVProgrammes page = Run(bed.service.GetProgramsBySubject({}, bed.Subject(subject), 1));
        CheckLinks(page.Data.value(), pattern);
    }

    void curatorProgrammesLinkUnderTheCurator()
    {
        Bed bed;
        const TVCurator curator = bed.Curator(3);
        const TVCuratorRecommendations recommendations =
            Run(bed.service.GetCuratorRecommendations({}, curator, 1));
        QVERIFY(recommendations.Programmes);
        CheckLinks(recommendations.Programmes->Data.value(),
                   QStringLiteral("/curators/3/curator-okafor/programmes/{id}"));
    }

    void listsArePassedOnUnchanged()
    {
        Bed bed;
        // Two separate requests are compared, one through the service and one direct. The number
        // comes last for the service but first for the client.
        QCOMPARE(Run(bed.service.GetTopics({}, 1)), Run(bed.client.GetTopics(1, {})));
        QCOMPARE(Run(bed.service.GetSubjects({}, 1)), Run(bed.client.GetSubjects(1, {})));
        QCOMPARE(Run(bed.service.GetCurators({})), Run(bed.client.GetCurators({})));
        // Set after the comparisons, which use this route too.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/topics"),
                                FakeFault::JsonNull());
        // For a list, a null answer is passed on as an empty result, while the programme pages
        // below turn it into an exception.
        QVERIFY(!Run(bed.service.GetTopics({}, 1)));
    }

    void pagesWithoutProgrammesFail_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("answer");
        // The explicit QByteArray matters: a bare literal would be stored as a QString and not
        // match the column.
        QTest::newRow("featured, no answer") << "/v1/topics/featured" << QByteArray("null");
        QTest::newRow("featured, no programmes")
            << "/v1/topics/featured" << QByteArray(R"({"Id":1,"Programmes":null})");
        QTest::newRow("topic, no answer") << "/v1/topics/{id}/programmes" << QByteArray("null");
        QTest::newRow("subject, no answer") << "/v1/subjects/{slug}/programmes" << QByteArray("null");
        QTest::newRow("curator, no answer") << "/v1/curators/{id}" << QByteArray("null");
        QTest::newRow("curator, no programmes")
            << "/v1/curators/{id}" << QByteArray(R"({"Id":3,"Programmes":null})");
    }
    void pagesWithoutProgrammesFail()
    {
        QFETCH(QString, route);
        QFETCH(QByteArray, answer);
        Bed bed;
        // All three are fetched for every row, before the fault is in place, though a row uses at
        // most one.
        const TVTopic topic = bed.Topic(7);
        const TVSubject subject = bed.Subject(21);
        const TVCurator curator = bed.Curator(3);
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", route,
                                FakeFault::Body(answer, FakeResponse::JSON_TYPE));
        // The longer prefix has to be tested first. "/v1/topics/featured" also starts with
        // "/v1/topics", and the branch below would call a route that has no fault in that row.
        if (route.startsWith(QLatin1String("/v1/topics/featured")))
            QVERIFY_THROWS_EXCEPTION(InvalidOperationException, Run(bed.service.GetFeaturedTopics({})));
        else if (route.startsWith(QLatin1String("/v1/topics")))
            QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                     Run(bed.service.GetProgramsByTopic({}, topic, 1)));
        else if (route.startsWith(QLatin1String("/v1/subjects")))
            QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                     Run(bed.service.GetProgramsBySubject({}, subject, 1)));
        else
            QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                     Run(bed.service.GetCuratorRecommendations({}, curator, 1)));
    }

    void failuresAndTheShareCallPassThrough()
    {
        Bed bed;
        const TVTopic topic = bed.Topic(7);
        const TVProgrammes page = Run(bed.service.GetProgramsByTopic({}, topic, 1));
        // The link is built from what the service returned, so the share call gets the template
        // the service filled in.
        TVLinkObject link;
        link.TrackingCode = page.Data->first().TrackingCode;
        link.LinkTemplate = page.Data->first().LinkTemplate;
        QVERIFY(Run(bed.service.GetShareCodeUrl({}, link)));
        // One recorded share shows that the call reached the endpoint, and only once.
        QCOMPARE(bed.television->Shares().size(), 1);

        // This is the route that supplied the page above, so the fault has to wait until now.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/topics/{id}/programmes"),
                                FakeFault::Status(502));
        // A failed request keeps its own exception type and isn't turned into the
        // InvalidOperationException of an empty page.
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, Run(bed.service.GetProgramsByTopic({}, topic, 1)));
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_PemberluxTVServices)
#include "tst_PemberluxTVServices.moc"
