/*
 * Checks the UtilityFuncs helpers one group at a time: rating codes, resolution mapping and
 * matching, size and e-mail text, domain names, grid sizes, item search, list refresh and the
 * frame cache. Most tests come in pairs: a function ending in _data fills a table, and the
 * function with the same name runs once for each row, fetching the columns by name. Small builders
 * in the unnamed namespace supply the item trees, resolution sets and recording frame that the
 * later tests work on. The expected size texts depend on the process-wide default locale, so it is
 * fixed before the first test runs.
 */
#include "core/UtilityFuncs.h"
#include "platform/system/Errors.h"

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <stdexcept>

namespace {
// A type of its own for the typed search to find among plain QQuickItems. Q_OBJECT gives it a
// separate meta-object, without which qobject_cast could not tell it from its base class.
class Marker : public QQuickItem
{
    Q_OBJECT
};

// Sets two parents because they do different jobs: the parent item places the new item in the
// visual tree, while the QObject parent owns it and deletes it. With a root on the stack, the
// whole tree goes when the root leaves scope.
QQuickItem* Child(QQuickItem* parent, const QString& name, bool marker = false)
{
    QQuickItem* item = marker ? new Marker : new QQuickItem;
    item->setObjectName(name);
    item->setParentItem(parent);
    item->setParent(parent);
    return item;
}

// Builds a resolution set from a layout of five characters, where character i describes slot i,
// from 240p at 0 to 1080p at 4. "-u--u", for example, fills only 360p and 1080p, with addresses
// ending in 1 and 4. A shorter layout is not allowed, since the loop reads all five positions.
std::shared_ptr<WebPlayerResolutions> Resolutions(const QString& layout)
{
    auto resolutions = std::make_shared<WebPlayerResolutions>();
    using Setter = void (WebPlayerResolutions::*)(std::shared_ptr<WebPlayerResolution>);
    // The order has to follow the layout's characters, because the loop uses one index for both.
    // It also matches the enumeration values that the matching tests cast from plain numbers,
    // where 3 is 720p.
    const Setter setters[] = {&WebPlayerResolutions::Set_240p, &WebPlayerResolutions::Set_360p,
                              &WebPlayerResolutions::Set_480p, &WebPlayerResolutions::Set_720p,
                              &WebPlayerResolutions::Set_1080p};
    for (int i = 0; i < 5; ++i) {
        // Leaves the slot without any resolution object. This differs from "e", where the object
        // exists but its address is of no use.
        if (layout.at(i) == QLatin1Char('-'))
            continue;
        auto resolution = std::make_shared<WebPlayerResolution>();
        // Every character except "u" ends up here with an unusable address, blank in odd slots and
        // empty in even ones. A layout such as "ueeee" therefore covers both kinds.
        resolution->SetUrl(layout.at(i) == QLatin1Char('u')
                               ? QStringLiteral("http://media.invalid/%1").arg(i)
                               : (i % 2 ? QStringLiteral("  ") : QStringLiteral("")));
        (resolutions.get()->*setters[i])(resolution);
    }
    return resolutions;
}

// Keeps a list of every size written through SetCacheSize, so that a test can check the sequence
// of writes and not just the size left at the end.
struct FakeFrame
{
    int cacheSize = 10;
    QList<int> assigned;
    int CacheSize() const { return cacheSize; }
    void SetCacheSize(int value)
    {
        cacheSize = value;
        assigned.append(value);
    }
};
} // namespace

// Qt Test finds its tests through the meta-object: the private slots run in the order they are
// declared, apart from initTestCase and the _data functions, which it calls at their own times. A
// new test has to stand under private slots to be run.
class tst_UtilityFuncs : public QObject
{
    Q_OBJECT

private slots:
    // US English gives the grouping comma and decimal point that the size table expects, as in
    // "1,023.0 bytes", whatever locale the machine uses.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Ids belong to a region, and both texts match in any letter case. Zero is the answer for an
    // unknown region, an unknown rating and a rating from elsewhere: R16 is 9 under NZ but 0 under
    // AU.
    void ratingToRatingId_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<int>("expected");
        QTest::newRow("AU lower case") << "au"
                                       << "ma15+" << 5;
        QTest::newRow("AU exempt") << "AU"
                                   << "Exempt" << 1;
        QTest::newRow("NZ R16") << "NZ"
                                << "R16" << 9;
        QTest::newRow("NZ R13") << "nz"
                                << "r13" << 8;
        QTest::newRow("GB 12A") << "gb"
                                << "12a" << 4;
        QTest::newRow("ZA 10-12PG") << "ZA"
                                    << "10-12pg" << 5;
        QTest::newRow("ZA 18") << "ZA"
                               << "18" << 8;
        QTest::newRow("US") << "US"
                            << "PG" << 0;
        QTest::newRow("UK is not a region code") << "UK"
                                                 << "PG" << 0;
        QTest::newRow("unknown rating") << "AU"
                                        << "X" << 0;
        QTest::newRow("rating of another region") << "AU"
                                                  << "R16" << 0;
    }

    void ratingToRatingId()
    {
        QFETCH(QString, region);
        QFETCH(QString, rating);
        QFETCH(int, expected);
        QCOMPARE(UtilityFuncs::RatingToRatingId(region, rating), qint16(expected));
    }

    // Both the members and the order of each list count. For AU, levels 254 and 255 differ only by
    // "Unrated", which is also the whole answer at level 0. An empty list is a normal result: NZ
    // gives one at level 1, and US gives one at both 0 and 255.
    void allowedRatings_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("AU 0") << "AU" << 0 << QStringList{"Unrated"};
        QTest::newRow("AU 2") << "AU" << 2 << QStringList{"Exempt"};
        QTest::newRow("AU 7") << "au" << 7 << QStringList{"Exempt", "G", "PG", "M"};
        QTest::newRow("AU 255") << "AU" << 255
                                << QStringList{"Exempt", "G", "PG", "M", "MA15+", "R18+", "Unrated"};
        QTest::newRow("AU 254") << "AU" << 254 << QStringList{"Exempt", "G", "PG", "M", "MA15+", "R18+"};
        QTest::newRow("ZA 15") << "ZA" << 15 << QStringList{"A", "PG", "7-9PG", "10", "10-12PG", "13"};
        QTest::newRow("NZ 31") << "NZ" << 31 << QStringList{"G", "PG", "R13", "M", "R15"};
        QTest::newRow("NZ 63") << "NZ" << 63 << QStringList{"G", "PG", "R13", "M", "R15", "R16", "R18"};
        QTest::newRow("NZ 1") << "NZ" << 1 << QStringList{};
        QTest::newRow("GB 31") << "GB" << 31 << QStringList{"U", "PG", "12A", "15", "18"};
        QTest::newRow("US 0") << "US" << 0 << QStringList{};
        QTest::newRow("US 255") << "US" << 255 << QStringList{};
    }

    void allowedRatings()
    {
        QFETCH(QString, region);
        QFETCH(int, level);
        QFETCH(QStringList, expected);
        QCOMPARE(UtilityFuncs::EnumerateRatingsForRegionAndUserAllowedRatingLevel(region, level), expected);
    }

    // Every code a region lists is one of its table's codes (the AU list writes "Exempt").
    void allowedRatingsHaveIds()
    {
        // Feeds the output of one function into the other, so the two have to agree on spelling.
        // An id of 0 means that the region does not know the code, hence the check for more than
        // 0. Level 254 is the AU list without "Unrated".
        for (const QString& region :
             {QStringLiteral("AU"), QStringLiteral("NZ"), QStringLiteral("GB"), QStringLiteral("ZA")}) {
            QStringList codes = UtilityFuncs::EnumerateRatingsForRegionAndUserAllowedRatingLevel(region, 254);
            for (const QString& code : codes)
                QVERIFY2(UtilityFuncs::RatingToRatingId(region, code) > 0, qPrintable(region + " " + code));
        }
    }

    // Only the bare number is recognised. Anything else falls back to 720p without an error, so
    // "480p" becomes _720p and is written as "720", not "480". That is why the written text has a
    // column of its own.
    void playbackResolutionTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PlaybackResolutions>("resolution");
        QTest::addColumn<QString>("written");
        QTest::newRow("240") << "240" << PlaybackResolutions::_240p << "240";
        QTest::newRow("360") << "360" << PlaybackResolutions::_360p << "360";
        QTest::newRow("480") << "480" << PlaybackResolutions::_480p << "480";
        QTest::newRow("720") << "720" << PlaybackResolutions::_720p << "720";
        QTest::newRow("1080") << "1080" << PlaybackResolutions::_1080p << "1080";
        QTest::newRow("unknown") << "999" << PlaybackResolutions::_720p << "720";
        QTest::newRow("with a unit") << "480p" << PlaybackResolutions::_720p << "720";
        QTest::newRow("empty") << "" << PlaybackResolutions::_720p << "720";
    }

    void playbackResolutionTexts()
    {
        QFETCH(QString, text);
        QFETCH(PlaybackResolutions, resolution);
        QFETCH(QString, written);
        QCOMPARE(UtilityFuncs::StringToPlaybackResolution(text), resolution);
        QCOMPARE(UtilityFuncs::PlaybackResolutionToString(resolution), written);
    }

    // Recording has just three sizes, so "240", which is valid for playback, falls back to 720p
    // here.
    void recordingResolutions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<RecordingResolutions>("resolution");
        QTest::addColumn<int>("height");
        QTest::newRow("480") << "480" << RecordingResolutions::_480p << 480;
        QTest::newRow("720") << "720" << RecordingResolutions::_720p << 720;
        QTest::newRow("1080") << "1080" << RecordingResolutions::_1080p << 1080;
        QTest::newRow("240 is not a recording resolution") << "240" << RecordingResolutions::_720p << 720;
    }

    void recordingResolutions()
    {
        QFETCH(QString, text);
        QFETCH(RecordingResolutions, resolution);
        QFETCH(int, height);
        QCOMPARE(UtilityFuncs::StringToRecordingResolution(text), resolution);
        QCOMPARE(UtilityFuncs::RecordingResolutionToVideoHeight(resolution), height);
        QCOMPARE(UtilityFuncs::VideoHeightToRecordingResolution(height), resolution);
        // Writes the resolution as text and reads it back. Since unknown text reads as 720p, it is
        // the 480 and 1080 rows that prove the written text is really understood.
        QCOMPARE(
            UtilityFuncs::StringToRecordingResolution(UtilityFuncs::RecordingResolutionToString(resolution)),
            resolution);
    }

    // The value 7 matches no enumerator, and the two kinds of conversion treat that differently.
    // Conversions to text fall back to "720", while conversions to and from a height throw. A
    // height of 360 is refused too, although 360 is a playback resolution.
    void resolutionsOutsideTheMapping()
    {
        QCOMPARE(UtilityFuncs::PlaybackResolutionToString(static_cast<PlaybackResolutions>(7)),
                 QStringLiteral("720"));
        QCOMPARE(UtilityFuncs::RecordingResolutionToString(static_cast<RecordingResolutions>(7)),
                 QStringLiteral("720"));
        try {
            UtilityFuncs::RecordingResolutionToVideoHeight(static_cast<RecordingResolutions>(7));
            // Reached only when the call returns normally. The try block is used because the
            // message is checked as well as the type, and QVERIFY_THROWS_EXCEPTION gives no access
            // to the caught exception.
            QFAIL("no error for an unknown resolution");
        } catch (const NotSupportedException& error) {
            QCOMPARE(error.Message(), QStringLiteral("State error: Unknown resolution"));
        }
        try {
            UtilityFuncs::VideoHeightToRecordingResolution(360);
            QFAIL("no error for an unknown height");
        } catch (const NotSupportedException& error) {
            QCOMPARE(error.Message(), QStringLiteral("State error: Unknown resolution height"));
        }
    }

    // The preferred slot wins if it has an address, then the nearest usable slot below it, and
    // only then the lowest usable one above. With 3 and "-u--u", slots 3 and 2 are absent and slot
    // 1 has an address, so the answer is 1 even though slot 4 is closer.
    void findBestResolutionMatch_data()
    {
        QTest::addColumn<int>("preferred");
        // One character per slot, 240 to 1080: "u" has an address, "e" an empty or blank one,
        // "-" no resolution at all.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("expected");
        QTest::newRow("the preferred one") << 3 << "uuuuu" << 3;
        QTest::newRow("steps down past empty and absent") << 3 << "-u-eu" << 1;
        QTest::newRow("720 with 360 and 1080 gives 360") << 3 << "-u--u" << 1;
        QTest::newRow("only 1080 steps up") << 3 << "----u" << 4;
        // Nothing lies below slot 0, so the search goes up: 0 and 1 are absent, 2 has an empty
        // address, and 3 is taken before 4.
        QTest::newRow("steps up to the lowest above") << 0 << "--euu" << 3;
        QTest::newRow("1080 down to 240") << 4 << "ueeee" << 0;
        QTest::newRow("blank counts as none") << 2 << "e-e-u" << 4;
    }

    void findBestResolutionMatch()
    {
        QFETCH(int, preferred);
        QFETCH(QString, layout);
        QFETCH(int, expected);
        const auto resolutions = Resolutions(layout);
        // Goes in as the preferred resolution and comes back as the one picked, so it cannot be
        // const.
        auto chosen = static_cast<PlaybackResolutions>(preferred);
        const auto best = UtilityFuncs::FindBestResolutionMatch(*resolutions, &chosen);
        QCOMPARE(chosen, static_cast<PlaybackResolutions>(expected));
        // Ties the two results together: the resolution returned has to be the one held in the
        // slot that chosen now names.
        QCOMPARE(best, resolutions->Slot(chosen));
        // The second form gives the same choice and reports nothing.
        const auto unchanged = static_cast<PlaybackResolutions>(preferred);
        QCOMPARE(UtilityFuncs::FindBestResolutionMatch(*resolutions, unchanged), best);
    }

    // Covers three separate errors: no slot with a usable address, a preferred value outside the
    // enumeration, and a null pointer for the in-out argument. "e-e-e" mixes empty and absent
    // slots, so the first error has to arise from both.
    void findBestResolutionMatchFails()
    {
        auto chosen = PlaybackResolutions::_720p;
        try {
            UtilityFuncs::FindBestResolutionMatch(*Resolutions(QStringLiteral("e-e-e")), &chosen);
            QFAIL("no error without any address");
        } catch (const NullReferenceException& error) {
            QCOMPARE(error.Message(), QStringLiteral("All video resolution have null/empty video urls"));
        }
        try {
            // Every slot has an address here, so the only thing that can fail is the value 5, one
            // past 1080p at 4.
            UtilityFuncs::FindBestResolutionMatch(*Resolutions(QStringLiteral("uuuuu")),
                                                  static_cast<PlaybackResolutions>(5));
            QFAIL("no error for a resolution outside the enumeration");
        } catch (const NotSupportedException& error) {
            QCOMPARE(error.Message(), QStringLiteral("Unimplemented playback resolution"));
        }
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException, UtilityFuncs::FindBestResolutionMatch(
                                                            *Resolutions(QStringLiteral("uuuuu")), nullptr));
    }

    // Units go up in steps of 1024, with one decimal. The unit is chosen before rounding: 1048575
    // / 1024 is about 1023.999, which is shown as "1,024.0 KB" and does not move on to "1.0 MB".
    void sizeSuffix_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << quint64(0) << "0.0 bytes";
        QTest::newRow("one") << quint64(1) << "1.0 bytes";
        QTest::newRow("1023") << quint64(1023) << "1,023.0 bytes";
        QTest::newRow("1024") << quint64(1024) << "1.0 KB";
        QTest::newRow("1536") << quint64(1536) << "1.5 KB";
        // 1280 / 1024 is exactly 1.25, a true tie, so this row separates rounding away from zero,
        // which gives 1.3, from rounding to even, which would give 1.2.
        QTest::newRow("half rounds away from zero") << quint64(1280) << "1.3 KB";
        QTest::newRow("just below a megabyte") << quint64(1048575) << "1,024.0 KB";
        QTest::newRow("megabyte") << quint64(1048576) << "1.0 MB";
        QTest::newRow("gigabyte") << (quint64(1) << 30) << "1.0 GB";
        QTest::newRow("4.7 GB") << quint64(5046586573ull) << "4.7 GB";
        QTest::newRow("exabyte") << (quint64(1) << 60) << "1.0 EB";
        // The largest 64-bit value divided by 2^60 is just under 16 and rounds up to it, so no
        // unit beyond EB is ever needed.
        QTest::newRow("largest") << std::numeric_limits<quint64>::max() << "16.0 EB";
    }

    void sizeSuffix()
    {
        QFETCH(quint64, value);
        QFETCH(QString, expected);
        QCOMPARE(UtilityFuncs::SizeSuffix(value), expected);
    }

    // German swaps the two separators, so 1536 / 1024 = 1.5 is written "1,5" and the thousands are
    // grouped with a point.
    void sizeSuffixFollowsTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(UtilityFuncs::SizeSuffix(1536), QStringLiteral("1,5 KB"));
        QCOMPARE(UtilityFuncs::SizeSuffix(1023), QStringLiteral("1.023,0 bytes"));
        // Puts back the locale chosen in initTestCase, which runs only once and would not restore
        // it for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Once outer spaces and tabs are trimmed, the text needs exactly one at sign, no white space
    // inside, and a first character other than a digit, underscore, hyphen or dot. The domain is
    // not examined, so "a@" passes.
    void likelyEmailAddress_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("expected");
        QTest::newRow("plain") << "teacher@school.example" << true;
        QTest::newRow("surrounding spaces trimmed") << "  teacher@school.example \t" << true;
        QTest::newRow("no domain needed") << "a@" << true;
        QTest::newRow("two at signs") << "a@b@c" << false;
        QTest::newRow("no at sign") << "teacher" << false;
        QTest::newRow("inner space") << "tea cher@school.example" << false;
        QTest::newRow("inner tab") << "teacher@school\t.example" << false;
        QTest::newRow("leading digit") << "1teacher@school.example" << false;
        QTest::newRow("leading underscore") << "_teacher@school.example" << false;
        QTest::newRow("leading hyphen") << "-teacher@school.example" << false;
        QTest::newRow("leading dot") << ".teacher@school.example" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only spaces") << "   " << false;
    }

    void likelyEmailAddress()
    {
        QFETCH(QString, email);
        QFETCH(bool, expected);
        QCOMPARE(UtilityFuncs::IsLikelyAnEmailAddress(email), expected);
    }

    // A default-built QString is null, which Qt keeps apart from an empty one. Null throws, while
    // the empty text in the table above simply gives false.
    void likelyEmailAddressOfNone()
    {
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException, UtilityFuncs::IsLikelyAnEmailAddress(QString()));
    }

    // An empty name, "localdomain" and "local" count as not joined. Capitals and a trailing dot do
    // not stop a real name from counting.
    void domainJoined_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("expected");
        QTest::newRow("school domain") << "ad.school.example" << true;
        QTest::newRow("trailing dot") << "School.Example." << true;
        QTest::newRow("none") << "" << false;
        QTest::newRow("localdomain") << "localdomain" << false;
        QTest::newRow("mdns") << "local" << false;
    }

    void domainJoined()
    {
        QFETCH(QString, domain);
        QFETCH(bool, expected);
        // Passes the domain lookup in as a function, so the result depends on the row and not on
        // the network of the machine running the test.
        QCOMPARE(UtilityFuncs::IsDomainJoined([domain] { return domain; }), expected);
    }

    void domainJoinedNeverThrows()
    {
        // Both a lookup that throws and an empty std::function, which would itself throw if
        // called, have to end as a plain false.
        QVERIFY(!UtilityFuncs::IsDomainJoined([]() -> QString { throw std::runtime_error("resolver"); }));
        QVERIFY(!UtilityFuncs::IsDomainJoined(std::function<QString()>()));
        // The machine's own answer, whatever it is, comes without an error.
        UtilityFuncs::IsDomainJoined();
    }

    // The smaller of current and desired width decides how many whole columns fit, and the items
    // then share the new width equally. For 200, 250 and 1100, five columns of 200 fit, so each
    // item gets 1100 / 5 = 220, and the ratio of 2 makes the height 110. A NaN desired width sets
    // no limit, while a NaN current width or zero columns gives NaN for both sizes.
    void gridItemSize_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("desired");
        QTest::addColumn<double>("newWidth");
        QTest::addColumn<double>("expectedWidth");
        QTest::addColumn<double>("expectedHeight");
        QTest::newRow("not set yet") << nan << 250.0 << 1000.0 << nan << nan;
        QTest::newRow("desired is smaller") << 300.0 << 250.0 << 1000.0 << 250.0 << 125.0;
        QTest::newRow("current is smaller") << 200.0 << 250.0 << 1100.0 << 220.0 << 110.0;
        QTest::newRow("no column fits") << 300.0 << 250.0 << 200.0 << nan << nan;
        QTest::newRow("no desired width") << 300.0 << nan << 900.0 << 300.0 << 150.0;
    }

    void gridItemSize()
    {
        QFETCH(double, current);
        QFETCH(double, desired);
        QFETCH(double, newWidth);
        QFETCH(double, expectedWidth);
        QFETCH(double, expectedHeight);
        const auto size = UtilityFuncs::ComputeGridViewItemWidthHeight(current, desired, newWidth, 2.0);
        // Checks first whether a size is expected at all, so a number returned where NaN is due
        // fails here. The values are compared only in rows that have them.
        QCOMPARE(std::isnan(size.ItemWidth), std::isnan(expectedWidth));
        QCOMPARE(std::isnan(size.ItemHeight), std::isnan(expectedHeight));
        if (!std::isnan(expectedWidth)) {
            QCOMPARE(size.ItemWidth, expectedWidth);
            QCOMPARE(size.ItemHeight, expectedHeight);
        }
    }

    // This form reads the current width from the ItemWidth property and the desired one from Tag,
    // then writes ItemWidth and ItemHeight back. With 300, 250 and 1000, four columns fit and the
    // width becomes 250. Tag holds an int here, so it has to be converted when read.
    void gridItemSizeOnAnObject()
    {
        QObject panel;
        panel.setProperty("ItemWidth", 300.0);
        panel.setProperty("Tag", 250);
        UtilityFuncs::ComputeGridViewItemWidthHeight(&panel, 1000.0, 1.6);
        QCOMPARE(panel.property("ItemWidth").toDouble(), 250.0);
        QCOMPARE(panel.property("ItemHeight").toDouble(), 250.0 / 1.6);
        // The next resize starts from the width just set.
        UtilityFuncs::ComputeGridViewItemWidthHeight(&panel, 600.0, 1.6);
        // 600 / 250 leaves room for two whole columns, so each item widens to 300. The desired
        // width settles the number of columns and is not an upper limit on the result.
        QCOMPARE(panel.property("ItemWidth").toDouble(), 300.0);
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException,
                                 UtilityFuncs::ComputeGridViewItemWidthHeight(nullptr, 600.0, 1.6));
    }

    void findChildControl()
    {
        QQuickItem root;
        // The root holds plain and then shallow; deep sits inside plain, and inner sits inside
        // shallow. All but plain are Markers. The order of creation matters, because the first
        // search below has to reach deep before shallow.
        QQuickItem* plain = Child(&root, QStringLiteral("plain"));
        QQuickItem* deep = Child(plain, QStringLiteral("deep"), true);
        QQuickItem* shallow = Child(&root, QStringLiteral("shallow"), true);
        QQuickItem* inner = Child(shallow, QStringLiteral("inner"), true);

        // Depth first: the marker inside the first child comes before the later sibling.
        QCOMPARE(UtilityFuncs::FindChildControl<Marker>(&root), deep);
        QCOMPARE(UtilityFuncs::FindChildControl<Marker>(&root, QStringLiteral("shallow")), shallow);
        QCOMPARE(UtilityFuncs::FindChildControl<Marker>(&root, QStringLiteral("inner")), inner);
        QCOMPARE(UtilityFuncs::FindChildControl<QQuickItem>(&root, QStringLiteral("plain")), plain);
        // The name must match exactly, and the type too.
        QCOMPARE(UtilityFuncs::FindChildControl<Marker>(&root, QStringLiteral("Inner")), nullptr);
        QCOMPARE(UtilityFuncs::FindChildControl<Marker>(&root, QStringLiteral("plain")), nullptr);
        // The starting item is not a candidate itself: inner is a Marker without children, and
        // searching from it finds nothing. A null start also gives null and no error.
        QCOMPARE(UtilityFuncs::FindChildControl<Marker>(inner), nullptr);
        QCOMPARE(UtilityFuncs::FindChildControl<Marker>(nullptr), nullptr);
    }

    void reevaluateItemTemplateSelector_data()
    {
        QTest::addColumn<bool>("restoreScrollPos");
        QTest::newRow("keeping the position") << true;
        QTest::newRow("without the position") << false;
    }

    void reevaluateItemTemplateSelector()
    {
        QFETCH(bool, restoreScrollPos);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // A hundred rows of 20 in a view 100 high leave plenty of room to scroll. The opacity of
        // 0.8 differs from the default of 1, so a refresh that failed to restore it would show.
        component.setData(
            "import QtQuick\n"
            "ListView { id: view; width: 200; height: 100; opacity: 0.8; model: 100\n"
            "  property int created: 0\n"
            "  delegate: Rectangle { width: 200; height: 20; Component.onCompleted: view.created++ }\n"
            "}\n",
            QUrl());
        QQuickWindow window;
        window.resize(200, 100);
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(view, qPrintable(component.errorString()));
        // Places the view in the window's scene without handing over ownership, so the unique_ptr
        // still deletes it. The view is declared after the engine and the window, and is therefore
        // destroyed before both.
        view->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // 500 / 20 puts row 25 at the top and rows 25 to 29 in view. Row 26 spans 520 to 540, well
        // inside, so it has to have an item.
        view->setProperty("contentY", 500.0);
        QMetaObject::invokeMethod(view.get(), "forceLayout");
        // Calls the list view's method by name, since the view is held only as a QQuickItem. The
        // result stays null when the row has no item at the moment.
        const auto itemAt = [&view](int index) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(view.get(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                      Q_ARG(int, index));
            return item;
        };
        QTRY_VERIFY(itemAt(26) != nullptr);
        // A QPointer turns null when its object is deleted, which lets the test see the old item
        // go even if deletion waits for the event loop.
        const QPointer<QQuickItem> before = itemAt(26);

        UtilityFuncs::ReevaluateItemTemplateSelector(view.get(), restoreScrollPos);
        QMetaObject::invokeMethod(view.get(), "forceLayout");
        // Every delegate is built anew: the old item goes away.
        QTRY_VERIFY(before.isNull());
        // Row 26 is sure to be in view again only if the position was restored, so without that
        // the test does not ask for it.
        if (restoreScrollPos)
            QTRY_VERIFY(itemAt(26) != nullptr);
        QCOMPARE(view->opacity(), 0.8);
        if (restoreScrollPos)
            QCOMPARE(view->property("contentY").toDouble(), 500.0);
        // The list has to end up with a delegate again. One left without any would also have
        // dropped its old items and passed the earlier check.
        QVERIFY(view->property("delegate").value<QQmlComponent*>() != nullptr);
    }

    void clearFrameAndCache()
    {
        FakeFrame frame;
        UtilityFuncs::ClearFrameAndCache(frame);
        // The size has to drop to 0 first and then return to its earlier value of 10. The final
        // size alone would prove nothing, as it would be 10 even if no write had happened.
        QCOMPARE(frame.assigned, (QList<int>{0, 10}));
        QCOMPARE(frame.CacheSize(), 10);
    }
};

// Creates a GUI application object, which QQuickWindow needs. The moc output is included below
// because the Q_OBJECT classes are declared in a source file and not in a header.
QTEST_MAIN(tst_UtilityFuncs)
#include "tst_UtilityFuncs.moc"
