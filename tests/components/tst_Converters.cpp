// The value converters: their tables of values, the dates in two locales, the failures, and a
// wrong-typed binding in QML that warns and lets the program go on.
#include "components/ComponentsModule.h"
#include "components/converters/Converters.h"
#include "components/converters/DateToStringConverter5.h"
#include "components/converters/DateToStringConverter7.h"
#include "components/converters/RegionCodeToRegionNameConverter.h"
#include "core/App.h"
#include "foundation/ObservableCollection.h"
#include "core/Settings.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/system/Errors.h"
#include "platform/ui/ApplicationResources.h"
#include "records/OnlineUser.h"
#include "records/Playlist.h"
#include "records/SkyvRegion.h"
#include "services/LibrariesServices.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

namespace {

// Looks the converter up by key and calls it with an empty target type and an empty culture, so a
// result can depend only on the value, the parameter and global state such as the region and the
// default locale.
QVariant Run(const QString& key, const QVariant& value, const QVariant& parameter = {})
{
    const IValueConverter* converter = Converters::Find(key);
    // Without this check a misspelt key in a data row would dereference a null pointer. The
    // exception names the key instead.
    if (!converter)
        throw InvalidOperationException(QStringLiteral("no converter ") + key);
    return converter->Convert(value, QMetaType(), parameter, QString());
}

// The reverse of Run. The lookup result is used at once, so the key has to be one that the table
// knows.
QVariant RunBack(const QString& key, const QVariant& value, const QVariant& parameter = {})
{
    return Converters::Find(key)->ConvertBack(value, QMetaType(), parameter, QString());
}

// Runs the call and turns the exception it throws into a text, so that a data row can state the
// kind of failure and its message in one string. A call that throws nothing gives "none", which
// fails the comparison in a test that expects a failure.
QString Failure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const NotImplementedException& error) {
        return QStringLiteral("NotImplemented:") + error.Message();
    } catch (const InvalidCastException&) {
        return QStringLiteral("InvalidCast");
    } catch (const ArgumentException& error) {
        // C++ takes the first handler that matches, so the general Exception handler has to stay
        // last. Placed higher, it would catch its derived types too and report them as "Other:".
        return QStringLiteral("Argument:") + error.Message();
    } catch (const Exception& error) {
        return QStringLiteral("Other:") + error.Message();
    }
    return QStringLiteral("none");
}

// Returns a QUrl rather than a text because converts() also compares types. The image converters
// are expected to give a QUrl, and an empty one when there is nothing to show.
QUrl Asset(const char* name)
{
    return QUrl(QStringLiteral("qrc:/Assets/") + QString::fromLatin1(name));
}

const QDateTime March22(QDate(2026, 3, 22), QTime(15, 5, 9));

} // namespace

// Qt Test runs the private slots as tests. A slot named X_data fills the table for X, and X then
// runs once per row. initTestCase runs once at the start, and init runs before each test function
// and before each of its rows.
class TestConverters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The store has to be in place before init first touches App::AppSettings(), so that the
        // settings work against memory and not the machine's own protected store.
        App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
        ComponentsModule::Register();
    }
    void init()
    {
        // The default locale and the region belong to the whole process, and dates() and
        // regionDecides() change them. Setting both again before each row keeps a French or GB row
        // from changing the results of the rows after it.
        QLocale::setDefault(QLocale(QStringLiteral("en_AU")));
        App::AppSettings().SetRegion(QStringLiteral("AU"));
    }

    void everyKeyIsAConverter()
    {
        const QStringList keys = Converters::Keys();
        // A converter added to the table or removed from it needs this number changed too.
        QCOMPARE(keys.size(), 42); // one per converter of the table
        // A sample of the keys, compared with case. The small "i" in
        // converterisPlayingBoolToSymbol is part of that key. The key is also the failure message,
        // so a missing one is named.
        for (const char* key : {"converterBoolToVisibility", "converterInvertedBoolToVisibility",
                                "converterBoolToInvertedBool", "converterBoolToIndex", "converterCountToBool",
                                "converterCountToVisibility", "converterInvertedCountToVisibility",
                                "converterStringCountToVisibility", "converterDurationToString",
                                "converterDateToString2", "converterChannelToImage", "converterRatingToImage",
                                "converterShowLicenceToImage", "converterIsRecordingToIcon",
                                "converterVideoCountToString", "converterDateToString5",
                                "converterPlaylistTypeToImage", "converterisPlayingBoolToSymbol"})
            QVERIFY2(keys.contains(QString::fromLatin1(key)), key);
    }

    // Each row is one call of Run and the exact variant it should return, type included. Most
    // inputs that are wrong for their converter stand in failures_data, but those that fall back
    // to a quiet result are here.
    void converts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<QVariant>("expected");
        // An invalid QVariant plays the part of null.
        const QVariant none;
        // The expected value comes before the parameter here, although the columns have them the
        // other way round, because only the last argument can be left out and few converters take
        // a parameter.
        auto row = [&](const char* name, const char* key, QVariant value, QVariant expected,
                       QVariant parameter = QVariant()) {
            QTest::newRow(name) << QString::fromLatin1(key) << value << parameter << expected;
        };
        // 3725 is 1 * 3600 + 2 * 60 + 5, hence 01:02:05.
        row("duration 3725", "converterDurationToString", 3725, QStringLiteral("01:02:05"));
        // 90000 is 25 * 3600. The hours run on past 24 and don't roll over into a day.
        row("duration 90000 keeps days as hours", "converterDurationToString", 90000, QStringLiteral("25:00:00"));
        // Zero counts as no duration, so it shows the same text as null and not 00:00:00.
        row("duration 0", "converterDurationToString", 0, QStringLiteral("n/a"));
        row("duration null", "converterDurationToString", none, QStringLiteral("n/a"));
        // Text that holds a number is read as seconds, while text that does not gives "n/a" and no
        // exception.
        row("duration text number", "converterDurationToString", QStringLiteral("59"), QStringLiteral("00:00:59"));
        row("duration not a number", "converterDurationToString", QStringLiteral("soon"), QStringLiteral("n/a"));
        // 3.0e10 is above 2147483647, the largest 32-bit int. It has to end as "n/a" and not as a
        // wrapped number.
        row("duration past int32", "converterDurationToString", 3.0e10, QStringLiteral("n/a"));
        row("duration as QML double", "converterDurationToString", 61.0, QStringLiteral("00:01:01"));
        row("0 videos", "converterVideoCountToString", 0, QStringLiteral("0 videos"));
        row("1 video", "converterVideoCountToString", 1, QStringLiteral("1 video"));
        // A number from QML may arrive as a double, so a whole double is taken as a count. 1.5 is
        // refused in failures_data.
        row("whole double count", "converterVideoCountToString", 12.0, QStringLiteral("12 videos"));
        row("thumbnail on the web", "converterWebAddressToImageSource", QStringLiteral("https://cdn.example/t.png"),
            QStringLiteral("https://cdn.example/t.png"));
        // Only the web address above passes through unchanged. A file: or qrc: address becomes an
        // empty text, so such a thumbnail is not loaded from the disk or the resources.
        row("thumbnail as a local file", "converterWebAddressToImageSource", QStringLiteral("file:///etc/passwd"),
            QString());
        row("thumbnail as a resource", "converterWebAddressToImageSource", QStringLiteral("qrc:/Assets/logo.png"),
            QString());
        row("no thumbnail", "converterWebAddressToImageSource", QVariant(), QString());
        row("inverted bool", "converterBoolToInvertedBool", true, false);
        row("visible", "converterBoolToVisibility", true, true);
        // Visibility is a plain bool here. The number 1 is not a bool and is not read as true, so
        // the result is collapsed.
        row("collapsed for a non-bool", "converterBoolToVisibility", 1, false);
        row("inverted visible", "converterInvertedBoolToVisibility", false, true);
        // A value that is not a bool counts as false before the inversion, so the inverted
        // converter answers true for it.
        row("inverted for non-bool", "converterInvertedBoolToVisibility", QStringLiteral("x"), true);
        row("index 1", "converterBoolToIndex", true, 1);
        row("index 0 for non-bool", "converterBoolToIndex", none, 0);
        // Index 0 is a real choice and gives true, while -1, which QML views use for no selection,
        // gives false. This is not the usual reading of a number as a bool.
        row("index 0 is true", "converterIndexToBool", 0, true);
        row("index -1 is false", "converterIndexToBool", -1, false);
        row("index text is false", "converterIndexToBool", QStringLiteral("3"), false);
        row("count 2", "converterCountToBool", 2, true);
        row("count 0", "converterCountToBool", 0, false);
        row("count visible", "converterCountToVisibility", 3, true);
        row("count collapsed", "converterCountToVisibility", 0, false);
        row("inverted count", "converterInvertedCountToVisibility", 0, true);
        // Separate from converterCountToVisibility: here a count of 2 is collapsed, while there
        // any of the positive counts tested is visible.
        row("single count", "converterSingleCountToVisibility", 1, true);
        row("single count 2", "converterSingleCountToVisibility", 2, false);
        row("inverted single", "converterInvertedSingleCountToVisibility", 1, false);
        row("text visible", "converterStringCountToVisibility", QStringLiteral("a"), true);
        row("empty text", "converterStringCountToVisibility", QString(""), false);
        // A number has no text length to judge, so it gives false and doesn't fail.
        row("no text", "converterStringCountToVisibility", 5, false);
        row("joined", "converterStringEnumerableToCommaSeparatedString", QStringList{"a", "b"}, QStringLiteral("a, b"));
        // A single empty text gives the separator alone. QStringList::join would return an empty
        // text here, so it can't simply take the place of the converter's own joining.
        row("one empty text keeps its comma", "converterStringEnumerableToCommaSeparatedString",
            QStringList{QString()}, QStringLiteral(", "));
        // An array from JavaScript arrives as a QVariantList and not as a QStringList, so both
        // forms have to work.
        row("JS array", "converterStringEnumerableToCommaSeparatedString",
            QVariantList{QStringLiteral("x"), QStringLiteral("y")}, QStringLiteral("x, y"));
        row("null list", "converterStringEnumerableToCommaSeparatedString", none, QString(""));
        // Units go by 1024: 1536 / 1024 is 1.5. The row below gives the same size as an int, the
        // form that a small number may take when it comes from QML.
        row("size", "converterFileSizeToSizeSuffix", QVariant::fromValue<quint64>(1536), QStringLiteral("1.5 KB"));
        row("size as QML number", "converterFileSizeToSizeSuffix", 1536, QStringLiteral("1.5 KB"));
        row("just me", "converterPrivacyIdsToString", QVariant::fromValue(LibrariesServices::PrivacyIds::Private),
            QStringLiteral("Just me"));
        // The enum and its number are both accepted: 2 is the school and 3 is public. The next
        // number, 4, throws, as failures_data shows.
        row("school as number", "converterPrivacyIdsToString", 2, QStringLiteral("Just my school"));
        row("public", "converterPrivacyIdsToString", 3, QStringLiteral("Public"));
        // The parameter is the value this radio button stands for, and the button is checked when
        // the bound value equals it. With true bound, the button for true is checked and the
        // button for false is not.
        row("radio checked", "converterTwoStateRadioButtonToBool", true, true, true);
        row("radio unchecked", "converterTwoStateRadioButtonToBool", true, false, false);
        row("favourites icon", "converterPlaylistTypeToImage", QVariant::fromValue(Playlist::PlaylistType::Favourites),
            Asset("playlist-favourites-icon.png"));
        // Number 0 is the plain playlist and 1 is the favourites, as the two visibility rows below
        // also show.
        row("playlist icon by number", "converterPlaylistTypeToImage", 0, Asset("playlist-icon.png"));
        row("favourites collapsed", "converterPlaylistTypeToVisibility", 1, false);
        row("inverted favourites", "converterInvertedPlaylistTypeToVisibility", 1, true);
        // An empty extension and a null one end in the same text. A number as the extension throws
        // instead.
        row("unknown file", "converterFileExtensionToFileType", QString(""), QStringLiteral("<unknown> file"));
        row("null file", "converterFileExtensionToFileType", none, QStringLiteral("<unknown> file"));
        row("pdf type", "converterFileExtensionToFileType", QStringLiteral(".xyz"), QStringLiteral(".xyz file"));
        row("generic image", "converterFileExtensionToImage", QString(""), Asset("genericfile-icon.png"));
        // The extension is matched without regard to case: ".PDF" finds the icon whose name is in
        // small letters.
        row("pdf image", "converterFileExtensionToImage", QStringLiteral(".PDF"), Asset("pdf-icon.png"));
        row("record", "converterIsRecordingToIcon", false, Asset("record-icon.png"));
        row("stop", "converterIsRecordingToIcon", true, Asset("stop-record-icon.png"));
        // The glyph is returned as a text of one character. The playing symbol below is returned
        // as a number instead, and the type check in converts() keeps the two apart.
        row("pane closed", "converterPaneIsOpenToGlyph", false, QString(QChar(0xE700)));
        row("pane open", "converterPaneIsOpenToGlyph", true, QString(QChar(0xE00E)));
        row("stopped symbol", "converterisPlayingBoolToSymbol", false, 0xE102);
        row("playing symbol", "converterisPlayingBoolToSymbol", true, 0xE15D);
        row("alert", "converterAlertTypeToImage", 1, Asset("notificaiton_alert.png"));
        row("success", "converterAlertTypeToImage", QVariant::fromValue(NotificationAlertType::Success),
            Asset("notification_success.png"));
        // Kind 9 gets the general image and does not throw, unlike an unknown privacy id.
        row("alert kind 9", "converterAlertTypeToImage", 9, Asset("notification_other.png"));
        // The asset name is put together from the region, which init has set to AU, and the
        // rating.
        row("rating", "converterRatingToImage", QStringLiteral("PG"), Asset("AU-PG-rating-icon.png"));
        row("no rating", "converterRatingToImage", QString(""), QUrl());
        // A rating without an icon in the resources gives an empty URL, so no address is returned
        // for an image that isn't there.
        row("unpackaged rating", "converterRatingToImage", QStringLiteral("XX"), QUrl());
        // The spaces and the slash are dropped from the channel name before it becomes part of the
        // asset name: "SBS / HD" turns into SBSHD.
        row("channel", "converterChannelToImage", QStringLiteral("SBS / HD"), Asset("AU-SBSHD-channel-icon.png"));
        row("blank channel", "converterChannelToImage", QStringLiteral("  "), QUrl());
        row("unpackaged channel shows nothing", "converterChannelToImage", QStringLiteral("Nine"), QUrl());
        row("licence", "converterShowLicenceToImage", true, Asset("screenrights-logo-au-nz.png"));
        row("no licence", "converterShowLicenceToImage", false, QUrl());
        row("licence of a non-bool", "converterShowLicenceToImage", 1, QUrl());
        // The value plays no part: these two converters answer from the region setting, so a null
        // value is enough.
        row("programs", "converterRegionToProgramsText", none, QStringLiteral("Programs"));
        row("no notice", "converterRegionToScreenrightsCopyrightInfo", none, QString(""));
    }
    void converts()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, parameter);
        QFETCH(QVariant, expected);
        const QVariant result = Run(key, value, parameter);
        // QVariant compares numbers across types, so true and 1 would pass as equal. Checking the
        // type first makes sure that a bool converter returns a bool and an index converter an
        // int.
        QCOMPARE(result.metaType(), expected.metaType());
        QCOMPARE(result, expected);
    }

    // Rows where the same key and value give a different result because of the region in the
    // settings. The AU results are in converts_data.
    void regionDecides_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("gb licence") << "GB" << "converterShowLicenceToImage" << QVariant(true)
                                    << QVariant(Asset("screenrights-logo-uk.png"));
        // The region is compared as it is stored, so "gb" misses the UK case and falls to the logo
        // for AU and NZ.
        QTest::newRow("gb lower case is not GB") << "gb" << "converterShowLicenceToImage" << QVariant(true)
                                                 << QVariant(Asset("screenrights-logo-au-nz.png"));
        // The asset name carries the region's own spelling. With "nz" no R13 icon is found and the
        // URL is empty, while "NZ" finds it in the next row.
        QTest::newRow("nz rating any case") << "nz" << "converterRatingToImage" << QVariant(QStringLiteral("R13"))
                                            << QVariant(QUrl());
        QTest::newRow("NZ rating") << "NZ" << "converterRatingToImage" << QVariant(QStringLiteral("R13"))
                                   << QVariant(Asset("NZ-R13-rating-icon.png"));
        QTest::newRow("za has no rating icons") << "ZA" << "converterRatingToImage"
                                                << QVariant(QStringLiteral("PG")) << QVariant(QUrl());
        QTest::newRow("za has no channel icons") << "ZA" << "converterChannelToImage"
                                                 << QVariant(QStringLiteral("ABC")) << QVariant(QUrl());
        QTest::newRow("programmes") << "GB" << "converterRegionToProgramsText" << QVariant()
                                    << QVariant(QStringLiteral("Programmes"));
        // The compiler joins the three literals into one text, so the space at the end of each
        // piece is part of the expected notice.
        QTest::newRow("gb notice") << "GB" << "converterRegionToScreenrightsCopyrightInfo" << QVariant()
                                   << QVariant(QStringLiteral("ERA Recordings may only be used for educational and "
                                                              "non commercial purposes under the terms of the ERA "
                                                              "Licence 2014."));
    }
    void regionDecides()
    {
        QFETCH(QString, region);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        // Replaces the AU that init has just set. It has to come before Run, because the converter
        // reads the region when it is called.
        App::AppSettings().SetRegion(region);
        QCOMPARE(Run(key, value), expected);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // 22 March 2026 is a Sunday, and 15:05 tells a 12-hour clock from a 24-hour one.
        const QDateTime evening(QDate(2026, 3, 22), QTime(15, 5));
        const auto row = [](const char* name, const char* locale, const char* key, QVariant value,
                            const QString& expected) {
            QTest::newRow(name) << QString::fromLatin1(locale) << QString::fromLatin1(key) << value << expected;
        };
        row("date en", "en_AU", "converterDateToString", evening, QStringLiteral("22 Mar 2026"));
        row("date fr", "fr_FR", "converterDateToString", evening, QStringLiteral("22 mars 2026"));
        row("weekday suffix en", "en_AU", "converterDateToString2", evening, QStringLiteral("Sun 22nd Mar"));
        // The names of the day and the month follow the default locale, but the ordinal suffix
        // stays English: "22nd" also in French.
        row("weekday suffix fr", "fr_FR", "converterDateToString2", evening, QStringLiteral("dim. 22nd mars"));
        row("12-hour en_AU", "en_AU", "converterDateToString4", evening, QStringLiteral("03:05 pm"));
        row("day and time en_AU", "en_AU", "converterDateToString3", evening, QStringLiteral("22 Mar 03:05 pm"));
        // Half past midnight has hour 0, which a 12-hour clock shows as 12 and not as 00.
        row("12-hour morning", "en_AU", "converterDateToString4", QDateTime(QDate(2026, 3, 22), QTime(0, 30)),
            QStringLiteral("12:30 am"));
        row("ddd dd/MM/yyyy", "en_AU", "converterDateToString5", evening, QStringLiteral("Sun 22/03/2026"));
        row("ddd dd/MM/yyyy fr", "fr_FR", "converterDateToString5", evening, QStringLiteral("dim. 22/03/2026"));
        // 11 ends in 1 but takes "th", so the last digit alone doesn't decide. The rows below
        // cover 1, 22, 23 and 31, where it does.
        row("11th", "en_AU", "converterDateToString6", QDateTime(QDate(2026, 3, 11), QTime(8, 0)),
            QStringLiteral("11th Mar"));
        row("22nd", "en_AU", "converterDateToString6", evening, QStringLiteral("22nd Mar"));
        row("1st", "en_AU", "converterDateToString6", QDateTime(QDate(2026, 3, 1), QTime(8, 0)), QStringLiteral("1st Mar"));
        row("23rd", "en_AU", "converterDateToString6", QDateTime(QDate(2026, 3, 23), QTime(8, 0)),
            QStringLiteral("23rd Mar"));
        row("31st", "en_AU", "converterDateToString6", QDateTime(QDate(2026, 3, 31), QTime(8, 0)),
            QStringLiteral("31st Mar"));
        // The time is shown as the value states it, 23:45, with no conversion to the machine's
        // zone. A conversion would make the text depend on where the test runs.
        row("the value's own clock", "en_AU", "converterDateToString4",
            QDateTime(QDate(2026, 3, 22), QTime(23, 45), QTimeZone(QByteArrayLiteral("Pacific/Auckland"))),
            QStringLiteral("11:45 pm"));
        // A date may also come wrapped in std::optional. The converter has to unwrap it, and an
        // empty optional reads like null.
        row("optional date", "en_AU", "converterDateToString",
            QVariant::fromValue(std::optional<QDateTime>(evening)), QStringLiteral("22 Mar 2026"));
        row("empty optional", "en_AU", "converterDateToString", QVariant::fromValue(std::optional<QDateTime>()),
            QStringLiteral("n/a"));
        row("null", "en_AU", "converterDateToString", QVariant(), QStringLiteral("n/a"));
        row("invalid", "en_AU", "converterDateToString3", QDateTime(), QStringLiteral("n/a"));
        // Text is not parsed as a date, even in ISO form. It gives "n/a" and no exception.
        row("not a date", "en_AU", "converterDateToString5", QStringLiteral("2026-03-22"), QStringLiteral("n/a"));
        // The first day of year 1 and the last moment of year 9999 are valid for QDateTime but
        // count as no date, so the converter has to test for them apart from isValid().
        row("service minimum", "en_AU", "converterDateToString", QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC),
            QStringLiteral("n/a"));
        row("service maximum", "en_AU", "converterDateToString5",
            QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC), QStringLiteral("n/a"));
        // The relative converter answers a missing date with an empty text and not with "n/a".
        row("minimum is no relative date", "en_AU", "converterDateToString7",
            QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC), QString(""));
    }
    void dates()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // Set after init, which has put en_AU back. The converters pick up the default locale when
        // they are called.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Run(key, value).toString(), expected);
    }

    // The rows sit at the edges between units. Up to 30 days the text counts days. Longer spans
    // round up, in months of 30 days and years of 365: 31 / 30 gives 2 months, 365 / 30 gives 13
    // months and 366 / 365 gives 2 years. Hours round down, so 5 hours 59 minutes is still 5
    // hours.
    void relativeDates_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        // The column holds qint64, and Qt Test demands the exact type when a row is filled.
        // Products with this constant have that type already, and the plain numbers below are cast
        // to it.
        const qint64 day = 86400;
        QTest::newRow("40 days") << 40 * day << "about 2 months ago";
        QTest::newRow("30 days") << 30 * day << "about 30 days ago";
        QTest::newRow("31 days") << 31 * day << "about 2 months ago";
        QTest::newRow("60 days") << 60 * day << "about 2 months ago";
        QTest::newRow("366 days") << 366 * day << "about 2 years ago";
        QTest::newRow("365 days") << 365 * day << "about 13 months ago";
        QTest::newRow("730 days") << 730 * day << "about 2 years ago";
        QTest::newRow("1 day") << day << "about 1 day ago";
        QTest::newRow("1 hour") << qint64(3600) << "about 1 hour ago";
        QTest::newRow("5 hours 59") << qint64(5 * 3600 + 59 * 60) << "about 5 hours ago";
        QTest::newRow("1 minute") << qint64(60) << "about 1 minute ago";
        QTest::newRow("6 seconds") << qint64(6) << "about 6 seconds ago";
        // Five seconds is the last value that reads "just now", and counting starts at six.
        QTest::newRow("5 seconds") << qint64(5) << "just now";
        QTest::newRow("3 seconds") << qint64(3) << "just now";
        QTest::newRow("now") << qint64(0) << "just now";
        // A negative age puts the value in the future, for which the text is empty.
        QTest::newRow("a second ahead") << qint64(-1) << "";
    }
    void relativeDates()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        const QDateTime now(QDate(2026, 3, 22), QTime(12, 0));
        // Built directly and not found by key, because the constructor takes the clock. With a
        // fixed "now" the result doesn't depend on how long the test takes.
        const DateToStringConverter7 converter([now] { return now; });
        const QVariant text = converter.Convert(now.addSecs(-secondsAgo), QMetaType(), {}, {});
        QCOMPARE(text.toString(), expected);
    }

    void relativeDateReadsEachClockAsItIs()
    {
        // 10:00 in Auckland against a local 10:05: five minutes, whatever the zones.
        const QDateTime now(QDate(2026, 3, 22), QTime(10, 5), Qt::LocalTime);
        // Only the date and time on each clock are compared, and the zones are ignored. If the two
        // were compared as instants, the result would change with the zone of the machine that
        // runs the test.
        const DateToStringConverter7 converter([now] { return now; });
        const QDateTime value(QDate(2026, 3, 22), QTime(10, 0), QTimeZone(QByteArrayLiteral("Pacific/Auckland")));
        QCOMPARE(converter.Convert(value, QMetaType(), {}, {}).toString(), QStringLiteral("about 5 minutes ago"));
    }

    // Inputs that a converter refuses, with the exact kind and message it throws. A changed
    // message breaks these rows as much as a changed exception type.
    void failures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<QString>("expected");
        // The row's name joins the key and the type of the value, so that several rows for one
        // converter can be told apart in the output.
        const auto row = [](const char* key, QVariant value, const char* expected, QVariant parameter = QVariant()) {
            QTest::newRow((QByteArray(key) + " " + value.typeName()).constData())
                << QString::fromLatin1(key) << value << parameter << QString::fromLatin1(expected);
        };
        // The video count doesn't read numbers out of text, although the duration converter does.
        row("converterVideoCountToString", QStringLiteral("1"), "NotImplemented:The method or operation is not implemented.");
        row("converterVideoCountToString", 1.5, "NotImplemented:The method or operation is not implemented.");
        row("converterBoolToInvertedBool", 0, "NotImplemented:The method or operation is not implemented.");
        row("converterFileSizeToSizeSuffix", -1, "NotImplemented:The method or operation is not implemented.");
        // A number outside the known ids has a message of its own, while a value of the wrong
        // type, as in the next row, gets the general one.
        row("converterPrivacyIdsToString", 4, "NotImplemented:Unknown privacy Id value");
        row("converterPrivacyIdsToString", QStringLiteral("Public"),
            "NotImplemented:The method or operation is not implemented.");
        // The parameter is valid here, so it is the value, a number and not a bool, that causes
        // the failure.
        row("converterTwoStateRadioButtonToBool", 1, "NotImplemented:The method or operation is not implemented.",
            true);
        row("converterPlaylistTypeToImage", QVariant(), "Argument:Invalid argument");
        row("converterPlaylistTypeToVisibility", QStringLiteral("Favourites"), "Argument:Invalid argument");
        // An enum of another type is refused even though it has a number underneath, while a plain
        // number is accepted in converts_data.
        row("converterInvertedPlaylistTypeToVisibility", QVariant::fromValue(NotificationAlertType::Alert),
            "Argument:Invalid argument");
        row("converterFileExtensionToFileType", 3, "NotImplemented:The method or operation is not implemented.");
        row("converterFileExtensionToImage", true, "NotImplemented:The method or operation is not implemented.");
        row("converterIsInErrorToBrush", 1, "NotImplemented:The method or operation is not implemented.");
        row("converterIsRecordingToIcon", QVariant(), "NotImplemented:The method or operation is not implemented.");
        row("converterPaneIsOpenToGlyph", 0, "NotImplemented:The method or operation is not implemented.");
        row("converterisPlayingBoolToSymbol", QStringLiteral("true"),
            "NotImplemented:The method or operation is not implemented.");
        row("converterAlertTypeToImage", QStringLiteral("Alert"),
            "NotImplemented:The method or operation is not implemented.");
        row("converterUserTypeToDisplayName", QStringLiteral("me"), "Argument:Invalid argument");
        row("converterStringEnumerableToCommaSeparatedString", QStringLiteral("a"), "InvalidCast");
        // One element that is not text fails the whole list. Nothing is skipped or turned into
        // text.
        row("converterStringEnumerableToCommaSeparatedString", QVariantList{QStringLiteral("a"), 1}, "InvalidCast");
        // Without a list of regions as the parameter the code can't be looked up. This message has
        // the plural "arguments", unlike the playlist and user rows.
        row("converterRegionCodeToRegionName", QStringLiteral("AU"), "Argument:Invalid arguments");
    }
    void failures()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, parameter);
        QFETCH(QString, expected);
        // The returned value is dropped: only the exception, or its absence, counts.
        QCOMPARE(Failure([&] { Run(key, value, parameter); }), expected);
    }

    // The way back loses detail. A visible count becomes 1 whatever the count was, and a collapsed
    // one becomes 0, with the two swapped for the inverted converter.
    void convertsBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("visible") << "converterBoolToVisibility" << QVariant(true) << QVariant() << QVariant(true);
        QTest::newRow("collapsed") << "converterBoolToVisibility" << QVariant(false) << QVariant() << QVariant(false);
        QTest::newRow("inverted collapsed") << "converterInvertedBoolToVisibility" << QVariant(false) << QVariant()
                                            << QVariant(true);
        QTest::newRow("count visible") << "converterCountToVisibility" << QVariant(true) << QVariant() << QVariant(1);
        QTest::newRow("count collapsed") << "converterCountToVisibility" << QVariant(false) << QVariant() << QVariant(0);
        QTest::newRow("inverted count visible") << "converterInvertedCountToVisibility" << QVariant(true) << QVariant()
                                                << QVariant(0);
        QTest::newRow("inverted count collapsed") << "converterInvertedCountToVisibility" << QVariant(false)
                                                  << QVariant() << QVariant(1);
        QTest::newRow("count true") << "converterCountToBool" << QVariant(true) << QVariant() << QVariant(1);
        QTest::newRow("count false") << "converterCountToBool" << QVariant(false) << QVariant() << QVariant(0);
        // The way back returns the button's own parameter, here true, even though the value passed
        // is false.
        QTest::newRow("radio gives its own") << "converterTwoStateRadioButtonToBool" << QVariant(false)
                                             << QVariant(true) << QVariant(true);
    }
    void convertsBack()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, parameter);
        QFETCH(QVariant, expected);
        QCOMPARE(RunBack(key, value, parameter), expected);
    }

    void oneWayConvertersHaveNoWayBack()
    {
        // Only the first 15 characters are compared, the length of "NotImplemented:", so the kind
        // of exception is fixed but its message is free.
        for (const QString& key : {QStringLiteral("converterDurationToString"), QStringLiteral("converterDateToString"),
                                   QStringLiteral("converterBoolToIndex"), QStringLiteral("converterRatingToImage")})
            QCOMPARE(Failure([&] { RunBack(key, QVariant(1)); }).left(15), QStringLiteral("NotImplemented:"));
        // The radio converter does have a way back, but only for a bool. The number 1 is refused
        // even with a valid parameter.
        QCOMPARE(Failure([] { RunBack(QStringLiteral("converterTwoStateRadioButtonToBool"), 1, true); }).left(15),
                 QStringLiteral("NotImplemented:"));
    }

    void regionNames()
    {
        ObservableCollection<SkyvRegion> regions;
        const auto add = [&](const char* code, const char* name) {
            SkyvRegion region;
            region.Code = QString::fromLatin1(code);
            region.Name = QString::fromLatin1(name);
            regions.Add(region);
        };
        const RegionCodeToRegionNameConverter converter;
        // The variant holds a bare pointer to the list, so regions has to outlive it, and regions
        // added later are seen through the same variant.
        const QVariant list = QVariant::fromValue<QObject*>(&regions);
        // An empty list gives an empty text. Once the list has entries, a code that isn't among
        // them, such as ZA below, is returned as it is.
        QCOMPARE(converter.Convert(QStringLiteral("nz"), {}, list, {}).toString(), QString());
        add("AU", "Australia");
        add("NZ", "New Zealand");
        add("nz", "Second");
        // The match ignores case and the first one wins: "nz" finds the NZ entry before the later
        // one spelled exactly "nz".
        QCOMPARE(converter.Convert(QStringLiteral("nz"), {}, list, {}).toString(), QStringLiteral("New Zealand"));
        QCOMPARE(converter.Convert(QStringLiteral("ZA"), {}, list, {}).toString(), QStringLiteral("ZA"));
        QCOMPARE(converter.Convert(QStringLiteral("  "), {}, list, {}).toString(), QString());
        // A plain QObject is a valid pointer but no list of regions, so the converter has to check
        // the type behind the pointer.
        QObject other;
        QCOMPARE(Failure([&] { converter.Convert(QStringLiteral("AU"), {}, QVariant::fromValue(&other), {}); }),
                 QStringLiteral("Argument:Invalid arguments"));
        QCOMPARE(Failure([&] { converter.Convert(7, {}, list, {}); }), QStringLiteral("Argument:Invalid arguments"));
    }

    // An ordinary user is shown by display name and a guest by school name. The variant holds a
    // pointer to the user, so the same one shows the change to guest in the second call.
    void userNames()
    {
        OnlineUser user;
        user.SetDisplayName(QStringLiteral("Ms Harbour"));
        user.SetSchoolName(QStringLiteral("Harbourside High"));
        const QVariant value = QVariant::fromValue<QObject*>(&user);
        QCOMPARE(Run(QStringLiteral("converterUserTypeToDisplayName"), value).toString(), QStringLiteral("Ms Harbour"));
        user.SetIsGuestUser(true);
        QCOMPARE(Run(QStringLiteral("converterUserTypeToDisplayName"), value).toString(),
                 QStringLiteral("Harbourside High"));
    }

    void brushesAreResourceColours()
    {
        QCOMPARE(Run(QStringLiteral("converterIsInErrorToBrush"), true), ApplicationResources::Lookup("RoseBrush"));
        QCOMPARE(Run(QStringLiteral("converterIsInErrorToBrush"), false).value<QColor>(),
                 ApplicationResources::Lookup("PemberluxBrush").value<QColor>());
        // The comparisons above would also pass if both lookups came back equally empty. This one
        // makes sure that the two states really differ.
        QVERIFY(Run(QStringLiteral("converterIsInErrorToBrush"), true) != Run(QStringLiteral("converterIsInErrorToBrush"), false));
    }

    void convertersInQml()
    {
        // Declared first so that it is destroyed last, after the component and the root object
        // that depend on it.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // Months in a JavaScript Date count from 0, so 2 is March. The bindings that pass count
        // are evaluated again when it changes, which the end of this test uses.
        component.setData(R"(
            import QtQml
            import Pemberlux.Components
            QtObject {
                property int count: 1
                property string videos: Converters.converterVideoCountToString(count)
                property bool shown: Converters.converterCountToVisibility(count)
                property url icon: Converters.converterIsRecordingToIcon(true)
                property string duration: Converters.converterDurationToString(90000)
                property var back: Converters.ConvertBack("converterCountToVisibility", false)
                property string when: Converters.converterDateToString(new Date(2026, 2, 22, 15, 5))
            })",
                          QUrl());
        // create() hands the object over to the caller, so the unique_ptr has to delete it. On an
        // error it returns null, and the next line then prints the reason.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("videos").toString(), QStringLiteral("1 video"));
        QVERIFY(root->property("shown").toBool());
        QCOMPARE(root->property("icon").toUrl(), Asset("stop-record-icon.png"));
        QCOMPARE(root->property("duration").toString(), QStringLiteral("25:00:00"));
        QCOMPARE(root->property("back").toInt(), 0);
        QCOMPARE(root->property("when").toString(), QStringLiteral("22 Mar 2026"));
        // Setting the property from C++ has to reach both bindings that read count, with no
        // further call from the test.
        root->setProperty("count", 0);
        QCOMPARE(root->property("videos").toString(), QStringLiteral("0 videos"));
        QVERIFY(!root->property("shown").toBool());
    }

    void wrongTypedBindingWarnsAndGoesOn()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // count is a var so that it can hold a text now and a number later. With an int property
        // the wrong type would not reach the converter.
        component.setData(R"(
            import QtQml
            import Pemberlux.Components
            QtObject {
                property var count: "three"
                property string videos: Converters.converterVideoCountToString(count)
                property string after: "went on"
            })",
                          QUrl(QStringLiteral("qrc:/wrong.qml")));
        // Has to come before create(), because the warning is written while the bindings are first
        // evaluated. Qt Test also fails the test if the expected message doesn't arrive.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("converterVideoCountToString: The method or operation "
                                                               "is not implemented")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // The exception that Run would let through must not leave the QML call: the object is
        // still created and its other properties are set.
        QCOMPARE(root->property("after").toString(), QStringLiteral("went on"));
        QCOMPARE(root->property("videos").toString(), QString());
        // The failed call leaves the binding in place, so a count of the right type gives the
        // proper text.
        root->setProperty("count", 2);
        QCOMPARE(root->property("videos").toString(), QStringLiteral("2 videos"));
    }
};

// Supplies main() and runs the class. The moc file is included below it because a class with
// Q_OBJECT in a .cpp file needs its generated code in the same file, after the class definition.
QTEST_MAIN(TestConverters)
#include "tst_Converters.moc"
