/*
 * Checks how text becomes part of a request address or a form body: escaping, GUID text,
 * placeholder filling and the version prefix. No service is needed; table rows reach the test of
 * the same name through QFETCH. The results fit together as steps: prefix the template, escape the
 * values, then fill them in.
 */
#include "platform/system/Errors.h"
#include "rest/RestArgs.h"

#include <QTest>

class tst_RestArgs : public QObject
{
    Q_OBJECT
private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("unreserved stay") << "AZaz09-._~" << "AZaz09-._~";
        QTest::newRow("space slash question") << "a b/c?" << "a%20b%2Fc%3F";
        QTest::newRow("reserved") << "#&=+%:@" << "%23%26%3D%2B%25%3A%40";
        // The UTF-8 bytes are escaped one by one: é is C3 A9 and € is E2 82 AC, so two characters
        // give five escapes.
        QTest::newRow("utf-8 upper-case hex") << QString::fromUtf8("é€") << "%C3%A9%E2%82%AC";
        QTest::newRow("empty") << "" << "";
    }
    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(RestArgs::Escape(text), escaped);
    }

    void pathSegment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("segment");
        QTest::newRow("ordinary values stay") << "science-and-nature" << "science-and-nature";
        // Escape would turn & into %26; PathSegment leaves these characters alone, as none of them
        // can end a path segment.
        QTest::newRow("sub-delimiters stay") << "$&'()*+,;=:@!~._" << "$&'()*+,;=:@!~._";
        QTest::newRow("slash, question mark and hash") << "a/b?c#d" << "a%2Fb%3Fc%23d";
        QTest::newRow("percent and space") << "50% off" << "50%25%20off";
        QTest::newRow("utf-8") << QString::fromUtf8("Māori") << "M%C4%81ori";
        QTest::newRow("dots inside a value") << "v1..2" << "v1..2";
        QTest::newRow("empty") << "" << "";
    }
    void pathSegment()
    {
        QFETCH(QString, text);
        QFETCH(QString, segment);
        QCOMPARE(RestArgs::PathSegment(text), segment);
    }

    void dotSegmentsAreRefused()
    {
        // Escaping cannot help here, because dots are unreserved and would stay, so a value that
        // is a whole dot segment throws.
        QVERIFY_THROWS_EXCEPTION(ArgumentException, RestArgs::PathSegment("."));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, RestArgs::PathSegment(".."));
    }

    void formBodyUsesPlusForSpacesOnly()
    {
        // A literal plus must become %2B, because a bare + already stands for a space.
        const QByteArray body = RestArgs::FormEncode({{"username", "a b/c?"}, {"pass word", "x&y=z+"}});
        QCOMPARE(body, QByteArray("username=a+b%2Fc%3F&pass+word=x%26y%3Dz%2B"));
    }

    void guidForms_data()
    {
        QTest::addColumn<QUuid>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty guid") << QUuid() << "00000000-0000-0000-0000-000000000000";
        QTest::newRow("lower case") << QUuid("{A9D4E6B2-8C1F-4A7D-9E3B-6C2A4F8D1E57}")
                                    << "a9d4e6b2-8c1f-4a7d-9e3b-6c2a4f8d1e57";
    }
    void guidForms()
    {
        QFETCH(QUuid, id);
        QFETCH(QString, text);
        QCOMPARE(RestArgs::Guid(id), text);
    }

    void formatFillsPlaceholders()
    {
        QCOMPARE(RestArgs::Format("v1/libraries/{0}/search?query={1}&page={2}", {"7", "a%20b", "-3"}),
                 QStringLiteral("v1/libraries/7/search?query=a%20b&page=-3"));
        // Placeholders may come in any order, and doubled braces give one literal brace, so {{x}}
        // is text and not an index.
        QCOMPARE(RestArgs::Format("{1}{0}{{x}}", {"a", "b"}), QStringLiteral("ba{x}"));
        QVERIFY_THROWS_EXCEPTION(FormatException, RestArgs::Format("x/{2}", {"a"}));
    }

    void versionPrefix()
    {
        // The leading slash decides: with it the version goes in front, without it the path stays
        // as it is. Placeholders survive, so Format can run afterwards.
        QCOMPARE(RestArgs::WithVersion("v1", "/libraries/{0}/categories"), QStringLiteral("v1/libraries/{0}/categories"));
        QCOMPARE(RestArgs::WithVersion("v1", "api/token"), QStringLiteral("api/token"));
    }
};

QTEST_GUILESS_MAIN(tst_RestArgs)
#include "tst_RestArgs.moc"
