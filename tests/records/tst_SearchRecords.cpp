// Search results: the highlight splits, the copy that shares nothing with its source, the
// caption time of a recorded-television hit, and the catalogue link templates.
#include "foundation/JsonMapper.h"
#include "records/SearchRecords.h"
#include "records/TVProgrammesData.h"

#include <QtTest>

namespace {
// Sets just the three texts that a search splits and leaves the rest of the video at its start
// values.
std::shared_ptr<Video> MakeVideo(const QString& title, const QString& series, const QString& description)
{
    auto video = std::make_shared<Video>();
    video->SetTitle(title);
    video->SetSeries(series);
    video->SetDescription(description);
    return video;
}

// Lists the nine parts as before, hit and after, for the title, then the series, then the
// description. The expected lists in searchVideoSplits_data use the same order, so both must
// change together.
QStringList Texts(const SearchVideo& found)
{
    return {found.PreTextTitleSearchText(),  found.TitleSearchText(),  found.PostTextTitleSearchText(),
            found.PreTextSeriesSearchText(), found.SeriesSearchText(), found.PostTextSeriesSearchText(),
            found.PreTextSearchText(),       found.SearchText(),       found.PostTextSearchText()};
}

// Positions are easy to work out in these 62 characters: the digits fill 0 to 9, "a" is at 10, "p"
// at 25 and "A" at 36.
const QString DESCRIPTION = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
} // namespace

// The _data functions supply rows to the test of the same name. QFETCH looks columns up by name
// and type, so both must match the addColumn calls.
class TestSearchRecords : public QObject
{
    Q_OBJECT

private slots:
    // Caption times are expected in 12-hour form with AM or PM, so the locale is fixed and the
    // results do not depend on the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void searchVideoSplits_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("texts");
        // Matching ignores case, but the hit is cut from the text itself: "cell" finds position 6
        // and gives back "Cell".
        QTest::newRow("title hit keeps the text's case")
            << "Plant Cells" << QString() << QString() << "cell"
            << QStringList{"Plant ", "Cell", "s", "", "", "", "", "", ""};
        // A text without a hit goes whole into its "before" part. A hit at position 0, as in
        // "Biology", leaves that part empty.
        QTest::newRow("no hit in the title")
            << "Plant Cells"
            << "Biology" << QString() << "bio"
            << QStringList{"Plant Cells", "", "", "", "Bio", "logy", "", "", ""};
        // The 10 characters before the hit are short enough to be kept whole. The rest starts at
        // 13, which is 10 plus the query's length of 3.
        QTest::newRow("description hit at 10 has no lead-in mark")
            << QString() << QString() << DESCRIPTION << "abc"
            << QStringList{"", "", "", "", "", "", "0123456789", "abc", DESCRIPTION.mid(13)};
        // Of the 40 dots before the hit, 25 are kept behind a "..." mark, making 28 in all. The
        // text after the hit is not shortened.
        QTest::newRow("description hit at 40 is cut to 25 characters")
            << QString() << QString() << QString(40, u'.') + "Target end"
            << "target" << QStringList{"", "", "", "", "", "", "..." + QString(25, u'.'), "Target", " end"};
        // This is the boundary: all 25 characters before "pqr" are kept, so nothing is lost, yet
        // the mark is added. It therefore starts at position 25, not 26.
        QTest::newRow("description hit at 25 still carries the mark")
            << QString() << QString() << DESCRIPTION << "pqr"
            << QStringList{"", "", "", "", "", "", "..." + DESCRIPTION.left(25), "pqr", DESCRIPTION.mid(28)};
        QTest::newRow("no hit in the description")
            << QString() << QString() << "short"
            << "zzz" << QStringList{"", "", "", "", "", "", "short", "", ""};
        // A text of only spaces or tabs leaves all its parts empty, unlike an ordinary miss, which
        // keeps the text in the "before" part.
        QTest::newRow("blank texts are not split") << "   "
                                                   << "\t"
                                                   << " "
                                                   << "a" << QStringList{"", "", "", "", "", "", "", "", ""};
        // Read as a pattern, this query would be invalid because of its unclosed bracket. It has
        // to be matched literally, here at position 4.
        QTest::newRow("a query with regular-expression characters is plain text")
            << "C++ (basics) [1]" << QString() << QString() << "(basics) ["
            << QStringList{"C++ ", "(basics) [", "1]", "", "", "", "", "", ""};
        // A plain QString::indexOf would find an empty string at position 0. The expected result
        // is that of a miss instead.
        QTest::newRow("empty query matches nothing") << "Plant" << QString() << QString() << ""
                                                     << QStringList{"Plant", "", "", "", "", "", "", "", ""};
    }
    void searchVideoSplits()
    {
        QFETCH(QString, title);
        QFETCH(QString, series);
        QFETCH(QString, description);
        QFETCH(QString, query);
        QFETCH(QStringList, texts);
        // The temporary video is destroyed at the end of this statement, so the found video must
        // hold its own copies of the texts.
        const SearchVideo found(*MakeVideo(title, series, description), query);
        QCOMPARE(Texts(found), texts);
        // QString's comparison treats null and empty as equal, so the list comparison above cannot
        // tell them apart. This loop requires every part to be non-null.
        for (const QString& text : Texts(found))
            QVERIFY(!text.isNull());
    }

    void copySharesNothingWithItsSource()
    {
        auto source = MakeVideo(QStringLiteral("Plant Cells"), QStringLiteral("Biology"), QString());
        source->SetId(QUuid::createUuid());
        source->SetDateCreated(QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC));
        source->SetHasShareCommand(true);
        source->SetShareCommand(std::make_shared<RelayCommand>([] {}));
        const SearchVideo copy(*source, QStringLiteral("plant"));
        QCOMPARE(copy.Id(), source->Id());
        QCOMPARE(copy.DateCreated(), source->DateCreated());
        // QDateTime equality compares moments in time, so a copy converted to local time would
        // pass the line above. The time spec is checked separately for that reason.
        QCOMPARE(copy.DateCreated()->timeSpec(), Qt::UTC);
        // The flag is copied but the command object is not, so a copy can report a share command
        // while its pointer is null.
        QVERIFY(copy.HasShareCommand());
        QVERIFY(!copy.ShareCommand());
        source->SetTitle(QStringLiteral("changed"));
        QCOMPARE(copy.Title(), QStringLiteral("Plant Cells"));

        // A found video copied again is read as a Video: its own texts are not carried over.
        const SearchVideo again(copy, QStringLiteral("zzz"));
        // The first copy had "Plant" as its title hit. With "zzz" the new one must have no hit and
        // the whole title in front, which shows the split was made afresh.
        QCOMPARE(again.TitleSearchText(), QStringLiteral(""));
        QCOMPARE(again.PreTextTitleSearchText(), QStringLiteral("Plant Cells"));
    }

    void foundVideoIsWrittenWithItsTexts()
    {
        const SearchVideo found(*MakeVideo(QStringLiteral("Cells"), QString(), QString()),
                                QStringLiteral("ce"));
        const QJsonObject json = JsonMapper::Parse(JsonMapper::Serialize(found)).object();
        QCOMPARE(json.value("TitleSearchText").toString(), QStringLiteral("Ce"));
        QCOMPARE(json.value("PostTextTitleSearchText").toString(), QStringLiteral("lls"));
        // Comparing the JSON value itself, not toString(), shows that the key was written with an
        // empty string. A missing key would also turn into an empty string.
        QCOMPARE(json.value("PreTextSeriesSearchText"), QJsonValue(QStringLiteral("")));
        QCOMPARE(json.value("Title").toString(), QStringLiteral("Cells"));
        // Read back as the video it is: the texts are ignored.
        QCOMPARE(JsonMapper::Deserialize<std::shared_ptr<Video>>(JsonMapper::Serialize(found))->Title(),
                 QStringLiteral("Cells"));
    }

    void captionHit_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("texts"); // title split, description split, caption time, caption split
        // HitStartTime counts milliseconds from the programme's start: 14:00:00 plus 90000 gives
        // 14:01:30, shown as 02:01:30 PM. Only the first of the two hits is used.
        QTest::newRow("caption hit")
            << QByteArray(R"({"Title":"Reef life","StartTime":"2024-03-01T14:00:00","IsHitInTitleDesc":false,
                  "SubtitleHits":[{"ProgrammeId":1,"SrtFragment":"the coral reef grows","HitStartTime":90000},
                                  {"ProgrammeId":1,"SrtFragment":"second","HitStartTime":1}]})")
            << "REEF"
            << QStringList{"", "Reef", " life", "", "", "", "[02:01:30 PM]", "the coral ", "reef", " grows"};
        // Without StartTime no caption time can be worked out, and the caption is not split
        // either: "reef" does not even appear in the "before" part.
        QTest::newRow("caption hit without a start time")
            << QByteArray(R"({"Title":"Reef","SubtitleHits":[{"SrtFragment":"reef","HitStartTime":1}]})")
            << "x" << QStringList{"Reef", "", "", "", "", "", "[n/a]", "", "", ""};
        // An empty fragment does not suppress the time: midnight plus 5 seconds, with an offset of
        // 0, still gives 12:00:05 AM.
        QTest::newRow("caption hit with an empty fragment")
            << QByteArray(
                   R"({"StartTime":"2024-03-01T00:00:05","SubtitleHits":[{"SrtFragment":"","HitStartTime":0}]})")
            << "x" << QStringList{"", "", "", "", "", "", "[12:00:05 AM]", "", "", ""};
        // Adding 2 seconds to 23:59:59 passes midnight and gives 12:00:01 AM, with no sign of the
        // new day. The unmatched fragment stays whole in front.
        QTest::newRow("caption fragment without the query")
            << QByteArray(
                   R"({"StartTime":"2024-03-01T23:59:59","SubtitleHits":[{"SrtFragment":"frag","HitStartTime":2000}]})")
            << "x" << QStringList{"", "", "", "", "", "", "[12:00:01 AM]", "frag", "", ""};
        // When IsHitInTitleDesc is true the caption is left out, even though it contains the query
        // and a start time is present.
        QTest::newRow("hit in the description")
            << QByteArray(R"({"Title":"Reef","Description":"About the reef","IsHitInTitleDesc":true,
                  "StartTime":"2024-03-01T14:00:00","SubtitleHits":[{"SrtFragment":"reef","HitStartTime":1}]})")
            << "reef" << QStringList{"", "Reef", "", "About the ", "reef", "", "[n/a]", "", "", ""};
    }
    void captionHit()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, query);
        QFETCH(QStringList, texts);
        const auto found = JsonMapper::Deserialize<std::shared_ptr<SkyvSearchVideo>>(json);
        // SearchVideo splits its texts on construction, but here the record is read from JSON
        // first and the split needs this explicit call.
        found->CalculateSearchHighlightingText(query);
        const QStringList actual{
            found->PreTextTitleSearchText(), found->TitleSearchText(),      found->PostTextTitleSearchText(),
            found->PreTextSearchText(),      found->SearchText(),           found->PostTextSearchText(),
            found->SearchCaptionTime(),      found->PreTextSearchCaption(), found->CaptionSearchText(),
            found->PostTextSearchCaption()};
        QCOMPARE(actual, texts);
    }

    void skyvSearchVideoStartValues()
    {
        // The highlighting call is left out on purpose, so these are the values a freshly read
        // record has before any split.
        const auto found =
            JsonMapper::Deserialize<std::shared_ptr<SkyvSearchVideo>>(R"({"Id":12,"Title":"t"})");
        QCOMPARE(found->Id, 12);
        QCOMPARE(found->SearchCaptionTime(), QStringLiteral("[n/a]"));
        QVERIFY(!found->IsHitInTitleDesc());
        QVERIFY(found->SubtitleHits().isEmpty());
        // isEmpty() is also true for a null string, so both conditions are needed to show an
        // empty, non-null text.
        QVERIFY(!found->PreTextSearchCaption().isNull() && found->PreTextSearchCaption().isEmpty());
        // It is a programme and writes the programme's keys with its own.
        const SkyvProgramme& programme = *found;
        QCOMPARE(programme.Title, QStringLiteral("t"));
        const QJsonObject json = JsonMapper::Parse(JsonMapper::Serialize(found)).object();
        // The input had only Id and Title, so these keys are written even when nothing was read
        // for them.
        QVERIFY(json.contains("CridItem") && json.contains("SearchCaptionTime") &&
                json.contains("ShowLicence"));
    }

    void slugify_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("slug");
        // Outer spaces are removed first, then the run of colon and space becomes a single hyphen.
        QTest::newRow("trimmed, punctuation runs") << "  Climate Change: Facts  "
                                                   << "climate-change-facts";
        // Trimming covers only white space, so closing punctuation leaves a hyphen at the end.
        QTest::newRow("trailing punctuation") << "Facts!"
                                              << "facts-";
        QTest::newRow("ampersand") << "Science & Nature"
                                   << "science-nature";
        QTest::newRow("underscore and digits stay") << "Year_7 Maths"
                                                    << "year_7-maths";
        QTest::newRow("letters of any script") << "Élan Vital"
                                               << "élan-vital";
        QTest::newRow("null") << QString() << "";
    }
    void slugify()
    {
        QFETCH(QString, name);
        QFETCH(QString, slug);
        QCOMPARE(TVProgrammesData::slugify(name), slug);
    }

    void linkTemplates_data()
    {
        using Source = TVProgrammesData::ProgrammeDataSource;
        // The source is held as an int so that a row can also pass a number outside the named
        // sources.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("linkTemplate");
        QTest::newRow("featured") << int(Source::Featured) << "/featured/programmes/42";
        // The topic's name is turned into a slug here, while the subjects row uses the given slug
        // as it is, with its capitals and space.
        QTest::newRow("topics") << int(Source::Topics) << "/topics/7/science-nature/programmes/42";
        QTest::newRow("subjects") << int(Source::Subjects) << "/subjects/Given Slug/programmes/42";
        // "Ann Lee!" keeps the trailing hyphen that slugify makes from the exclamation mark.
        QTest::newRow("curators") << int(Source::Curators) << "/curators/c-9/ann-lee-/programmes/42";
        QTest::newRow("unknown source") << 9 << "unchanged";
    }
    void linkTemplates()
    {
        QFETCH(int, source);
        QFETCH(QString, linkTemplate);
        TVProgrammesData programme;
        programme.Id = 42;
        // This preset value shows whether the call wrote anything: an unknown source must leave it
        // in place.
        programme.LinkTemplate = QStringLiteral("unchanged");
        // Every row passes the same full set of arguments, so the result also shows which of them
        // each source uses and which it ignores.
        programme.MakeLinkTemplate(TVProgrammesData::ProgrammeDataSource(source), QStringLiteral("7"),
                                   QStringLiteral("Science & Nature"), QStringLiteral("Given Slug"),
                                   QStringLiteral("c-9"), QStringLiteral("Ann Lee!"));
        QCOMPARE(programme.LinkTemplate, linkTemplate);
    }
};

QTEST_GUILESS_MAIN(TestSearchRecords)
#include "tst_SearchRecords.moc"
