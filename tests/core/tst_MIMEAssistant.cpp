/*
 * Pins the extension look-up tables and the three look-up functions that read them. The table test
 * checks sizes, key form and agreement between the tables; the data-driven tests pair a _data
 * slot, which fills the rows, with a slot of the same name that Qt Test runs once per row. The
 * last two tests cover null arguments and case folding under a different default locale. That
 * locale is the one piece of process-wide state touched here, and the test that changes it puts it
 * back.
 */
#include "core/MIMEAssistant.h"
#include "platform/system/Errors.h"

#include <QLocale>
#include <QSet>
#include <QTest>

using MIMEAssistant = UtilityFuncs::MIMEAssistant;

class tst_MIMEAssistant : public QObject
{
    Q_OBJECT

private slots:
    void tables()
    {
        // The counts are exact: adding or removing an entry in a table means changing its number
        // here as well.
        QCOMPARE(MIMEAssistant::MIMETypesDictionary().size(), 188);
        const QList<QString> types = MIMEAssistant::MIMETypesDictionary().values();
        // Several extensions share a type, so 188 keys lead to only 134 distinct values.
        QCOMPARE(QSet<QString>(types.begin(), types.end()).size(), 134);
        QCOMPARE(MIMEAssistant::ExtensionToImage().size(), 14);
        QCOMPARE(MIMEAssistant::ExtensionToFileType().size(), 14);
        // Both tables must cover the same extensions, so that a file with an icon entry also has a
        // type text.
        QCOMPARE(MIMEAssistant::ExtensionToImage().keys(), MIMEAssistant::ExtensionToFileType().keys());
        for (const auto* table : {&MIMEAssistant::MIMETypesDictionary(), &MIMEAssistant::ExtensionToImage(),
                                  &MIMEAssistant::ExtensionToFileType()}) {
            // The MIME and icon look-ups fold their argument to lower case, so a key holding a
            // capital letter could not be found by them. The dot is part of the key.
            for (const QString& key : table->keys())
                QVERIFY2(key.startsWith(QLatin1Char('.')) && key == key.toLower(), qPrintable(key));
        }
        // Every icon and file-type extension is also a known MIME extension.
        for (const QString& key : MIMEAssistant::ExtensionToImage().keys())
            QVERIFY2(MIMEAssistant::MIMETypesDictionary().contains(key), qPrintable(key));
    }

    void mimeType_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper-case pdf") << ".PDF"
                                        << "application/pdf";
        // An extension the table does not hold gives an empty text, not a catch-all type.
        QTest::newRow("matroska") << ".mkv"
                                  << "";
        // The literal becomes an empty but non-null QString, which is answered; only a null one
        // throws.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no dot") << "pdf"
                                << "";
        QTest::newRow("js") << ".js"
                            << "application/x-javascript";
        QTest::newRow("xsl") << ".xsl"
                             << "application/xml";
        QTest::newRow("wbmxl as listed") << ".wbmxl"
                                         << "application/vnd.wap.wbxml";
        QTest::newRow("wbxml is not listed") << ".wbxml"
                                             << "";
        // Mixed case is folded to ".exe". This type comes from an entry of the table, unlike the
        // empty answer for an unknown extension.
        QTest::newRow("octet-stream") << ".Exe"
                                      << "application/octet-stream";
        QTest::newRow("ppsm") << ".ppsm"
                              << "application/vnd.ms-powerpoint.slideshow.macroEnabled.12";
        QTest::newRow("docx") << ".docx"
                              << "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
        QTest::newRow("movie") << ".movie"
                               << "video/x-sgi-movie";
        QTest::newRow("ice") << ".ice"
                             << "x-conference/x-cooltalk";
    }

    void mimeType()
    {
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(MIMEAssistant::GetMIMEType(extension), expected);
    }

    void image_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper-case docx") << ".DOCX"
                                         << "Assets/doc-icon.png";
        // The same generic icon answers ".mp4" and the empty extension, so callers get a usable
        // path in both cases.
        QTest::newRow("mp4") << ".mp4"
                             << "Assets/genericfile-icon.png";
        QTest::newRow("empty") << ""
                               << "Assets/genericfile-icon.png";
        QTest::newRow("pic") << ".pic"
                             << "Assets/img-icon.png";
        QTest::newRow("xlsx") << ".xlsx"
                              << "Assets/xls-icon.png";
        QTest::newRow("pptx") << ".Pptx"
                              << "Assets/ppt-icon.png";
        QTest::newRow("pdf") << ".pdf"
                             << "Assets/pdf-icon.png";
    }

    void image()
    {
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(MIMEAssistant::GetImageForFileExtension(extension), expected);
    }

    void fileType_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pdf") << ".pdf"
                             << "PDF file";
        // Unlike the other two look-ups, this one compares the extension as given. A miss appends
        // " file" to the unchanged argument, so ".Pdf" becomes ".Pdf file".
        QTest::newRow("capital P is not folded") << ".Pdf"
                                                 << ".Pdf file";
        QTest::newRow("upper-case pdf") << ".PDF"
                                        << ".PDF file";
        QTest::newRow("mp4") << ".mp4"
                             << ".mp4 file";
        // The same rule on empty input leaves only the suffix, with its leading space.
        QTest::newRow("empty") << ""
                               << " file";
        QTest::newRow("png") << ".png"
                             << "Portable Network Graphics file";
        QTest::newRow("pptx") << ".pptx"
                              << "Microsoft PowerPoint Document";
    }

    void fileType()
    {
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(MIMEAssistant::GetFileTypeForFileExtension(extension), expected);
    }

    // A null QString is rejected by all three functions, while an empty one gets a normal answer.
    void noneIsACallerError()
    {
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException, MIMEAssistant::GetMIMEType(QString()));
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException, MIMEAssistant::GetImageForFileExtension(QString()));
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException,
                                 MIMEAssistant::GetFileTypeForFileExtension(QString()));
    }

    // Extensions are folded without the locale's own rules: a Turkish locale would turn
    // ".TIFF" into ".tıff" and miss the entry.
    void foldingIgnoresTheLocale()
    {
        // A default-constructed QLocale takes the current default, which is what has to be
        // restored below.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QCOMPARE(MIMEAssistant::GetMIMEType(QStringLiteral(".TIFF")), QStringLiteral("image/tiff"));
        QCOMPARE(MIMEAssistant::GetImageForFileExtension(QStringLiteral(".PIC")),
                 QStringLiteral("Assets/img-icon.png"));
        // The default locale belongs to the whole process and would otherwise carry over into
        // later tests.
        QLocale::setDefault(previous);
    }
};

QTEST_GUILESS_MAIN(tst_MIMEAssistant)
#include "tst_MIMEAssistant.moc"
