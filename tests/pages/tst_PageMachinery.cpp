// What every page shares: the two failure dialogs, the error page and the navigation
// parameters the pages hand to one another.
#include "foundation/JsonMapper.h"
#include "pages/ContentsPageParams.h"
#include "pages/ErrorPage.h"
#include "pages/FailureDialogs.h"
#include "pages/SearchPageParams.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/system/Errors.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "records/Library.h"
#include "records/SchoolLoginUri.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// A load that fails its first `failures` passes.
QCoro::Task<void> FlakyPass(int* passes, int failures, CancellationTokenSource* cancelOn)
{
    // The count goes up before anything is thrown, so failed and cancelled passes are counted too,
    // and the tests can compare it with the number of passes they expect.
    ++*passes;
    // The source is cancelled before the throw, so whoever holds its token already sees the
    // cancellation when the exception arrives. This happens in the first pass only; a second pass
    // with the same source goes on to the check below.
    if (cancelOn && *passes == 1) {
        cancelOn->Cancel();
        throw OperationCanceledException();
    }
    // With `failures` at 2, passes 1 and 2 throw and pass 3 completes; with 0 the first pass
    // already completes.
    if (*passes <= failures)
        throw HttpRequestException(QStringLiteral("Internal Server Error"), 500);
    // This statement makes the function a coroutine, so both exceptions above are kept in the task
    // and come out where it is awaited, not where FlakyPass is called.
    co_return;
}

// Each call builds a new object with the same fixed id, so the tests compare ids and never
// pointers.
std::shared_ptr<Library> Workspace()
{
    auto library = std::make_shared<Library>();
    library->SetId(QUuid::fromString(QStringLiteral("{6a1f4f5e-1111-4c3b-9a53-2f0c7d5d0a01}")));
    library->SetName(QStringLiteral("My workspace"));
    library->SetType(Library::LibraryType::Workspace);
    library->SetVideoCount(7);
    return library;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once for each row with its values read by QFETCH.
class TestPageMachinery : public QObject
{
    Q_OBJECT

private slots:
    void plainFailure()
    {
        DialogRecorder dialogs;
        // The answers are queued before any dialog opens, one for each of the two calls below,
        // because each Run returns only when its dialog has been closed.
        dialogs.Answer(QStringLiteral("Close"));
        dialogs.Answer(QStringLiteral("Close"));
        TestSupport::Run(FailureDialogs::ShowFailure(
            QStringLiteral("We had trouble removing video from playlist, please try again.")));
        TestSupport::Run(FailureDialogs::ShowFailure(QStringLiteral("Nothing came back."),
                                                     QStringLiteral("Network problem")));
        QCOMPARE(dialogs.Shown().size(), 2);
        // The first call passes no title and gets "Oops!"; the second passes its own as the second
        // argument.
        QCOMPARE(dialogs.Titles(), (QStringList{QStringLiteral("Oops!"), QStringLiteral("Network problem")}));
        QCOMPARE(dialogs.Shown().at(0).Text,
                 QStringLiteral("We had trouble removing video from playlist, please try again."));
        QCOMPARE(dialogs.Shown().at(0).Buttons, QStringList{QStringLiteral("Close")});
    }

    void retryDialog_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("retry");
        QTest::newRow("Retry") << QStringLiteral("Retry") << true;
        QTest::newRow("Ignore") << QStringLiteral("Ignore") << false;
        // Escape is the cancel command, Ignore.
        QTest::newRow("Escape") << QString() << false;
    }
    void retryDialog()
    {
        QFETCH(QString, answer);
        QFETCH(bool, retry);
        DialogRecorder dialogs;
        // The task is kept instead of being run to its end: no answer is queued here, so the
        // dialog stays open while its commands are checked and is closed by hand further down.
        auto shown = FailureDialogs::ShowRetry(QStringLiteral("x"));
        QVERIFY(dialogs.WaitForCount(1));
        MessageDialog* open = dialogs.Shown().at(0).Message;
        QVERIFY(open);
        QCOMPARE(dialogs.Shown().at(0).Title, QStringLiteral("Oops!"));
        QCOMPARE(dialogs.Shown().at(0).Buttons, (QStringList{QStringLiteral("Retry"), QStringLiteral("Ignore")}));
        // Default and cancel both point to index 1, which is Ignore, so loading again takes a
        // deliberate choice of Retry.
        QCOMPARE(open->DefaultCommandIndex(), 1);
        QCOMPARE(open->CancelCommandIndex(), 1);
        // An empty answer closes the dialog without picking a button. Any other answer is turned
        // into its position among the recorded buttons, so "Retry" chooses index 0 and "Ignore"
        // index 1.
        if (answer.isEmpty())
            open->Dismiss();
        else
            open->Choose(dialogs.Shown().at(0).Buttons.indexOf(answer));
        // The task can be run to its end only now that the dialog has been answered; before that
        // it would have nothing to return.
        QCOMPARE(TestSupport::Run(std::move(shown)), retry);
    }

    void loadWithRetry_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("passes");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("first pass") << 0 << QStringList{} << false << true << 1 << 0;
        // Passes 1 and 2 fail and each brings up a dialog answered with Retry; pass 3 loads. That
        // makes three passes and two dialogs.
        QTest::newRow("retried twice") << 2 << QStringList{QStringLiteral("Retry"), QStringLiteral("Retry")} << false
                                       << true << 3 << 2;
        // Five failures are more than the answers allow for: pass 1 is retried, pass 2 is ignored,
        // and the load ends there with false.
        QTest::newRow("ignored") << 5 << QStringList{QStringLiteral("Retry"), QStringLiteral("Ignore")} << false
                                 << false << 2 << 2;
        // A cancellation by the caller ends the load with false after one pass and without a
        // dialog, although no failure was asked for.
        QTest::newRow("caller cancelled") << 0 << QStringList{} << true << false << 1 << 0;
    }
    void loadWithRetry()
    {
        QFETCH(int, failures);
        QFETCH(QStringList, answers);
        QFETCH(bool, cancelled);
        QFETCH(bool, loaded);
        QFETCH(int, passes);
        QFETCH(int, dialogs);
        DialogRecorder recorder;
        for (const QString& answer : answers)
            recorder.Answer(answer);
        CancellationTokenSource source;
        int count = 0;
        // The load is handed over as a function, not as a task, since every retry needs a new
        // task. The function refers to the local count and source, which stay alive because Run
        // returns before they go out of scope.
        const bool result = TestSupport::Run(FailureDialogs::LoadWithRetry(
            [&] { return FlakyPass(&count, failures, cancelled ? &source : nullptr); }, {source.Token()},
            QStringLiteral("We had trouble fetching the requested resource, please click Retry button to try again.")));
        QCOMPARE(result, loaded);
        QCOMPARE(count, passes);
        QCOMPARE(recorder.Shown().size(), dialogs);
    }

    void loadWithRetryShowsAnOutsideCancellation()
    {
        // A cancellation the caller did not ask for (a client's time-out) is a failure.
        DialogRecorder recorder;
        recorder.Answer(QStringLiteral("Ignore"));
        // Only the token of `mine` goes to the load, while the pass cancels `other`. The exception
        // has the same type as in the "caller cancelled" row, so the state of the caller's own
        // token has to make the difference.
        CancellationTokenSource mine;
        CancellationTokenSource other;
        int count = 0;
        // With no failures set, a second pass would succeed; the result is false only because the
        // dialog is answered with Ignore.
        QVERIFY(!TestSupport::Run(FailureDialogs::LoadWithRetry(
            [&] { return FlakyPass(&count, 0, &other); }, {mine.Token()}, QStringLiteral("x"))));
        QCOMPARE(recorder.Shown().size(), 1);
    }

    void errorPageShowsItsText()
    {
        PageTestBed bed;
        // The factory captures the bed by reference and builds every page from its context, so the
        // bed has to be alive at each navigation below.
        PageRegistry::Register(&ErrorPage::staticMetaObject, [&bed] { return new ErrorPage(bed.Context()); });
        // Declared after the bed, so it is destroyed before the context its pages were built from.
        Frame frame;
        QVERIFY(frame.Navigate<ErrorPage>(QStringLiteral("Signing out...")));
        auto* page = qobject_cast<ErrorPage*>(frame.Content());
        QCOMPARE(page->ErrorText(), QStringLiteral("Signing out..."));
        // The content is read from the frame again after each navigation, because the pointer
        // taken above belongs to the earlier page.
        QVERIFY(frame.Navigate<ErrorPage>(QStringLiteral("Your school has no libraries")));
        QCOMPARE(qobject_cast<ErrorPage*>(frame.Content())->ErrorText(),
                 QStringLiteral("Your school has no libraries"));
        // Without a parameter the text is empty; nothing of the previous page's text is carried
        // over.
        QVERIFY(frame.Navigate<ErrorPage>());
        QCOMPARE(qobject_cast<ErrorPage*>(frame.Content())->ErrorText(), QString());
        // Not kept: a new page each time.
        QVERIFY(frame.CachedPages().isEmpty());
    }

    void contentsParamsCarryTheirRecordAsText()
    {
        ContentsPageParams params;
        params.typeParam = ContentsPageParams::ParamType::Workspace;
        // The record is serialised on its own first and its JSON text becomes a plain string
        // field, so reading it back takes two steps as well: first the parameters, then the text
        // in Param.
        params.Param = QString::fromUtf8(JsonMapper::Serialize(Workspace()));
        const QByteArray json = JsonMapper::Serialize(params);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        // The enumerator is written as its number, 2 for Workspace, so renumbering the enum would
        // change the JSON.
        QCOMPARE(object.value(QStringLiteral("typeParam")).toInt(), 2);
        QVERIFY(object.value(QStringLiteral("Param")).isString());

        const auto back = JsonMapper::Deserialize<ContentsPageParams>(json);
        QCOMPARE(back, params);
        const auto library = JsonMapper::Deserialize<std::shared_ptr<Library>>(back.Param.toUtf8());
        QCOMPARE(library->Id(), Workspace()->Id());
        QCOMPARE(library->Name(), QStringLiteral("My workspace"));
        QCOMPARE(library->Type(), Library::LibraryType::Workspace);

        // Without a library the inner text is the null literal.
        QCOMPARE(JsonMapper::Serialize(std::shared_ptr<Library>()), QByteArray("null"));
    }

    void searchParams_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("withLibrary");
        // The tab is kept as an int because the same number is expected in the JSON later on.
        QTest::newRow("Libraries") << int(SearchPageParams::PreferredSelectedTabs::Libraries) << true;
        QTest::newRow("Workspace") << int(SearchPageParams::PreferredSelectedTabs::Workspace) << false;
        QTest::newRow("LocalStorage") << int(SearchPageParams::PreferredSelectedTabs::LocalStorage) << false;
    }
    void searchParams()
    {
        QFETCH(int, tab);
        QFETCH(bool, withLibrary);
        SearchPageParams params;
        params.PreferredSelectedTab = SearchPageParams::PreferredSelectedTabs(tab);
        // In both cases the expression is a shared pointer to a Library, since nullptr converts to
        // an empty one. The same Serialize call therefore covers a missing library.
        params.Param = QString::fromUtf8(JsonMapper::Serialize(withLibrary ? Workspace() : nullptr));
        params.QueryText = QStringLiteral("volcanoes");
        const QByteArray json = JsonMapper::Serialize(params);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        QCOMPARE(object.value(QStringLiteral("PreferredSelectedTab")).toInt(), tab);
        QCOMPARE(object.value(QStringLiteral("QueryText")).toString(), QStringLiteral("volcanoes"));
        // The JSON null literal as text, not a JSON null.
        if (!withLibrary)
            QCOMPARE(object.value(QStringLiteral("Param")).toString(), QStringLiteral("null"));
        QCOMPARE(JsonMapper::Deserialize<SearchPageParams>(json), params);
    }

    void playerParamsTravelAsTheObject()
    {
        auto params = std::make_shared<VideoPlayerPageParams>();
        params->TypeParam = VideoPlayerPageParams::ParamType::LocalVideo;
        params->Param = QStringLiteral("{\"TrackingCode\":\"ABC123\"}");
        // The shared pointer itself goes into the variant, with no JSON in between. The receiver
        // gets the very same object, which the comparison of the two addresses below confirms.
        const QVariant parameter = QVariant::fromValue(params);
        const auto received = parameter.value<std::shared_ptr<VideoPlayerPageParams>>();
        QCOMPARE(received.get(), params.get());
        QCOMPARE(int(received->TypeParam), 3);
        // Dialogs that the sender leaves unset arrive as null, so a receiver has to test for that.
        QVERIFY(received->ParentDownloadDialog.isNull());
        QVERIFY(received->ParentShareVideoDialog.isNull());
        QVERIFY(received->ParentAddToPlaylistDialog.isNull());
    }

    void singleSignOnAndUploadParameters()
    {
        SchoolLoginUri school;
        school.SchoolId = QUuid::fromString(QStringLiteral("{0b7c1c3e-2222-4d6e-8f00-1a2b3c4d5e6f}"));
        school.LoginUrl = QStringLiteral("https://idp.harbourside.example/login");
        school.SchoolName = QStringLiteral("Harbourside");
        const QJsonObject object = QJsonDocument::fromJson(JsonMapper::Serialize(school)).object();
        // Three fields are set above, yet all five keys are written. The next check also needs the
        // key to be there, because isNull() is false for a key that is missing from the object.
        QCOMPARE(object.keys().size(), 5);
        QVERIFY(object.value(QStringLiteral("SsoDomain")).isNull());
        // The null literal becomes an empty optional, not a school whose fields are all blank.
        QCOMPARE(JsonMapper::Deserialize<std::optional<SchoolLoginUri>>("null"), std::nullopt);
        // A camera visit without recordings hands over an empty array.
        QCOMPARE(JsonMapper::Serialize(QStringList()), QByteArray("[]"));
    }
};

// The moc output is included after the class because a class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TestPageMachinery)
#include "tst_PageMachinery.moc"
