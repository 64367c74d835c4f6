// The automatic sign-in dialog through its object against the local service: what the school
// look-up answers and what the dialog gives back, its pages, and the ways of leaving it.
#include "components/dialogs/AutoLoginContentDialog.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using TestSupport::Run;
using namespace std::chrono_literals;

// Lets the optional serve as a column type in the test tables. The macro has to stand at global
// scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<SchoolLoginUri>)

namespace {

const QString LOGINS_ROUTE = QStringLiteral("/v1/users/logins");
// The "@" matters: the look-up must send it as %40, as answers() checks in the recorded request.
const QString EMAIL = QStringLiteral("teacher@harbourside.example");

QJsonObject School(const QString& name, const QString& loginUrl)
{
    return QJsonObject{{QStringLiteral("SchoolName"), name},
                       {QStringLiteral("LoginUrl"), loginUrl},
                       {QStringLiteral("SsoDomain"), QStringLiteral("harbourside.example")}};
}

// Builds the look-up's JSON array in the given order; an empty list gives "[]", an answer without
// schools and not a failed one.
QByteArray Answer(const QList<QJsonObject>& schools)
{
    QJsonArray array;
    for (const QJsonObject& school : schools)
        array.append(school);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Returns the optional itself so that it fits the same table column as the empty result. answers()
// compares only its name and address.
std::optional<SchoolLoginUri> Entry(const QString& name, const QString& loginUrl)
{
    SchoolLoginUri entry;
    entry.SchoolName = name;
    entry.LoginUrl = loginUrl;
    entry.SsoDomain = QStringLiteral("harbourside.example");
    return entry;
}

// One https and one http address: the dialog accepts both schemes.
const QString PRIMARY = QStringLiteral("https://sso.harbourside.example/login");
const QString SECONDARY = QStringLiteral("http://sso.harbourside.example/secondary");

} // namespace

// A test first sets the look-up's answer and then shows the dialog, which starts on page 1 while
// it waits. No school or one usable school ends the showing by itself; several bring page 2, where
// a choice ends it; a failure brings page 0, which stays until it is closed. The task yields the
// school, or an empty optional when there is none.
class TestAutoLoginContentDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DialogTestBed> _bed;
    std::unique_ptr<DialogRecorder> _dialogs;

    // Has to be called before ShowAsync to affect that look-up. Faults limited with OnlyCall can
    // be set together, one for each call, as showingAgain does.
    void Serve(FakeFault fault) { _bed->Service().Fault(FakeFamily::MainApi, "GET", LOGINS_ROUTE, std::move(fault)); }
    QByteArrayList LookUps() { return _bed->Requests("/v1/users/logins"); }

private slots:
    void init()
    {
        _bed = std::make_unique<DialogTestBed>();
        _dialogs = std::make_unique<DialogRecorder>();
    }
    void cleanup()
    {
        // Taken down in the reverse of the order in init, so the recorder is gone before the bed.
        _dialogs.reset();
        _bed.reset();
    }

    // The look-up's answers that end the dialog by themselves, or leave it on its failure page.
    void answers_data()
    {
        // In the page column, -1 means that the dialog closes by itself and 0 that it stays open
        // on the failure page.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("page");
        QTest::addColumn<std::optional<SchoolLoginUri>>("result");
        const std::optional<SchoolLoginUri> none;
        // No school is a valid answer, so the dialog closes quietly. The failures below also give
        // nothing back, but they stop at page 0 first.
        QTest::newRow("no school") << 200 << Answer({}) << -1 << none;
        QTest::newRow("one school") << 200 << Answer({School("Harbourside", PRIMARY)}) << -1
                                    << Entry("Harbourside", PRIMARY);
        // A single school needs an absolute http or https address. With a blank, file, script or
        // relative one there is nothing else to offer, so the look-up counts as failed.
        QTest::newRow("one school, blank address") << 200 << Answer({School("Harbourside", "  ")}) << 0 << none;
        QTest::newRow("one school, file address") << 200 << Answer({School("Harbourside", "file:///etc/passwd")}) << 0
                                                  << none;
        QTest::newRow("one school, script") << 200 << Answer({School("Harbourside", "javascript:alert(1)")}) << 0
                                            << none;
        QTest::newRow("one school, relative") << 200 << Answer({School("Harbourside", "/sso/login")}) << 0 << none;
        QTest::newRow("server error") << 500 << QByteArray("{}") << 0 << none;
        // A null body fails even with status 200; unlike "[]", it is not taken as an answer
        // without schools.
        QTest::newRow("null answer") << 200 << QByteArray("null") << 0 << none;
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, page);
        QFETCH(std::optional<SchoolLoginUri>, result);
        Serve(FakeFault::Body(body, "application/json").WithStatus(status));
        AutoLoginContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(QStringLiteral("Ms Harbour"), EMAIL);
        QVERIFY(dialog.IsOpen());
        QCOMPARE(dialog.ContentsSelectedIndex(), 1);
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.DisplayName(), QStringLiteral("Ms Harbour"));
        // Only the failure page needs a click to close. In the other cases Run() below ends
        // without one, which proves that the dialog closed by itself.
        if (page == 0) {
            QTRY_COMPARE(dialog.ContentsSelectedIndex(), 0);
            QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Close"));
            QVERIFY(dialog.IsOpen());
            dialog.Click(ContentDialogButton::Primary);
        }
        const std::optional<SchoolLoginUri> returned = Run(std::move(showing));
        // Compared first because a mismatch leaves the test here; the arrows below are then
        // reached only when both optionals hold a value.
        QCOMPARE(returned.has_value(), result.has_value());
        if (result) {
            QCOMPARE(returned->SchoolName, result->SchoolName);
            QCOMPARE(returned->LoginUrl, result->LoginUrl);
        }
        QCOMPARE(LookUps(), QByteArrayList{"GET /v1/users/logins?username=teacher%40harbourside.example"});
        // The list for choosing stays empty even when one school was found, since that school is
        // returned without asking.
        QCOMPARE(dialog.SchoolNames(), QStringList());
    }

    // The chosen number counts in the filtered list and not in the service's answer: 1 is
    // "Harbourside Secondary", though it came third of six.
    void severalSchools_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("loginUrl");
        QTest::newRow("the second school") << 1 << "Harbourside Secondary" << SECONDARY;
        QTest::newRow("the entry without an address") << 2 << "Harbourside Annex" << "";
        // The dialog adds this entry itself, after the schools. Choosing it returns an entry with
        // an empty address, which callers can tell from cancelling, where nothing is returned.
        QTest::newRow("ordinary sign-in") << 3 << AutoLoginContentDialog::NO_SSO_SCHOOL_NAME << "";
    }
    void severalSchools()
    {
        QFETCH(int, chosen);
        QFETCH(QString, name);
        QFETCH(QString, loginUrl);
        // Among several schools, those with a file, script or relative address are dropped, but
        // the one with an empty address stays and can be chosen. Six entries thus leave three, and
        // the ordinary sign-in makes four.
        Serve(FakeFault::Body(Answer({School("Harbourside Primary", PRIMARY), School("Evil", "file:///etc/passwd"),
                                      School("Harbourside Secondary", SECONDARY), School("Script", "javascript:x()"),
                                      School("Harbourside Annex", ""), School("Relative", "sso/login")}),
                              "application/json"));
        AutoLoginContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(QStringLiteral("Ms Harbour"), EMAIL);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.SchoolNames(), QStringList({"Harbourside Primary", "Harbourside Secondary", "Harbourside Annex",
                                                    AutoLoginContentDialog::NO_SSO_SCHOOL_NAME}));
        QCOMPARE(dialog.SSOLoginUris()->size(), 4);
        QVERIFY(dialog.IsOpen());
        // The choice itself closes the dialog; no button is needed.
        dialog.comboboxSchools_SelectionChanged(chosen);
        QVERIFY(!dialog.IsOpen());
        const std::optional<SchoolLoginUri> returned = Run(std::move(showing));
        QVERIFY(returned);
        QCOMPARE(returned->SchoolName, name);
        QCOMPARE(returned->LoginUrl, loginUrl);
    }

    void cancelledWithoutAChoice()
    {
        Serve(FakeFault::Body(Answer({School("A", PRIMARY), School("B", SECONDARY)}), "application/json"));
        AutoLoginContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(QStringLiteral("Ms Harbour"), EMAIL);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        // An index of -1 means that nothing is selected, so it must neither close the dialog nor
        // be used to read the list.
        dialog.comboboxSchools_SelectionChanged(-1);
        QVERIFY(dialog.IsOpen());
        dialog.Click(ContentDialogButton::Primary);
        QVERIFY(!Run(std::move(showing)));
    }

    // "Cancel" during the wait, Escape during the look-up: nothing is given back, no failure
    // page comes up afterwards.
    void leaving_data()
    {
        // False leaves the dialog before the look-up has been sent, true once the service has
        // received it; the count of look-ups at the end, 0 or 1, confirms which moment was met.
        QTest::addColumn<bool>("duringLookUp");
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel during the wait") << false << "Primary";
        QTest::newRow("Escape during the wait") << false << "Hide";
        QTest::newRow("Cancel during the look-up") << true << "Primary";
        QTest::newRow("Escape during the look-up") << true << "Hide";
    }
    void leaving()
    {
        QFETCH(bool, duringLookUp);
        QFETCH(QString, how);
        // Keeps the look-up unanswered beyond the end of the test, so leaving is the only thing
        // that can end the showing.
        Serve(FakeFault::Delay(3s));
        AutoLoginContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(QStringLiteral("Ms Harbour"), EMAIL);
        if (duringLookUp)
            QVERIFY(_bed->Log().WaitForCount(FakeFamily::MainApi, 1));
        if (how == QLatin1String("Primary"))
            dialog.Click(ContentDialogButton::Primary);
        else
            dialog.Hide();
        QVERIFY(!Run(std::move(showing)));
        // Gives a cancelled look-up time to report back. The page must still be 1 afterwards:
        // being cancelled is not shown as a failure.
        QTest::qWait(200);
        QCOMPARE(dialog.ContentsSelectedIndex(), 1);
        QCOMPARE(LookUps().size(), duringLookUp ? 1 : 0);
        // Leaving must not raise a message either, so only content dialogs may have been recorded.
        for (const ShownDialog& shown : _dialogs->Shown())
            QCOMPARE(shown.Kind, DialogKind::Content);
    }

    void showingAgain()
    {
        // The first look-up offers two schools and needs a choice, the second returns one and
        // needs none, so a list left over from the first showing would be noticed.
        Serve(FakeFault::Body(Answer({School("A", PRIMARY), School("B", SECONDARY)}), "application/json").OnlyCall(1));
        Serve(FakeFault::Body(Answer({School("C", PRIMARY)}), "application/json").OnlyCall(2));
        AutoLoginContentDialog dialog(_bed->Context());
        auto first = dialog.ShowAsync(QStringLiteral("Ms Harbour"), EMAIL);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        dialog.comboboxSchools_SelectionChanged(0);
        QCOMPARE(Run(std::move(first))->SchoolName, QStringLiteral("A"));
        auto second = dialog.ShowAsync(QStringLiteral("Ms Harbour"), EMAIL);
        // The dialog was last on page 2, so showing it again must put it back on the waiting page
        // at once, before the new answer.
        QCOMPARE(dialog.ContentsSelectedIndex(), 1);
        QCOMPARE(Run(std::move(second))->SchoolName, QStringLiteral("C"));
    }
};

QTEST_MAIN(TestAutoLoginContentDialog)
#include "tst_AutoLoginContentDialog.moc"
