// Reading SubRip subtitles: line endings, separators, and what a malformed block leaves.
#include "platform/media/SrtParser.h"

#include <QtTest>

using std::chrono::milliseconds;
// Makes the list type known to QVariant, which carries it through the "expected" column and back
// out in QFETCH.
Q_DECLARE_METATYPE(QList<TimedTextCue>)

namespace {
// Takes the end as a time stamp, the way a subtitle file gives it, and stores a length: Cue(1000,
// 2500, …) starts at 1000 ms and lasts 1500 ms.
TimedTextCue Cue(qint64 start, qint64 end, const QString& text)
{
    return TimedTextCue{milliseconds(start), milliseconds(end - start), text};
}
} // namespace

class tst_SrtParser : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<TimedTextCue>>("expected");
        // The second start is 3600000 + 120000 + 3000 + 4 = 3723004 ms, so a mixed-up hour, minute
        // or fraction shows. Text lines are joined by a bare \n whatever line ending the input
        // has.
        const QList<TimedTextCue> two{Cue(1000, 2500, QStringLiteral("Hello")),
                                      Cue(3723004, 3725000, QStringLiteral("Two\nlines"))};
        QTest::newRow("LF") << QByteArray("1\n00:00:01,000 --> 00:00:02,500\nHello\n\n"
                                          "2\n01:02:03,004 --> 01:02:05,000\nTwo\nlines\n")
                            << two;
        // The literal is split after the byte order mark because a hex escape takes in as many hex
        // digits as follow; unsplit, the counter "1" would become part of \xBF.
        QTest::newRow("CRLF and BOM") << QByteArray("\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\n\r\n"
                                                    "2\r\n01:02:03,004 --> 01:02:05,000\r\nTwo\r\nlines\r\n\r\n")
                                      << two;
        // The last block also ends with the input itself, without a closing line break.
        QTest::newRow("CR only, dots") << QByteArray("1\r00:00:01.000 --> 00:00:02.500\rHello\r\r"
                                                     "2\r01:02:03.004 --> 01:02:05.000\rTwo\rlines")
                                       << two;
        QTest::newRow("no counters, extra blank lines")
            << QByteArray("\n\n00:00:01,000 --> 00:00:02,500\nHello\n\n\n\n01:02:03,004 --> 01:02:05,000\nTwo\nlines\n\n")
            << two;
        // The three bad blocks have no timing, an end before the start, and minute 61. Each costs
        // its own cue and the block after it is still read.
        QTest::newRow("malformed blocks skipped")
            << QByteArray("1\n00:00:01,000 --> 00:00:02,500\nHello\n\n"
                          "2\nnot a timing\nLost\n\n"
                          "3\n00:00:05,000 --> 00:00:04,000\nBackwards\n\n"
                          "4\n00:61:00,000 --> 00:62:00,000\nNo such minute\n\n"
                          "5\n00:00:06,000 --> 00:00:07,000\n<b>Markup</b> & kept\n")
            << QList<TimedTextCue>{Cue(1000, 2500, QStringLiteral("Hello")),
                                   Cue(6000, 7000, QStringLiteral("<b>Markup</b> & kept"))};
        // Fraction digits are decimal places, not a count of milliseconds: ",5" is 500 ms and
        // ",25" is 250 ms, so the cue runs from 1500 to 2250.
        QTest::newRow("short fraction and position marks")
            << QByteArray("1\n00:00:01,5 --> 00:00:02,25 X1:10 X2:20\nShort\n")
            << QList<TimedTextCue>{Cue(1500, 2250, QStringLiteral("Short"))};
        QTest::newRow("empty") << QByteArray() << QList<TimedTextCue>{};
        QTest::newRow("not subtitles") << QByteArray("<html><body>Not found</body></html>") << QList<TimedTextCue>{};
    }

    void parse()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<TimedTextCue>, expected);
        const QList<TimedTextCue> cues = SrtParser::Parse(content);
        // A differing count ends the test here, which keeps expected.at(i) in range below.
        QCOMPARE(cues.size(), expected.size());
        for (int i = 0; i < cues.size(); ++i) {
            QCOMPARE(cues.at(i).StartTime.count(), expected.at(i).StartTime.count());
            QCOMPARE(cues.at(i).Duration.count(), expected.at(i).Duration.count());
            QCOMPARE(cues.at(i).Text, expected.at(i).Text);
        }
    }
};

QTEST_GUILESS_MAIN(tst_SrtParser)
#include "tst_SrtParser.moc"
