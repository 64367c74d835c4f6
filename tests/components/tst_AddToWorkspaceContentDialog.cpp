// The add-to-workspace dialog through its object against the local service: the programme
// with its region's name (a programme or a search hit), the details panel by window width,
// the answers the service gives, a failure, closing during the request, and a programme that
// cannot be prepared.
#include "components/dialogs/AddToWorkspaceContentDialog.h"
#include "platform/ui/FakeWindowHost.h"
#include "records/SkyvSearchVideo.h"
#include "services/SkyvaultServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using TestSupport::Run;

namespace {

const QString WORKSPACE_ROUTE = QStringLiteral("/v1/workspace/skyvault");
// The id by which the service is asked to add the programme; programmeOrSearchHit expects it in
// the request body without braces.
const QUuid RECORDING = QUuid::fromString(QStringLiteral("11a2b3c4-d5e6-4f70-8a91-b2c3d4e5f601"));

// The region code is lower case here and "AU" in Regions(), so finding "Australia" also proves
// that the look-up ignores case.
SkyvProgramme Programme()
{
    SkyvProgramme programme;
    programme.Id = 5001;
    programme.Title = QStringLiteral("Coastal Life");
    programme.ChannelName = QStringLiteral("ABC");
    programme.RegionCode = QStringLiteral("au");
    programme.GlobalId = RECORDING;
    return programme;
}

std::unique_ptr<ObservableCollection<SkyvRegion>> Regions()
{
    auto regions = std::make_unique<ObservableCollection<SkyvRegion>>();
    // Each tuple deduces to an int and two const char*, so both have one type and can share the
    // braced list; the texts become QStrings below.
    for (const auto& [id, code, name] :
         {std::tuple{1, "AU", "Australia"}, std::tuple{2, "NZ", "New Zealand"}}) {
        SkyvRegion region;
        region.Id = id;
        region.Code = QString::fromLatin1(code);
        region.Name = QString::fromLatin1(name);
        regions->Add(region);
    }
    return regions;
}

// Copies of the button state on one page. The dialog changes its buttons as the page moves on, so
// a snapshot keeps the values of the moment it was taken.
struct Buttons
{
    QString primary;
    bool primaryEnabled;
    QString secondary;
};

Buttons ButtonsOf(const ContentDialog& dialog)
{
    return {dialog.PrimaryButtonText(), dialog.IsPrimaryButtonEnabled(), dialog.SecondaryButtonText()};
}

} // namespace

// A test shows the dialog on page 0 with the programme; the primary button sends the request and
// moves to page 1, and the answer or failure brings page 2 with its message. The secondary button
// closes the dialog on whichever page it stands, and only then does the task from ShowAsync end.
// When preparing fails, the dialog goes to page 2 without opening.
class TestAddToWorkspaceContentDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DialogTestBed> _bed;
    // The dialogs get this list as a bare pointer, so it is owned here and outlives the dialog
    // local to a test.
    std::unique_ptr<ObservableCollection<SkyvRegion>> _regions;

private slots:
    void init()
    {
        _bed = std::make_unique<DialogTestBed>();
        _regions = Regions();
    }
    void cleanup()
    {
        _bed.reset();
        // A failed comparison leaves detailsByWindowWidth early, before its own reset. Clearing
        // the host here keeps a later test from reaching that test's destroyed window.
        WindowHost::SetCurrent(nullptr);
    }

    void programmeOrSearchHit_data()
    {
        QTest::addColumn<bool>("searchHit");
        QTest::newRow("programme") << false;
        QTest::newRow("search hit") << true;
    }
    void programmeOrSearchHit()
    {
        QFETCH(bool, searchHit);
        SkyvSearchVideo hit;
        // Assigns only the SkyvProgramme part of the hit; the fields that belong to the search
        // stay at their defaults until the next line sets one.
        static_cast<SkyvProgramme&>(hit) = Programme();
        hit.SetIsHitInTitleDesc(true);
        DialogRecorder dialogs;
        AddToWorkspaceContentDialog dialog(_bed->Context());
        // The two calls pick different ShowAsync overloads, by the argument's static type;
        // everything after them must behave alike.
        auto showing = searchHit ? dialog.ShowAsync(hit, _regions.get(), _bed->Teacher())
                                 : dialog.ShowAsync(Programme(), _regions.get(), _bed->Teacher());
        QVERIFY(dialog.IsOpen());
        QCOMPARE(dialog.ContentsSelectedIndex(), 0);
        QCOMPARE(dialog.RegionName(), QStringLiteral("Australia"));
        QVERIFY(dialog.Programme());
        QCOMPARE(dialog.Programme()->Title, QStringLiteral("Coastal Life"));
        // The same programme again, this time wrapped in a QVariant, so it has to be unpacked
        // before a field can be compared.
        QCOMPARE(dialog.ProgrammeValue().value<SkyvProgramme>().ChannelName, QStringLiteral("ABC"));
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Add To Workspace"));
        dialog.Click(ContentDialogButton::Primary);
        // The primary button doesn't close this dialog: it stays open and is on page 1 as soon as
        // the click returns.
        QVERIFY(dialog.IsOpen());
        QCOMPARE(dialog.ContentsSelectedIndex(), 1);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(dialog.AddToWorkspaceServerMsg(),
                 QStringLiteral("The recording has been added to your workspace."));
        QCOMPARE(_bed->Requests("/v1/workspace/skyvault").size(), 1);
        // The whole body is compared, so the recording's id is the only thing sent; the
        // programme's own Id, 5001, is not part of it.
        QCOMPARE(_bed->Log().Last(FakeFamily::MainApi)->body,
                 "globalId=" + RECORDING.toByteArray(QUuid::WithoutBraces));
        // The answer page only closes.
        dialog.Click(ContentDialogButton::Primary);
        QVERIFY(dialog.IsOpen());
        dialog.Click(ContentDialogButton::Secondary);
        Run(std::move(showing));
        // Still one request: the primary click on the answer page did not add the recording again.
        QCOMPARE(_bed->Requests("/v1/workspace/skyvault").size(), 1);
    }

    // The limit of 380 is inclusive: at 379 the details are hidden, at 380 they show.
    void detailsByWindowWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("visible");
        QTest::newRow("379") << 379.0 << false;
        QTest::newRow("380") << 380.0 << true;
        QTest::newRow("wide") << 1024.0 << true;
    }
    void detailsByWindowWidth()
    {
        QFETCH(double, width);
        QFETCH(bool, visible);
        // Declared before the dialog so that it outlives it, and made current before ShowAsync,
        // because the panel's visibility is compared right after the showing starts.
        FakeWindowHost window;
        window.Resize(width, 600);
        WindowHost::SetCurrent(&window);
        DialogRecorder dialogs;
        AddToWorkspaceContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(Programme(), _regions.get(), _bed->Teacher());
        QCOMPARE(dialog.IsProgrammeInfoVisible(), visible);
        dialog.Hide();
        Run(std::move(showing));
        // The host holds a pointer to a local window, so it must be cleared before the window goes
        // out of scope.
        WindowHost::SetCurrent(nullptr);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("added") << ""
                               << "The recording has been added to your workspace.";
        // A blank or null answer is no failure: the dialog still reaches page 2, only with an
        // empty message.
        QTest::newRow("blank answer") << "blank"
                                      << "";
        QTest::newRow("no answer") << "null"
                                   << "";
        // A refusal with 400 shows a reason of its own, while a 500 and a dropped connection share
        // one general message.
        QTest::newRow("refused with 400") << "again"
                                          << "This recording is already in your workspace.";
        QTest::newRow("500") << "500"
                             << "Please check your network connectivity.";
        QTest::newRow("network failure") << "drop"
                                         << "Please check your network connectivity.";
    }
    void answers()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        FakeService& service = _bed->Service();
        // "added" matches no branch and gets the service's normal answer. "again" sets no fault
        // either: it adds the recording beforehand, so the dialog's own request is the second one
        // and meets the service's real refusal. The blank case is a JSON string of two spaces.
        if (fault == QLatin1String("blank"))
            service.Fault(FakeFamily::MainApi, "POST", WORKSPACE_ROUTE,
                          FakeFault::Body("\"  \"", FakeResponse::JSON_TYPE));
        else if (fault == QLatin1String("null"))
            service.Fault(FakeFamily::MainApi, "POST", WORKSPACE_ROUTE, FakeFault::JsonNull());
        else if (fault == QLatin1String("500"))
            service.Fault(FakeFamily::MainApi, "POST", WORKSPACE_ROUTE, FakeFault::Status(500));
        else if (fault == QLatin1String("drop"))
            service.Fault(FakeFamily::MainApi, "POST", WORKSPACE_ROUTE, FakeFault::Drop());
        else if (fault == QLatin1String("again"))
            Run(_bed->Context()
                    .GetSkyvaultServices(*_bed->Teacher().LoginToken)
                    ->AddVideoToWorkspace({}, Programme()));
        DialogRecorder dialogs;
        AddToWorkspaceContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(Programme(), _regions.get(), _bed->Teacher());
        dialog.Click(ContentDialogButton::Primary);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(dialog.AddToWorkspaceServerMsg(), message);
        QVERIFY(dialog.IsOpen());
        // The one dialog recorded is this one: failures are told on its page and not in a message
        // of their own.
        QCOMPARE(dialogs.Shown().size(), 1);
        dialog.Click(ContentDialogButton::Secondary);
        Run(std::move(showing));
    }

    void buttonsFollowThePage()
    {
        // Long enough for the buttons of page 1 to be read and the dialog closed before an answer
        // comes.
        _bed->Service().Fault(FakeFamily::MainApi, "POST", WORKSPACE_ROUTE,
                              FakeFault::Delay(std::chrono::seconds(5)));
        DialogRecorder dialogs;
        AddToWorkspaceContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(Programme(), _regions.get(), _bed->Teacher());
        const Buttons programmePage = ButtonsOf(dialog);
        QCOMPARE(programmePage.primary, QStringLiteral("Add To Workspace"));
        QVERIFY(programmePage.primaryEnabled);
        QCOMPARE(programmePage.secondary, QStringLiteral("Cancel"));
        dialog.Click(ContentDialogButton::Primary);
        const Buttons workingPage = ButtonsOf(dialog);
        // Without a text and disabled, the primary button can't start a second request while the
        // first is running.
        QCOMPARE(workingPage.primary, QString());
        QVERIFY(!workingPage.primaryEnabled);
        QCOMPARE(workingPage.secondary, QStringLiteral("Cancel"));
        // Closing during the request: no message, no failure.
        QTRY_COMPARE(_bed->Requests("/v1/workspace/skyvault").size(), 1);
        dialog.Click(ContentDialogButton::Secondary);
        // The limit of 3000 is below the five-second delay, so closing must not wait for the
        // service's answer.
        Run(std::move(showing), 3000);
        QVERIFY(!dialog.IsOpen());
        // The page still moves on after the dialog has closed, once the cancelled request has
        // ended; hence the retrying comparison. The message stays empty, unlike after a network
        // failure.
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(dialog.AddToWorkspaceServerMsg(), QString());
        QCOMPARE(ButtonsOf(dialog).secondary, QStringLiteral("Close"));
        QCOMPARE(dialogs.Shown().size(), 1);
    }

    void programmeThatCannotBePrepared()
    {
        DialogRecorder dialogs;
        AddToWorkspaceContentDialog dialog(_bed->Context());
        // Without a list of regions the task ends by itself, with no click. The error is kept in
        // the dialog's message and page, although it never opens.
        Run(dialog.ShowAsync(Programme(), nullptr, _bed->Teacher()));
        QVERIFY(!dialog.IsOpen());
        QCOMPARE(dialog.AddToWorkspaceServerMsg(), QStringLiteral("Internal error"));
        QCOMPARE(dialog.ContentsSelectedIndex(), 2);
        // Gives an opening that was merely put off the time to show up in the recorder.
        QTest::qWait(20);
        QVERIFY(dialogs.Shown().isEmpty());
    }
};

QTEST_MAIN(TestAddToWorkspaceContentDialog)
#include "tst_AddToWorkspaceContentDialog.moc"
