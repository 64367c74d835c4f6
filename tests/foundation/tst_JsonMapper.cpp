// The JSON conventions every record shares: keys, nulls, kinds, dates, GUIDs, numbers,
// case-insensitive matching, change notification and failure on bad input.
#include "foundation/JsonMapper.h"
#include "records/Category.h"
#include "records/Library.h"
#include "records/LoginToken.h"
#include "records/OnlineUser.h"
#include "records/Playlist.h"
#include "records/SelectablePlaylist.h"
#include "records/SkyvSearchVideo.h"
#include "records/UserLoginDetail.h"
#include "records/Video.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>

namespace {
// Comparing parsed objects and not raw text keeps key order and spacing out of the tests.
QJsonObject ObjectOf(const QByteArray& text)
{
    return JsonMapper::Parse(text).object();
}
} // namespace

class TestJsonMapper : public QObject
{
    Q_OBJECT

private slots:
    // The setters raise their events without comparing old and new values, so code that reacts to
    // a change by setting the same property again would loop.
    void sameValueNotifiesAgain()
    {
        Video video;
        QSignalSpy changed(&video, &NotifyingRecord::PropertyChanged);
        QSignalSpy titleChanged(&video, &Video::TitleChanged);
        video.SetTitle(QStringLiteral("Cells"));
        video.SetTitle(QStringLiteral("Cells"));
        video.SetHasRemoveFromPlaylistCommand(false);
        // Two title calls and one flag call make three; the title's own signal accounts for two of
        // them.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("Title"));
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("Title"));
        QCOMPARE(changed.at(2).at(0).toString(), QStringLiteral("HasRemoveFromPlaylistCommand"));
        QCOMPARE(titleChanged.count(), 2);

        // Commands and plain properties store silently.
        video.SetDownloadCommand(std::make_shared<RelayCommand>([] {}));
        OnlineUser user;
        QSignalSpy userChanged(&user, &NotifyingRecord::PropertyChanged);
        user.SetIsGuestUser(true);
        user.SetMasterAuthToken(QStringLiteral("m"));
        // Still three: storing the download command on the same video added no event.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(userChanged.count(), 0);
    }

    void readRecordsNotifyOnceReturned()
    {
        // The reader fills new records without events; once returned they notify as usual,
        // nested records included.
        const auto playlist =
            JsonMapper::Deserialize<std::shared_ptr<Playlist>>(R"({"Name":"p","Videos":[{"Title":"a"}]})");
        // The spy can be attached only once the record exists, so the single event counted below
        // comes from SetName alone.
        QSignalSpy changed(playlist.get(), &NotifyingRecord::PropertyChanged);
        playlist->SetName(QStringLiteral("p"));
        QCOMPARE(changed.count(), 1);
        const auto video = playlist->Videos()->at(0);
        QSignalSpy videoChanged(video.get(), &Video::TitleChanged);
        video->SetTitle(QStringLiteral("a"));
        QCOMPARE(videoChanged.count(), 1);
        // Filling an existing record raises its events.
        QSignalSpy populated(playlist.get(), &NotifyingRecord::PropertyChanged);
        // One key in the object gives one event; properties whose keys are absent are neither
        // reset nor announced.
        JsonMapper::Populate(*playlist, ObjectOf(R"({"ShortCode":"x"})"));
        QCOMPARE(populated.count(), 1);
        QCOMPARE(populated.at(0).at(0).toString(), QStringLiteral("ShortCode"));
    }

    void keysDifferingInCaseFillTheProperties_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hasMoreButton");
        QTest::newRow("exact") << QByteArray(R"({"Title":"A","HasMoreButton":false})") << "A" << false;
        QTest::newRow("lower") << QByteArray(R"({"title":"A","hasmorebutton":false})") << "A" << false;
        QTest::newRow("upper") << QByteArray(R"({"TITLE":"A","HASMOREBUTTON":false})") << "A" << false;
        // Both spellings are present and the exact one supplies the title. HasMoreButton is absent
        // from this row, so its constructor value, true, is expected.
        QTest::newRow("exact wins over a variant")
            << QByteArray(R"({"title":"variant","Title":"exact"})") << "exact" << true;
        // Matching ignores case but not spaces, so "tit le" is unknown and its number does not
        // clash with the text property. An unknown key may hold any nested value.
        QTest::newRow("unknown keys ignored")
            << QByteArray(R"({"Title":"A","Nope":[1,{"x":2}],"tit le":3})") << "A" << true;
    }
    void keysDifferingInCaseFillTheProperties()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(bool, hasMoreButton);
        const auto video = JsonMapper::Deserialize<std::shared_ptr<Video>>(json);
        QCOMPARE(video->Title(), title);
        QCOMPARE(video->HasMoreButton(), hasMoreButton);
    }

    // The record's own spelling, underscores included, is used for writing, while reading accepts
    // other cases.
    void lowerCaseKeysAreSpelledAsDeclared()
    {
        LoginToken token;
        token.access_token = QStringLiteral("abc");
        token.expires_in = 3600;
        const QJsonObject json = ObjectOf(JsonMapper::Serialize(token));
        // QJsonObject returns its keys sorted, so the expected list is alphabetical and does not
        // show the order of declaration.
        QCOMPARE(json.keys(), (QStringList{"access_token", "expires_in", "token_type"}));
        QCOMPARE(json.value("access_token").toString(), QStringLiteral("abc"));
        // A missing key would give an undefined value, for which isNull is false; this therefore
        // also proves that the key is written.
        QVERIFY(json.value("token_type").isNull());
        QCOMPARE(json.value("expires_in").toInteger(), 3600);
        const auto back =
            JsonMapper::Deserialize<LoginToken>(R"({"ACCESS_TOKEN":"x","Token_Type":"bearer"})");
        QCOMPARE(back.access_token, QStringLiteral("x"));
        QCOMPARE(back.token_type, QStringLiteral("bearer"));
    }

    // A null QString and an empty one are different values here and must survive writing and
    // reading as such: null becomes JSON null, empty becomes "".
    void nullsRoundTripAsNulls()
    {
        Video video;
        video.SetTitle(QString());
        video.SetLibraryId(std::nullopt);
        video.SetDateCreated(std::nullopt);
        video.SetSeries(QStringLiteral(""));
        const QByteArray text = JsonMapper::Serialize(video);
        const QJsonObject json = ObjectOf(text);
        QVERIFY(json.value("Title").isNull());
        QVERIFY(json.value("LibraryId").isNull());
        QVERIFY(json.value("DateCreated").isNull());
        QCOMPARE(json.value("Series").toString(), QString(""));
        QVERIFY(!json.value("Series").isNull());
        // The empty GUID is a value, not null.
        QCOMPARE(json.value("Id").toString(), QStringLiteral("00000000-0000-0000-0000-000000000000"));

        const auto back = JsonMapper::Deserialize<std::shared_ptr<Video>>(text);
        QVERIFY(back->Title().isNull());
        QVERIFY(!back->LibraryId().has_value());
        QVERIFY(!back->DateCreated().has_value());
        QVERIFY(!back->Series().isNull());
        QVERIFY(back->Series().isEmpty());
        // The property is optional, so an empty GUID read back as "no value" would fail this
        // comparison.
        QCOMPARE(back->Id(), std::optional<QUuid>(QUuid()));
    }

    void plainRecordsKeepEmptyTextAndDateKind()
    {
        // Plain records go through accessors too: an empty text over a null one, or a UTC
        // date over a local one of the same instant, is still assigned.
        const auto token = JsonMapper::Deserialize<LoginToken>(R"({"access_token":"","token_type":null})");
        // Qt treats a null and an empty QString as equal, so the test asks isNull and isEmpty
        // separately. A reader that skipped assignments between equal values would leave this
        // field null.
        QVERIFY(!token.access_token.isNull());
        QVERIFY(token.access_token.isEmpty());
        QVERIFY(token.token_type.isNull());
        QVERIFY(JsonMapper::Serialize(token).contains(R"("access_token":"")"));

        SkyvProgramme programme;
        // Starts from a UTC text turned into local time, so both halves of the test use one
        // instant and differ in kind alone.
        programme.StartTime =
            QDateTime::fromString(QStringLiteral("2024-03-01T10:00:00Z"), Qt::ISODate).toLocalTime();
        const auto back = JsonMapper::Deserialize<SkyvProgramme>(JsonMapper::Serialize(programme));
        QCOMPARE(back.StartTime->timeSpec(), Qt::LocalTime);
        // QDateTime equality compares instants, so 10:00Z equals its local form; only timeSpec
        // shows whether the kind was kept.
        programme.StartTime = programme.StartTime->toUTC();
        QCOMPARE(
            JsonMapper::Deserialize<SkyvProgramme>(JsonMapper::Serialize(programme)).StartTime->timeSpec(),
            Qt::UTC);

        const auto found =
            JsonMapper::Deserialize<std::shared_ptr<SkyvSearchVideo>>(R"({"Title":"","Id":4})");
        QVERIFY(!found->Title.isNull());
        QCOMPARE(found->Id, 4);
    }

    // Reading starts from a constructed record and overwrites just the properties whose keys are
    // present, so the constructor's defaults are part of the JSON behaviour. Changing a default
    // changes what older or shorter texts read as.
    void missingKeysKeepTheConstructorValues()
    {
        const auto video = JsonMapper::Deserialize<std::shared_ptr<Video>>("{}");
        QCOMPARE(video->Id(), std::optional<QUuid>(QUuid()));
        QVERIFY(video->HasMoreButton());
        const auto user = JsonMapper::Deserialize<std::shared_ptr<OnlineUser>>(R"({"Username":"u"})");
        QVERIFY(user->HasPXTV());
        // A false in the text has to win over the constructor's true.
        QVERIFY(!JsonMapper::Deserialize<std::shared_ptr<OnlineUser>>(R"({"HasPXTV":false})")->HasPXTV());
        const auto playlist = JsonMapper::Deserialize<std::shared_ptr<Playlist>>(R"({"Name":"p"})");
        // The collections belong to a new playlist from the start, so a text without them gives
        // empty collections and not null pointers.
        QVERIFY(playlist->VideoIds());
        QVERIFY(playlist->Videos());
        QCOMPARE(playlist->Videos()->size(), 0);
    }

    void computedPropertiesAreWrittenAndNotRead()
    {
        // The key is known but has no way in: the false is ignored without an error, and the
        // computed true is what is read and written.
        const auto user =
            JsonMapper::Deserialize<std::shared_ptr<OnlineUser>>(R"({"HasLocalStorage":false})");
        QVERIFY(user->HasLocalStorage());
        const QJsonObject json = ObjectOf(JsonMapper::Serialize(*user));
        QCOMPARE(json.value("HasLocalStorage"), QJsonValue(true));

        // The text is derived from the count at the time of writing: 3 gives "3 Videos".
        auto category = std::make_shared<Category>();
        category->SetVideoCount(3);
        QCOMPARE(
            ObjectOf(JsonMapper::Serialize(category)).value("VideosAndCategoriesCountMadePretty").toString(),
            QStringLiteral("3 Videos"));
    }

    void commandsTakeNoPartInJson()
    {
        Video video;
        video.SetShareCommand(std::make_shared<RelayCommand>([] {}));
        const QJsonObject json = ObjectOf(JsonMapper::Serialize(video));
        QVERIFY(!json.contains("ShareCommand"));
        // This command was never set, and its key is left out too, not written as null.
        QVERIFY(!json.contains("AddToPlaylistCommand"));
        // The flag that goes with the command is an ordinary property, so it is written.
        QVERIFY(json.contains("HasShareCommand"));
        // The object under ShareCommand is skipped like an unknown key; it neither fails as a
        // wrong kind nor creates a command.
        const auto back = JsonMapper::Deserialize<std::shared_ptr<Video>>(R"({"ShareCommand":{"x":1}})");
        QVERIFY(!back->ShareCommand());
    }

    void enumerationsAreNumbers()
    {
        const auto library = JsonMapper::Deserialize<std::shared_ptr<Library>>(R"({"Type":55})");
        QCOMPARE(library->Type(), Library::LibraryType::AdditionalLibrary);
        const QJsonObject json = ObjectOf(JsonMapper::Serialize(library));
        QCOMPARE(json.value("Type"), QJsonValue(55));
        // Checks the raw text as well: the number stands without quotes or a decimal point.
        QVERIFY(JsonMapper::Serialize(library).contains("\"Type\":55"));
        // A member name is read too, as Json.NET reads it.
        QCOMPARE(JsonMapper::Deserialize<std::shared_ptr<Library>>(R"({"Type":"commonry"})")->Type(),
                 Library::LibraryType::Commonry);
        // A value without a member is kept; one outside 16 bits is refused.
        QCOMPARE(int(JsonMapper::Deserialize<std::shared_ptr<Library>>(R"({"Type":7})")->Type()), 7);
        // 70000 is above 65535, the largest 16-bit value. Cut down to 16 bits it would silently
        // become 4464, so it has to fail.
        QVERIFY_THROWS_EXCEPTION(JsonException,
                                 JsonMapper::Deserialize<std::shared_ptr<Library>>(R"({"Type":70000})"));
        // Names are stricter than numbers: an unknown number such as 7 is kept, an unknown name is
        // an error.
        QVERIFY_THROWS_EXCEPTION(JsonException,
                                 JsonMapper::Deserialize<std::shared_ptr<Library>>(R"({"Type":"Nope"})"));
    }

    // Columns are the text read, the time spec expected on the record and the text expected when
    // it is written again. The spec decides the suffix: UTC writes Z, LocalTime writes none and
    // TimeZone writes its offset.
    void datesKeepTheirKind_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("utc") << QByteArray("2024-03-01T10:15:30Z") << int(Qt::UTC)
                             << QByteArray("2024-03-01T10:15:30Z");
        // Trailing zeros of the fraction are dropped, so .120 comes back as .12.
        QTest::newRow("utc with ms") << QByteArray("2024-03-01T10:15:30.120Z") << int(Qt::UTC)
                                     << QByteArray("2024-03-01T10:15:30.12Z");
        QTest::newRow("unspecified") << QByteArray("2024-03-01T10:15:30") << int(Qt::LocalTime)
                                     << QByteArray("2024-03-01T10:15:30");
        // QDateTime holds milliseconds, so the digits after .123 are lost on reading.
        QTest::newRow("seven digit fraction") << QByteArray("2024-03-01T10:15:30.1234567")
                                              << int(Qt::LocalTime) << QByteArray("2024-03-01T10:15:30.123");
        // Local time of the device: the test runs in UTC+10 (see initTestCase).
        QTest::newRow("offset becomes local") << QByteArray("2024-03-01T10:15:30+02:00") << int(Qt::TimeZone)
                                              << QByteArray("2024-03-01T19:15:30+11:00");
    }
    // In the offset row, 10:15:30+02:00 is 08:15:30 UTC. Sydney is on daylight time in March, 11
    // hours ahead, which gives 19:15:30+11:00.
    void datesKeepTheirKind()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, zone);
        QFETCH(QByteArray, written);
        const auto video =
            JsonMapper::Deserialize<std::shared_ptr<Video>>("{\"DateCreated\":\"" + text + "\"}");
        QVERIFY(video->DateCreated());
        QCOMPARE(int(video->DateCreated()->timeSpec()), zone);
        QCOMPARE(ObjectOf(JsonMapper::Serialize(video)).value("DateCreated").toString().toLatin1(), written);
        // A second pass must change nothing more: whatever precision the first read dropped, the
        // written text now gives the same date again.
        const auto again = JsonMapper::Deserialize<std::shared_ptr<Video>>(JsonMapper::Serialize(video));
        QCOMPARE(*again->DateCreated(), *video->DateCreated());
        // Needed beside the comparison above, since two dates of different kinds are equal when
        // they name the same instant.
        QCOMPARE(again->DateCreated()->timeSpec(), video->DateCreated()->timeSpec());
    }

    // Values carry their own JSON quotes because they are pasted unchanged into the text; that is
    // how the bare number row is possible.
    void guidForms_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("hyphenated") << QByteArray("\"12345678-9abc-def0-1234-56789abcdef0\"") << true;
        QTest::newRow("upper case") << QByteArray("\"12345678-9ABC-DEF0-1234-56789ABCDEF0\"") << true;
        QTest::newRow("braced") << QByteArray("\"{12345678-9abc-def0-1234-56789abcdef0}\"") << true;
        QTest::newRow("32 digits") << QByteArray("\"123456789abcdef0123456789abcdef0\"") << true;
        QTest::newRow("trailing garbage") << QByteArray("\"12345678-9abc-def0-1234-56789abcdef0x\"") << false;
        QTest::newRow("not hex") << QByteArray("\"1234567g-9abc-def0-1234-56789abcdef0\"") << false;
        QTest::newRow("number") << QByteArray("12") << false;
        // Accepted, but it yields no value; the test treats this row separately.
        QTest::newRow("empty is null") << QByteArray("\"\"") << true;
    }
    void guidForms()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, accepted);
        const QByteArray json = "{\"LibraryId\":" + value + "}";
        if (!accepted) {
            QVERIFY_THROWS_EXCEPTION(JsonException, JsonMapper::Deserialize<std::shared_ptr<Video>>(json));
            return;
        }
        const auto video = JsonMapper::Deserialize<std::shared_ptr<Video>>(json);
        // An empty text leaves the optional without a value, whereas the all-zero GUID is a value
        // of its own.
        if (value == "\"\"") {
            QVERIFY(!video->LibraryId());
            return;
        }
        // All remaining accepted rows spell the same GUID, so one expected value serves them.
        // Whatever form was read, lower case with hyphens and no braces is written.
        QCOMPARE(video->LibraryId(),
                 QUuid::fromString(QStringLiteral("12345678-9abc-def0-1234-56789abcdef0")));
        QCOMPARE(ObjectOf(JsonMapper::Serialize(video)).value("LibraryId").toString(),
                 QStringLiteral("12345678-9abc-def0-1234-56789abcdef0"));
    }

    // Nothing is converted between kinds: the text "5" is no integer and 1 is no bool. The
    // expected path includes its quotes, as the message shows it.
    void wrongKindsFailWithThePath_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");
        QTest::newRow("number for text") << QByteArray(R"({"Title":5})") << "'Title'";
        QTest::newRow("text for integer") << QByteArray(R"({"Duration":"5"})") << "'Duration'";
        // The fraction is at fault, not the decimal point: the integers test accepts 5.0.
        QTest::newRow("fraction for integer") << QByteArray(R"({"Duration":1.5})") << "'Duration'";
        // The largest 16-bit signed value is 32767.
        QTest::newRow("int16 overflow") << QByteArray(R"({"Year":40000})") << "'Year'";
        QTest::newRow("null for bool") << QByteArray(R"({"ShowLicence":null})") << "'ShowLicence'";
        QTest::newRow("number for bool") << QByteArray(R"({"ShowLicence":1})") << "'ShowLicence'";
        QTest::newRow("object for date") << QByteArray(R"({"DateCreated":{}})") << "'DateCreated'";
        // The shape is right but February has no 30th day; the date must not roll over into March.
        QTest::newRow("malformed date")
            << QByteArray(R"({"DateCreated":"2024-02-30T00:00:00"})") << "'DateCreated'";
        QTest::newRow("not a date") << QByteArray(R"({"DateCreated":"yesterday"})") << "'DateCreated'";
        QTest::newRow("array for GUID") << QByteArray(R"({"Id":[]})") << "'Id'";
    }
    void wrongKindsFailWithThePath()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        try {
            JsonMapper::Deserialize<std::shared_ptr<Video>>(json);
            QFAIL("no error");
        } catch (const JsonException& error) {
            // Only the path is fixed by this test; the rest of the message may change. The full
            // message is printed if the check fails.
            QVERIFY2(error.Message().contains(path), qPrintable(error.Message()));
        }
    }

    // Paths run from the outermost key inwards with indexes from 0. The first category is fine, so
    // the fault lies in entry 1, in its own entry 0, where VideoCount holds text.
    void nestedFailuresNameTheWholePath()
    {
        const QByteArray json = R"({"SubCategories":[{"Name":"a"},{"SubCategories":[{"VideoCount":"x"}]}]})";
        try {
            JsonMapper::Deserialize<std::shared_ptr<Category>>(json);
            QFAIL("no error");
        } catch (const JsonException& error) {
            QVERIFY2(error.Message().contains("'SubCategories[1].SubCategories[0].VideoCount'"),
                     qPrintable(error.Message()));
        }
    }

    // The target is an unsigned 64-bit property. In the refused rows the value column is a filler
    // that the test does not compare.
    void integers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<quint64>("value");
        QTest::newRow("zero") << QByteArray("0") << true << quint64(0);
        // A number is judged by its value and not its spelling: 5.0 and 1e3 are whole, 0.5 is not.
        QTest::newRow("integral double") << QByteArray("5.0") << true << quint64(5);
        QTest::newRow("exponent") << QByteArray("1e3") << true << quint64(1000);
        // Above the signed 64-bit maximum of 9223372036854775807 but within the unsigned range, so
        // reading through a signed integer would not do.
        QTest::newRow("above int64") << QByteArray("10000000000000000000") << true
                                     << quint64(10000000000000000000ull);
        // This is 2^64 - 1. A double would round it up to 2^64, which is out of range, so the
        // digits must be read exactly.
        QTest::newRow("max") << QByteArray("18446744073709551615") << true
                             << quint64(18446744073709551615ull);
        QTest::newRow("negative") << QByteArray("-1") << false << quint64(0);
        QTest::newRow("too large") << QByteArray("1e30") << false << quint64(0);
        QTest::newRow("fraction") << QByteArray("0.5") << false << quint64(0);
    }
    void integers()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        QFETCH(quint64, value);
        const QByteArray text = R"({"MasterCustomerId":)" + json + "}";
        if (!accepted) {
            QVERIFY_THROWS_EXCEPTION(JsonException,
                                     JsonMapper::Deserialize<std::shared_ptr<OnlineUser>>(text));
            return;
        }
        const auto user = JsonMapper::Deserialize<std::shared_ptr<OnlineUser>>(text);
        QCOMPARE(user->MasterCustomerId(), value);
        // Larger values are checked on reading only. Below 2^53 a double holds every whole number
        // exactly, so the round trip is compared there.
        if (value < (quint64(1) << 53)) {
            const auto again =
                JsonMapper::Deserialize<std::shared_ptr<OnlineUser>>(JsonMapper::Serialize(user));
            QCOMPARE(again->MasterCustomerId(), value);
        }
    }

    void signedSixtyFourBitsAreExact()
    {
        Video video;
        // This is 2^53 + 1, the first positive whole number a double cannot hold; passing through
        // one would give 9007199254740992.
        video.SetFilesize(9007199254740993LL);
        const auto back = JsonMapper::Deserialize<std::shared_ptr<Video>>(JsonMapper::Serialize(video));
        QCOMPARE(back->Filesize(), 9007199254740993LL);
    }

    // What a top-level null means depends on the requested type: a null pointer, an optional
    // without a value or an empty list. A plain record has no way to express it, so it throws.
    void topLevelValues()
    {
        QVERIFY(!JsonMapper::Deserialize<std::shared_ptr<Video>>("null"));
        QVERIFY(!JsonMapper::Deserialize<std::optional<LoginToken>>(" null "));
        QVERIFY(!JsonMapper::Deserialize<std::optional<QList<std::shared_ptr<Video>>>>("null"));
        QVERIFY(JsonMapper::Deserialize<QList<std::shared_ptr<Video>>>("null").isEmpty());
        QVERIFY_THROWS_EXCEPTION(JsonException, JsonMapper::Deserialize<LoginToken>("null"));
        QCOMPARE(JsonMapper::Deserialize<QString>("\"x\""), QStringLiteral("x"));
        // A UTF-8 byte order mark and the space after it are skipped. The space also ends the \xBF
        // escape, which would otherwise take 4 and 2 as further hex digits.
        QCOMPARE(JsonMapper::Deserialize<qint32>("\xEF\xBB\xBF 42"), 42);
        QCOMPARE(JsonMapper::Serialize(QString()), QByteArray("null"));
        QCOMPARE(JsonMapper::Serialize(qint32(7)), QByteArray("7"));
        const auto videos =
            JsonMapper::Deserialize<QList<std::shared_ptr<Video>>>(R"([{"Title":"a"},null,{"Title":"b"}])");
        // A null entry keeps its place as a null pointer, so indexes match the text and callers
        // must check entries before using them.
        QCOMPARE(videos.size(), 3);
        QVERIFY(!videos[1]);
        QCOMPARE(videos[2]->Title(), QStringLiteral("b"));
    }

    void unparsableTextFails_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        // Blank text is an error and is not taken for null.
        QTest::newRow("blank") << QByteArray("  \n ");
        QTest::newRow("truncated") << QByteArray(R"({"Title":"a")");
        QTest::newRow("two values") << QByteArray("1 2");
        // Put inside brackets, this would read as the valid array [1,2]; as a text of its own it
        // must fail.
        QTest::newRow("two top-level values") << QByteArray("1,2");
        // The brackets here would close and reopen any array put around the text.
        QTest::newRow("bracket trick") << QByteArray("1],[2");
        QTest::newRow("single quotes") << QByteArray("{'Title':'a'}");
        QTest::newRow("trailing comma") << QByteArray(R"({"Title":"a",})");
        // The brackets balance, so nothing but the depth of 5000 arrays is unusual about this
        // text.
        QTest::newRow("deep nesting") << QByteArray(5000, '[') + QByteArray(5000, ']');
    }
    void unparsableTextFails()
    {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(JsonException, JsonMapper::Deserialize<std::shared_ptr<Video>>(text));
    }

    // Each level opens an object and an array, so 400 levels put 800 containers around the
    // innermost {}. The text is well formed and its keys fit Category, so the nesting is what must
    // end in a JsonException and not in an exhausted stack.
    void deepRecordNestingFailsCleanly()
    {
        QByteArray json;
        constexpr int LEVELS = 400;
        for (int i = 0; i < LEVELS; ++i)
            json += R"({"SubCategories":[)";
        json += "{}";
        for (int i = 0; i < LEVELS; ++i)
            json += "]}";
        QVERIFY_THROWS_EXCEPTION(JsonException, JsonMapper::Deserialize<std::shared_ptr<Category>>(json));
    }

    void selfContainingRecordFailsToWrite()
    {
        auto category = std::make_shared<Category>();
        // The category is now its own child, and writing it by plain recursion would never end.
        category->SetSubCategories({category});
        QVERIFY_THROWS_EXCEPTION(JsonException, JsonMapper::Serialize(category));
        // Breaks the cycle of shared pointers; otherwise the category would keep itself alive
        // after the test.
        category->SetSubCategories({});
    }

    void signInRecordRoundTrips()
    {
        UserLoginDetail detail;
        detail.User = std::make_shared<OnlineUser>();
        detail.User->SetFirstName(QStringLiteral("Guest user"));
        detail.User->SetIsGuestUser(true);
        detail.User->SetMasterCustomerId(77);
        detail.User->SetMasterAuthToken(QStringLiteral("master"));
        // The token has to be given a value before its fields can be set through the arrow.
        detail.LoginToken = LoginToken{};
        detail.LoginToken->access_token = QStringLiteral("token");
        const auto back = JsonMapper::Deserialize<UserLoginDetail>(JsonMapper::Serialize(detail));
        // Reading must build a user of its own and not hand back the one that was written.
        QVERIFY(back.User && back.User != detail.User);
        QCOMPARE(back.User->FirstName(), QStringLiteral("Guest user"));
        QVERIFY(back.User->IsGuestUser());
        QCOMPARE(back.User->MasterCustomerId(), 77u);
        // The setters for this token and the guest flag raise no events, yet both properties take
        // part in JSON.
        QCOMPARE(back.User->MasterAuthToken(), QStringLiteral("master"));
        QCOMPARE(back.LoginToken, detail.LoginToken);
        // A nested plain record keeps null apart from an empty record.
        UserLoginDetail empty;
        const QJsonObject json = ObjectOf(JsonMapper::Serialize(empty));
        QVERIFY(json.value("LoginToken").isNull());
        QVERIFY(json.value("User").isNull());
        // Null must come back as no token at all, not as a token whose fields are empty.
        QVERIFY(!JsonMapper::Deserialize<UserLoginDetail>(JsonMapper::Serialize(empty)).LoginToken);
    }

    void selectablePlaylistIsAnIndependentCopy()
    {
        Playlist playlist;
        playlist.SetName(QStringLiteral("Science"));
        playlist.SetType(Playlist::PlaylistType::Favourites);
        // The id is random, so the later comparison of the two id lists can match only if the
        // contents were copied.
        playlist.VideoIds()->Add(QUuid::createUuid());
        auto video = std::make_shared<Video>();
        video->SetTitle(QStringLiteral("Cells"));
        playlist.Videos()->Add(video);
        auto command = std::make_shared<RelayCommand>([] {});
        SelectablePlaylist row(playlist, true, command);
        QCOMPARE(row.Name(), QStringLiteral("Science"));
        QCOMPARE(row.Type(), Playlist::PlaylistType::Favourites);
        QVERIFY(row.IsSelected());
        // The command is shared with the row, while the playlist's own data is copied.
        QCOMPARE(row.SelectionChangedCommand(), command);
        QCOMPARE(row.VideoIds()->Items(), playlist.VideoIds()->Items());
        // The copy goes two levels down: the row has its own collection, and the video in it is a
        // new object as well.
        QVERIFY(row.Videos() != playlist.Videos());
        QVERIFY(row.Videos()->at(0) != video);
        // Changing the source video afterwards must not show in the row, which still reads
        // "Cells".
        video->SetTitle(QStringLiteral("changed"));
        QCOMPARE(row.Videos()->at(0)->Title(), QStringLiteral("Cells"));
    }

    // Qt Test runs this before the other slots although it is declared last. It fixes local time
    // to Sydney whatever zone the machine uses, which the expected +11:00 in the date rows depends
    // on.
    void initTestCase() { qputenv("TZ", "Australia/Sydney"); }
};

QTEST_GUILESS_MAIN(TestJsonMapper)
#include "tst_JsonMapper.moc"
