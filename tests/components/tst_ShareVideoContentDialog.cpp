// The share dialog through its object against the local service, its dialogs answered by the
// test: the link and privacy of a library video, the link of a catalogue programme, the
// failure page, closing while loading, the privacy that is sent only on "Close", and copying.
#include "components/dialogs/ShareVideoContentDialog.h"
#include "fakeservice/endpoints/television/FakeTelevisionEndpoints.h"
#include "platform/ui/Clipboard.h"
#include "records/TVProgrammesData.h"
#include "records/Video.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using TestSupport::Run;
using PrivacyIds = LibrariesServices::PrivacyIds;

// Shows ShareVideoContentDialog against the test bed's local services and follows it through its
// pages: index 1 while the link loads, 2 once it has arrived and 0 when loading failed. A case
// makes a record, sometimes plants a fault on the share route, shows the dialog, waits for a page
// and then closes it. For a library video, loading the link and storing the privacy both use that
// route, so the cases tell them apart by the privacyId in the query or by the number of the call.
// The test bed is rebuilt for each row, which gives every row a service without earlier faults or
// requests.
Q_DECLARE_METATYPE(QList<LibrariesServices::PrivacyIds>)

namespace {

// Faults are planted by this route pattern, while logged requests are looked up by the address
// with the real tracking code.
const QString SHARE_ROUTE = QStringLiteral("/v1/videos/{trackingCode}/share");
const QString TRACKING_CODE = QStringLiteral("HB1001");

// The module and the origin decide, together with the user's role, which privacy options the
// dialog offers; the rows of libraryVideo_data show the combinations.
std::shared_ptr<Video> LibraryVideo(const QString& module = QStringLiteral("LIBRARY"),
                                    const QString& origin = {})
{
    auto video = std::make_shared<Video>();
    video->SetTrackingCode(TRACKING_CODE);
    video->SetTitle(QStringLiteral("Rock Pools"));
    video->SetModule(module);
    video->SetOrigin(origin);
    return video;
}

} // namespace

class TestShareVideoContentDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DialogTestBed> _bed;

    // Finds only the requests that set a privacy. Loading the link posts to the same route without
    // this query, so it is not counted.
    QByteArrayList PrivacyRequests()
    {
        return _bed->Requests("/v1/videos/" + TRACKING_CODE.toLatin1() + "/share?privacyId=");
    }

    // Serves this privacy for the video from now on.
    void ServePrivacy(PrivacyIds privacy)
    {
        auto libraries = _bed->Context().GetLibrariesServices(*_bed->Teacher().LoginToken);
        // Sets the value through the ordinary client call, so the service itself remembers it and
        // hands it out when the dialog loads.
        Run(libraries->SetSharedResource({}, qint32(privacy), TRACKING_CODE));
        // Without this, the request just made would be counted as one sent by the dialog.
        _bed->Log().Clear();
    }

private slots:
    void init() { _bed = std::make_unique<DialogTestBed>(); }
    void cleanup() { _bed.reset(); }

    void libraryVideo_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<int>("role");
        // The list can be a test column because of the metatype declaration at the top.
        QTest::addColumn<QList<PrivacyIds>>("options");
        // The privacy that the service holds before the dialog opens, as its number.
        QTest::addColumn<int>("served");
        // An index into the options offered, not a privacy number; -1 leaves the served choice
        // alone.
        QTest::addColumn<int>("chosenAt");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArrayList>("sent");
        // The order counts, because chosenAt points into it: index 2 is Public, sent as 3, and
        // index 0 is Private, sent as 1.
        const QList<PrivacyIds> all{PrivacyIds::Private, PrivacyIds::School, PrivacyIds::Public};
        const QList<PrivacyIds> two{PrivacyIds::Private, PrivacyIds::School};
        // "Close" sends the privacy even when the user changed nothing: 2 was served and 2 is
        // sent.
        QTest::newRow("library video, Close") << "LIBRARY"
                                              << "" << 2 << QList<PrivacyIds>{PrivacyIds::School} << 2 << -1
                                              << "Primary" << QByteArrayList{"2"};
        QTest::newRow("own upload, chosen, Close")
            << "UPLOAD"
            << "" << 2 << all << 1 << 2 << "Primary" << QByteArrayList{"3"};
        // The same kind of video as above, but role 1 is not offered Public.
        QTest::newRow("own upload of role 1")
            << "UPLOAD"
            << "" << 1 << two << 2 << -1 << "Primary" << QByteArrayList{"2"};
        // The service holds 3, Public, which is not among the two options. The dialog still
        // reports 3 as selected until index 0 is chosen, and then sends 1.
        QTest::newRow("recorded television in workspace")
            << "WORKSPACE"
            << "SKYVAULT" << 2 << two << 3 << 0 << "Primary" << QByteArrayList{"1"};
        // A choice was made here and in the next row, but neither way of leaving sends it.
        QTest::newRow("chosen, Cancel") << "UPLOAD"
                                        << "" << 2 << all << 1 << 2 << "Secondary" << QByteArrayList{};
        QTest::newRow("chosen, Escape") << "UPLOAD"
                                        << "" << 2 << all << 1 << 2 << "Hide" << QByteArrayList{};
    }
    void libraryVideo()
    {
        QFETCH(QString, module);
        QFETCH(QString, origin);
        QFETCH(int, role);
        QFETCH(QList<PrivacyIds>, options);
        QFETCH(int, served);
        QFETCH(int, chosenAt);
        QFETCH(QString, answer);
        QFETCH(QByteArrayList, sent);
        // Has to come before the dialog is shown, as loading picks the value up.
        ServePrivacy(PrivacyIds(served));
        DialogRecorder dialogs;
        ShareVideoContentDialog dialog(_bed->Context());
        auto showing =
            dialog.ShowAsync(QVariant::fromValue(LibraryVideo(module, origin)), _bed->Teacher(role));
        QVERIFY(dialog.IsOpen());
        // The loading page is there as soon as ShowAsync returns; the next line waits for the
        // answer.
        QCOMPARE(dialog.ContentsSelectedIndex(), 1);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QVERIFY(dialog.CanShareWith());
        QCOMPARE(dialog.ShareOptions()->Items(), options);
        QCOMPARE(int(dialog.SelectedShareOption()), served);
        QVERIFY2(dialog.ShareURL().startsWith(QLatin1String("https://go.pemberlux.example/")),
                 qPrintable(dialog.ShareURL()));
        if (chosenAt >= 0)
            dialog.selectShareOptionAt(chosenAt);
        if (answer == QLatin1String("Primary"))
            dialog.Click(ContentDialogButton::Primary);
        else if (answer == QLatin1String("Secondary"))
            dialog.Click(ContentDialogButton::Secondary);
        else
            dialog.Hide();
        Run(std::move(showing));
        // The privacy may be sent after the showing has ended, hence the waiting comparison. Where
        // nothing is expected it passes at once, and the pause after it gives a stray request time
        // to arrive.
        QTRY_COMPARE(PrivacyRequests().size(), sent.size());
        QTest::qWait(50);
        QByteArrayList values;
        // Keeps what follows the equals sign: a request ending in "privacyId=3" gives "3".
        for (const QByteArray& request : PrivacyRequests())
            values.append(request.mid(request.indexOf('=') + 1));
        QCOMPARE(values, sent);
        // The one entry is the share dialog itself; a second would be an error message.
        QCOMPARE(dialogs.Shown().size(), 1);
    }

    void videoWithoutShortAddress()
    {
        // Only the first call, the loading, gets this answer; the later privacy request is served
        // normally.
        _bed->Service().Fault(
            FakeFamily::MainApi, "POST", SHARE_ROUTE,
            FakeFault::Body(R"({"PrivacyId":2,"ShortCode":null,"ResourceId":"HB1001","ShortenedUrl":null})",
                            FakeResponse::JSON_TYPE)
                .OnlyCall(1));
        DialogRecorder dialogs;
        ShareVideoContentDialog dialog(_bed->Context());
        auto showing =
            dialog.ShowAsync(QVariant::fromValue(LibraryVideo(QStringLiteral("UPLOAD"))), _bed->Teacher());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        // A missing address is no failure: the dialog reaches its normal page with an empty link,
        // and the privacy can still be set.
        QCOMPARE(dialog.ShareURL(), QString(""));
        QCOMPARE(dialog.SelectedShareOption(), PrivacyIds::School);
        dialog.Click(ContentDialogButton::Primary);
        Run(std::move(showing));
        QTRY_COMPARE(PrivacyRequests(), QByteArrayList{"POST /v1/videos/HB1001/share?privacyId=2"});
    }

    void programme()
    {
        TVProgrammesData programme;
        programme.TrackingCode = QStringLiteral("TV42RF");
        programme.LinkTemplate = QStringLiteral("/topics/7/oceans/TV42RF");
        DialogRecorder dialogs;
        ShareVideoContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(QVariant::fromValue(programme), _bed->Teacher());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        // A programme has a link but no privacy, so there are no options, and "Close" has nothing
        // to send.
        QVERIFY(!dialog.CanShareWith());
        QVERIFY(dialog.ShareOptions()->isEmpty());
        QVERIFY2(!dialog.ShareURL().isEmpty(), "the programme's short address");
        // The programme's link comes from the television service, which keeps the bodies it
        // received.
        const QList<QJsonObject> shares = _bed->television->Shares();
        QCOMPARE(shares.size(), 1);
        const QJsonObject body = shares.first();
        QCOMPARE(body.value(QLatin1String("TrackingCode")).toString(), programme.TrackingCode);
        QCOMPARE(body.value(QLatin1String("LinkTemplate")).toString(), programme.LinkTemplate);
        // Compared as identifiers rather than as text, so braces or letter case make no
        // difference.
        QCOMPARE(QUuid::fromString(body.value(QLatin1String("CustomerId")).toString()),
                 DialogTestBed::SCHOOL);
        QCOMPARE(body.value(QLatin1String("Username")).toString(), ServiceTestBed::TEACHER);
        dialog.Click(ContentDialogButton::Primary);
        Run(std::move(showing));
        QTest::qWait(50);
        QVERIFY(PrivacyRequests().isEmpty());
        // Covers loading as well as closing: the route for library videos is not used for a
        // programme at all.
        QVERIFY(_bed->Requests("/v1/videos/").isEmpty());
    }

    void loadingFails_data()
    {
        QTest::addColumn<QVariant>("record");
        QTest::addColumn<bool>("emptyAnswer");
        // 0 means that no error status is planted. The last two rows plant no fault at all, so
        // there the record alone makes the loading fail.
        QTest::addColumn<int>("status");
        QTest::newRow("empty share answer") << QVariant::fromValue(LibraryVideo()) << true << 0;
        QTest::newRow("500") << QVariant::fromValue(LibraryVideo()) << false << 500;
        QTest::newRow("404") << QVariant::fromValue(LibraryVideo()) << false << 404;
        QTest::newRow("another kind of record") << QVariant(42) << false << 0;
        QTest::newRow("no record") << QVariant() << false << 0;
    }
    void loadingFails()
    {
        QFETCH(QVariant, record);
        QFETCH(bool, emptyAnswer);
        QFETCH(int, status);
        if (emptyAnswer)
            _bed->Service().Fault(FakeFamily::MainApi, "POST", SHARE_ROUTE, FakeFault::JsonNull());
        if (status)
            _bed->Service().Fault(FakeFamily::MainApi, "POST", SHARE_ROUTE, FakeFault::Status(status));
        DialogRecorder dialogs;
        ShareVideoContentDialog dialog(_bed->Context());
        // Completes on the failure page; the dialog stays up until the user closes it.
        Run(dialog.ShowAsync(record, _bed->Teacher()));
        QCOMPARE(dialog.ContentsSelectedIndex(), 0);
        QVERIFY(dialog.IsOpen());
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Close"));
        dialog.Click(ContentDialogButton::Primary);
        QVERIFY(!dialog.IsOpen());
        QTest::qWait(50);
        // "Close" on the failure page must not send a privacy, since none was ever loaded.
        QVERIFY(PrivacyRequests().isEmpty());
    }

    void closingWhileLoading()
    {
        _bed->Service().Fault(FakeFamily::MainApi, "POST", SHARE_ROUTE,
                              FakeFault::Delay(std::chrono::seconds(5)));
        DialogRecorder dialogs;
        ShareVideoContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(QVariant::fromValue(LibraryVideo()), _bed->Teacher());
        // Waits until the request is on its way, so that the click really interrupts a running
        // load.
        QTRY_COMPARE(_bed->Requests("/v1/videos/").size(), 1);
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Cancel"));
        dialog.Click(ContentDialogButton::Primary);
        // The limit of 3000 ms is shorter than the 5 seconds of delay, so this passes only if
        // closing ends the showing without waiting for the answer.
        Run(std::move(showing), 3000);
        QVERIFY(!dialog.IsOpen());
        // Still the loading page: an interrupted load neither moves on to the failure page nor, as
        // the next line checks, brings up a message.
        QCOMPARE(dialog.ContentsSelectedIndex(), 1);
        QCOMPARE(dialogs.Shown().size(), 1);
    }

    void refusedPrivacy()
    {
        // The first call loads the link and succeeds; from the second on, which is the privacy
        // sent by "Close", the service refuses.
        _bed->Service().Fault(FakeFamily::MainApi, "POST", SHARE_ROUTE, FakeFault::Status(500).FromCall(2));
        DialogRecorder dialogs;
        ShareVideoContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(QVariant::fromValue(LibraryVideo()), _bed->Teacher());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        dialogs.Answer(QStringLiteral("Close"));
        dialog.Click(ContentDialogButton::Primary);
        Run(std::move(showing));
        // Entry 0 is the share dialog and entry 1 the message, which may come up only after the
        // showing has ended.
        QVERIFY(dialogs.WaitForCount(2));
        QCOMPARE(dialogs.Shown().at(1).Kind, DialogKind::Message);
        QCOMPARE(dialogs.Shown().at(1).Title, QStringLiteral("Permission application failed"));
        QCOMPARE(
            dialogs.Shown().at(1).Text,
            QStringLiteral("Failed to set new share permission. Please check your network connectivity."));
    }

    void copyTwice()
    {
        DialogRecorder dialogs;
        ShareVideoContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(QVariant::fromValue(LibraryVideo()), _bed->Teacher());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        // Other text goes in first, so the comparison below proves that the dialog did the
        // copying.
        Clipboard::SetText(QStringLiteral("something else"));
        // Attached after loading, so the changes made while the page was filled are not counted.
        QSignalSpy changes(&dialog, &ShareVideoContentDialog::PropertyChanged);
        dialog.buttonCopyURL_Click();
        dialog.buttonCopyURL_Click();
        QCOMPARE(Clipboard::GetText(), dialog.ShareURL());
        QVERIFY(dialog.IsShareURLCopied());
        int copied = 0;
        for (const auto& change : changes)
            copied += change.at(0).toString() == QLatin1String("IsShareURLCopied");
        // The second click announces the property again although it is already true, so a view can
        // react to each copy.
        QCOMPARE(copied, 2);
        dialog.Hide();
        Run(std::move(showing));
    }

    void showingAgainResets()
    {
        DialogRecorder dialogs;
        ShareVideoContentDialog dialog(_bed->Context());
        auto first =
            dialog.ShowAsync(QVariant::fromValue(LibraryVideo(QStringLiteral("UPLOAD"))), _bed->Teacher());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        dialog.buttonCopyURL_Click();
        dialog.Hide();
        // The first showing has to be finished before the same dialog is shown again.
        Run(std::move(first));
        TVProgrammesData programme;
        programme.TrackingCode = QStringLiteral("TV42RF");
        programme.LinkTemplate = QStringLiteral("/topics/7/oceans/TV42RF");
        auto second = dialog.ShowAsync(QVariant::fromValue(programme), _bed->Teacher());
        // This and the checks down to the options run before the event loop does, so they see what
        // ShowAsync itself reset: the page, the button, the copied mark, the link and the privacy
        // options of the first video.
        QCOMPARE(dialog.ContentsSelectedIndex(), 1);
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Cancel"));
        QVERIFY(!dialog.IsShareURLCopied());
        QVERIFY(dialog.ShareURL().isEmpty());
        QVERIFY(dialog.ShareOptions()->isEmpty());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Close"));
        dialog.Hide();
        Run(std::move(second));
    }
};

QTEST_MAIN(TestShareVideoContentDialog)
#include "tst_ShareVideoContentDialog.moc"
