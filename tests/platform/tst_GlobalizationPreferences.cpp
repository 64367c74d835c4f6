/*
 * Checks that the home region comes from the locale variables, asked in the order LC_ALL,
 * LC_ADDRESS, LANG, and that the first one naming a territory wins. Each row writes all three
 * before asking, because the environment belongs to the whole process and a leftover value could
 * decide the next row.
 */
#include "platform/system/GlobalizationPreferences.h"

#include <QTest>

class tst_GlobalizationPreferences : public QObject
{
    Q_OBJECT

private slots:
    void homeRegion_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcAddress");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LC_ALL first")
            << QByteArray("fr_FR.UTF-8") << QByteArray("en_ZA.UTF-8") << QByteArray("en_US.UTF-8") << "FR";
        QTest::newRow("then LC_ADDRESS")
            << QByteArray() << QByteArray("en_ZA.UTF-8") << QByteArray("en_US.UTF-8") << "ZA";
        QTest::newRow("then LANG") << QByteArray() << QByteArray() << QByteArray("en_NZ.UTF-8") << "NZ";
        // The territory is cut out from between the language and the encoding, so
        // "de_AT.UTF-8@euro" gives "AT".
        QTest::newRow("modifier") << QByteArray("de_AT.UTF-8@euro") << QByteArray() << QByteArray() << "AT";
        // "C.UTF-8" is set but names no territory, so the search goes on to LANG.
        QTest::newRow("C is skipped")
            << QByteArray("C.UTF-8") << QByteArray() << QByteArray("en_GB.UTF-8") << "GB";
    }

    void homeRegion()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcAddress);
        QFETCH(QByteArray, lang);
        QFETCH(QString, expected);
        Set("LC_ALL", lcAll);
        Set("LC_ADDRESS", lcAddress);
        Set("LANG", lang);
        QCOMPARE(GlobalizationPreferences::HomeGeographicRegion(), expected);
    }

private:
    static void Set(const char* name, const QByteArray& value)
    {
        // An empty value stands for a variable that is not set at all.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
};

QTEST_GUILESS_MAIN(tst_GlobalizationPreferences)
#include "tst_GlobalizationPreferences.moc"
