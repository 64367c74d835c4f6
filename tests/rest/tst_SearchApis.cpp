/*
 * Checks the search client against a fake catalogue service: the exact request it sends, how it
 * decodes the hits and what it makes of other answers. Each test builds its own catalogue, takes a
 * client from it, runs one search and then looks at the result, the exception or the last logged
 * request. The result has three outcomes to keep apart: no value for a 404 or a JSON null, a list
 * that may be empty, and an exception for other failures.
 */
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "foundation/JsonMapper.h"
#include "platform/system/Timing.h"
#include "rest/SearchApis.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WireCheck.h"

#include <QTest>

using OnlineApis::SearchApis;

namespace {

const QString TEACHER = QStringLiteral("teacher@harbourside.example");
// Held as bytes so it can be joined directly into the raw paths compared below; calls that need a
// QUuid convert it first.
const QByteArray HOME_LIBRARY = "c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72";

// Fills just the token and its type; the other fields keep their defaults.
LoginToken TokenOf(const QString& accessToken)
{
    LoginToken token;
    token.access_token = accessToken;
    token.token_type = QStringLiteral("bearer");
    return token;
}

// A fixture, the catalogue endpoints installed on it and a token for the teacher, built anew for
// each test. The order of the members matters: they are initialized from top to bottom, and
// installing the endpoints needs a fixture that already exists.
struct Catalogue
{
    FakeServiceFixture fixture;
    std::shared_ptr<FakeCatalogueEndpoints> endpoints = FakeCatalogueEndpoints::Install(fixture.Service());
    QString accessToken = FakeAuth::IssueToken(TEACHER);

    // Without an argument the client gets the issued token. A null QString passed in is still a
    // value to the optional, so value_or keeps it and the client is built with a null token. The
    // cast is there because this method is const while Service() is called on a fixture that can
    // be changed.
    SearchApis Client(const std::optional<QString>& token = std::nullopt) const
    {
        return SearchApis(const_cast<FakeServiceFixture&>(fixture).Service().BaseUrl(FakeFamily::MainApi),
                          TokenOf(token.value_or(accessToken)));
    }
    // Needs at least one logged request, as last() must not be called on an empty list.
    FakeRequest Last() { return fixture.Log().Entries().last(); }
};

} // namespace

class tst_SearchApis : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }

    void sendsTheSearchAsBuilt_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("matchType");
        QTest::addColumn<int>("page");
        QTest::addColumn<QByteArray>("rawQuery");
        // The ampersand inside the text becomes %26 and each space %20, so what separates the
        // parameters is the three-part query's own ampersands.
        QTest::newRow("spaces and an ampersand stay one parameter")
            << "rome & empire" << int(SearchMatchType::All) << 1
            << QByteArray("query=rome%20%26%20empire&type=ALL&page=1");
        QTest::newRow("exact is upper-cased") << "Great Barrier" << int(SearchMatchType::Exact) << 1
                                              << QByteArray("query=Great%20Barrier&type=EXACT&page=1");
        QTest::newRow("related, page 2") << "reef volcano" << int(SearchMatchType::Related) << 2
                                         << QByteArray("query=reef%20volcano&type=RELATED&page=2");
        QTest::newRow("slash and question mark")
            << "a/b?c" << int(SearchMatchType::All) << 1 << QByteArray("query=a%2Fb%3Fc&type=ALL&page=1");
        QTest::newRow("plus, hash and percent")
            << "c++ #1 100%" << int(SearchMatchType::All) << 1
            << QByteArray("query=c%2B%2B%20%231%20100%25&type=ALL&page=1");
        // Unescaped, this text would bring a type parameter of its own; escaped, it stays inside
        // query and the real type remains RELATED.
        QTest::newRow("an equals sign cannot add a parameter")
            << "x&type=EXACT" << int(SearchMatchType::Related) << 3
            << QByteArray("query=x%26type%3DEXACT&type=RELATED&page=3");
        QTest::newRow("UTF-8 bytes, upper-case hex")
            << QString::fromUtf8("Māori élan") << int(SearchMatchType::All) << 1
            << QByteArray("query=M%C4%81ori%20%C3%A9lan&type=ALL&page=1");
        QTest::newRow("unreserved characters stay")
            << "A-z_0.9~" << int(SearchMatchType::All) << 1 << QByteArray("query=A-z_0.9~&type=ALL&page=1");
        // In the query a dot is only text: it cannot move the path.
        QTest::newRow("query .") << "." << int(SearchMatchType::All) << 1 << QByteArray("query=.&type=ALL&page=1");
        QTest::newRow("query ..") << ".." << int(SearchMatchType::All) << 1 << QByteArray("query=..&type=ALL&page=1");
    }
    void sendsTheSearchAsBuilt()
    {
        QFETCH(QString, query);
        QFETCH(int, matchType);
        QFETCH(int, page);
        QFETCH(QByteArray, rawQuery);
        Catalogue catalogue;
        // Most of these find nothing: the 404 is no result, which is not what is tested here.
        TestSupport::Run(catalogue.Client().Search(QUuid::fromString(QString::fromLatin1(HOME_LIBRARY)),
                                                   query, SearchMatchType(matchType), page, {}));
        // The checks use the raw path and query, since a decoded form would look the same whether
        // or not the escapes were right.
        const FakeRequest received = catalogue.Last();
        QCOMPARE(received.method, QByteArray("GET"));
        QCOMPARE(received.rawPath, "/v1/libraries/" + HOME_LIBRARY + "/search");
        QCOMPARE(received.rawQuery, rawQuery);
        QCOMPARE(received.body, QByteArray());
        // The helper returns a description of what differs, so an empty string means that the
        // headers agree.
        const QString headers =
            WireCheck::Headers(received, {{"Authorization", "Bearer " + catalogue.accessToken.toLatin1()}});
        QVERIFY2(headers.isEmpty(), qPrintable(headers));
        // The service reads back the text as given, with no parameter of its own.
        QCOMPARE(received.QueryValue(QStringLiteral("query")), query);
        // The three are query, type and page; an unescaped ampersand in the text would have made a
        // fourth.
        QCOMPARE(received.RawQueryItems().size(), 3);
    }

    void decodesThePageOfHits()
    {
        Catalogue catalogue;
        // The search text is in capitals while the expected titles are not, so a match must not
        // depend on case.
        const auto hits = TestSupport::Run(
            catalogue.Client().Search(QUuid::fromString(QString::fromLatin1(HOME_LIBRARY)),
                                      QStringLiteral("EMPIRE"), SearchMatchType::All, 1, {}));
        QVERIFY(hits.has_value());
        // The decoded hits are turned back into JSON and compared as a subset: fields left out
        // below are not checked. The first hit is spelled out at length to cover text, numbers,
        // dates and flags, the other two briefly.
        const QString problem = WireCheck::JsonSubset(JsonMapper::ToJson(*hits), WireCheck::Json(R"([
            {"Id": "0a1b2c3d-1111-4a5b-8c6d-000000000001", "Title": "The Roman Empire", "TrackingCode": "HB1001",
             "LibraryId": "c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72", "DateCreated": "2023-11-03T10:00:00Z",
             "CategoryName": "History", "Filesize": 524288000, "Duration": 1560, "Year": 2019, "RatingValue": 1,
             "Series": "Empires of the World", "Module": "LIBRARY", "ShowLicence": true, "HasMoreButton": true},
            {"Title": "Pyramids of Giza", "CategoryId": "f4c8a2e6-5d7b-4e91-b3a0-9d1e6c8f2a45"},
            {"Title": "Ancient Greece", "Rating": "PG"}])"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The service's own fields do not become part of the record.
        QVERIFY(!JsonMapper::ToJson(*hits->first()).toObject().contains(QStringLiteral("Views")));
    }

    void notFoundIsNoResult_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("page");
        QTest::newRow("no hits") << QString::fromLatin1(HOME_LIBRARY) << "zebra" << 1;
        // The same word finds hits on page 1, so here it is the page number alone that leads to
        // the 404.
        QTest::newRow("page past the hits") << QString::fromLatin1(HOME_LIBRARY) << "empire" << 2;
        QTest::newRow("unknown library") << "6f0c2b1e-98a4-4d3f-b2c7-1e5a9d8f0b34"
                                         << "empire" << 1;
        // The all-zero GUID is sent like any other and the service answers it; the client does not
        // refuse it.
        QTest::newRow("empty GUID") << "00000000-0000-0000-0000-000000000000"
                                    << "empire" << 1;
    }
    void notFoundIsNoResult()
    {
        QFETCH(QString, library);
        QFETCH(QString, query);
        QFETCH(int, page);
        Catalogue catalogue;
        const auto hits = TestSupport::Run(
            catalogue.Client().Search(QUuid::fromString(library), query, SearchMatchType::All, page, {}));
        // No value at all, which callers can tell from a list that is present but empty.
        QVERIFY(!hits.has_value());
        // Confirms that the missing result comes from a 404 and not from some other answer.
        QCOMPARE(catalogue.Last().answerStatus, 404);
        QCOMPARE(catalogue.Last().rawPath, "/v1/libraries/" + library.toLatin1() + "/search");
    }

    // A faultStatus of 0 means that the service's own rules produce the status; 403 and 500 have
    // to be forced through a fault.
    void otherStatusesFail_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("faultStatus");
        QTest::addColumn<int>("status");
        // The null token is what makes the service answer 401.
        QTest::newRow("401 is a request error here, not unauthorized access")
            << QString() << "empire" << 0 << 401;
        // The client sends the empty text on as it is, and the refusal comes from the service.
        QTest::newRow("400 for an empty query") << "valid"
                                                << "" << 0 << 400;
        QTest::newRow("403") << "valid"
                             << "empire" << 403 << 403;
        QTest::newRow("500") << "valid"
                             << "empire" << 500 << 500;
    }
    void otherStatusesFail()
    {
        QFETCH(QString, token);
        QFETCH(QString, query);
        QFETCH(int, faultStatus);
        QFETCH(int, status);
        Catalogue catalogue;
        if (faultStatus)
            catalogue.fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/libraries/{id}/search",
                                              FakeFault::Status(faultStatus));
        // "valid" is just a marker in the table, exchanged here for the token the catalogue
        // issued; any other value is used as given.
        const SearchApis client =
            catalogue.Client(token == QLatin1String("valid") ? catalogue.accessToken : token);
        try {
            TestSupport::Run(client.Search(QUuid::fromString(QString::fromLatin1(HOME_LIBRARY)), query,
                                           SearchMatchType::All, 1, {}));
            QFAIL("the status must fail the call");
        } catch (const UnauthorizedAccessException&) {
            QFAIL("no operation of this client raises unauthorized access");
        } catch (const HttpRequestException& error) {
            // The status has to survive in the exception, so that a caller can still tell a 401
            // from a 500.
            QCOMPARE(error.StatusCode(), std::optional<int>(status));
        }
    }

    // A null token leaves the bare scheme, which the service refuses.
    void nullTokenSendsTheBareScheme()
    {
        Catalogue catalogue;
        // The all-zero library would give a 404 and thus no exception, as shown above; that this
        // call throws means the token was turned down first.
        QVERIFY_THROWS_EXCEPTION(HttpRequestException,
                                 TestSupport::Run(catalogue.Client(QString()).Search(
                                     QUuid(), QStringLiteral("x"), SearchMatchType::All, 1, {})));
        const FakeRequest received = catalogue.Last();
        // The parsed value has lost the space after the scheme, so the raw head is searched as
        // well to show that it was sent.
        QCOMPARE(received.Header("Authorization"), QByteArray("Bearer"));
        QVERIFY(received.rawHead.contains("\r\nAuthorization: Bearer \r\n"));
    }

    void answerBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("jsonError");
        // null and [] are both valid answers but differ for the caller: the first gives no value,
        // the second a list without entries.
        QTest::newRow("JSON null is no result") << QByteArray("null") << false;
        QTest::newRow("an empty list is an empty page") << QByteArray("[]") << false;
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << true;
        // Well-formed JSON of the wrong shape must fail like text that is no JSON, instead of
        // passing as an empty page.
        QTest::newRow("an object is not a list") << QByteArray(R"({"Title":"x"})") << true;
    }
    void answerBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, jsonError);
        Catalogue catalogue;
        // The fault replaces the body of the search answer, so the client's decoding is tested on
        // text the catalogue would not produce.
        catalogue.fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/libraries/{id}/search",
                                          FakeFault::Body(body, FakeResponse::JSON_TYPE));
        // Wrapped in a lambda because the call is needed in two places: inside the exception
        // check, or on its own when a result is expected.
        auto run = [&] {
            return TestSupport::Run(
                catalogue.Client().Search(QUuid::fromString(QString::fromLatin1(HOME_LIBRARY)),
                                          QStringLiteral("empire"), SearchMatchType::All, 1, {}));
        };
        if (jsonError) {
            QVERIFY_THROWS_EXCEPTION(JsonException, run());
            return;
        }
        const auto hits = run();
        QCOMPARE(hits.has_value(), body != "null");
        if (hits)
            QVERIFY(hits->isEmpty());
    }

    void badEndpointIsAFormatError()
    {
        // The constructor throws, so a client with an unusable address never comes into being.
        QVERIFY_THROWS_EXCEPTION(FormatException, SearchApis(QStringLiteral("not an address"), TokenOf("t")));
    }
};

QTEST_GUILESS_MAIN(tst_SearchApis)
#include "tst_SearchApis.moc"
