// Dialogs through the one dialog service: answered by a test responder (headless) and, at
// the end, shown and clicked in a real offscreen window.
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/ui/ContentDialog.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/QuickDialogPresenter.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TestSupport.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

// Drives content and message dialogs from ShowAsync to their result through the one DialogService.
// Most tests install a responder that records each shown dialog and may answer it; the last ones
// use a presenter with a Quick window. ShowAsync returns a task, so a test can start it, act on
// the open dialog, and then run the task to get the result. Responder and presenter belong to the
// shared service, so whatever a test sets there stays until it is replaced. StyledDialog is the
// content dialog under test, with two buttons and a count of template passes.
class StyledDialog : public ContentDialog
{
    Q_OBJECT
public:
    explicit StyledDialog(QObject* parent = nullptr) : ContentDialog(parent)
    {
        SetPrimaryButtonText(QStringLiteral("Download"));
        SetSecondaryButtonText(QStringLiteral("Cancel"));
    }
    int TemplatesApplied = 0;
    // Stays null when shown to a responder; in the real window it is the item of that name from
    // the style file.
    QObject* FoundPart = nullptr;

protected:
    void OnApplyTemplate() override
    {
        // The base class goes first, so that its own template work is done before the part is
        // looked up.
        ContentDialog::OnApplyTemplate();
        ++TemplatesApplied;
        FoundPart = GetTemplateChild(QStringLiteral("pivotDialogContents"));
    }
};

namespace {
// Keeps the dialog open only when it can say so before its first wait.
QCoro::Task<void> VetoAfterWaiting(std::shared_ptr<ContentDialogButtonClickEventArgs> args)
{
    // The wait hands control back to the caller, so the click is already decided when Cancel is
    // set. The coroutine keeps its own shared_ptr, which keeps the arguments alive until it
    // resumes.
    co_await Tasks::Delay(1ms);
    args->Cancel = true;
}

// The sentence is taken by value and the dialog is a local of the coroutine, so both live in its
// frame while the answer is awaited.
QCoro::Task<UICommand> ShowLoadFailure(QString sentence)
{
    MessageDialog dialog(sentence, QStringLiteral("Oops!"));
    dialog.AddCommand(UICommand(QStringLiteral("Retry"), 0));
    dialog.AddCommand(UICommand(QStringLiteral("Ignore"), 1));
    // Index 1 is Ignore for both settings, so Enter and Escape alike end the retry loop.
    dialog.SetDefaultCommandIndex(1);
    dialog.SetCancelCommandIndex(1);
    co_return co_await dialog.ShowAsync();
}

// The shape of every page's load-with-retry loop.
QCoro::Task<int> LoadWithRetry(int failures)
{
    int passes = 0;
    while (true) {
        ++passes;
        // The first passes, as many as failures says, fail. With 0 the first pass succeeds and no
        // dialog is shown; with 100 the loop needs an answer of Ignore to end early.
        if (passes > failures)
            co_return passes;
        const UICommand chosen = co_await ShowLoadFailure(QStringLiteral(
            "We had trouble fetching the requested resource, please click Retry button to try again."));
        // Compares the Id given in ShowLoadFailure, where 1 is Ignore. That pass has been counted
        // already, so Ignore at the first dialog returns 1.
        if (chosen.Id.toInt() == 1)
            co_return passes;
    }
}
} // namespace

class tst_Dialogs : public QObject
{
    Q_OBJECT

private:
    // Dialogs in the order in which the responder got them, filled only through Respond.
    QList<ShownDialog> _shown;

    // Installs a responder that records the dialog before it calls the answer, so an answer finds
    // its own dialog last in _shown. An empty answer just records and leaves the dialog open.
    void Respond(std::function<void(const ShownDialog&)> answer)
    {
        DialogService::Instance().SetResponder([this, answer](const ShownDialog& shown) {
            _shown.append(shown);
            if (answer)
                answer(shown);
        });
    }

private slots:
    void init() { _shown.clear(); }
    void cleanup()
    {
        // Removing the responder also closes dialogs it still held, so the two checks below find
        // an open dialog only if that failed.
        DialogService::Instance().SetResponder({});
        QCOMPARE(DialogService::Instance().OpenContentDialog(), nullptr);
        QCOMPARE(DialogService::Instance().OpenMessageDialog(), nullptr);
    }

    void messageDialogReturnsTheChosenCommand()
    {
        // Choose takes the position in the command list, not the Id; here both are 1 for "No".
        Respond([](const ShownDialog& shown) { shown.Message->Choose(1); });
        bool invoked = false;
        MessageDialog dialog(QStringLiteral("Are you sure you want to delete this video?"),
                             QStringLiteral("Delete video"));
        dialog.AddCommand(UICommand(QStringLiteral("Yes"), 0));
        // The command's own callback must have run by the time the awaited result is there.
        dialog.AddCommand(UICommand(QStringLiteral("No"), 1, [&invoked](const UICommand& command) {
            invoked = command.Label == QLatin1String("No");
        }));
        dialog.SetDefaultCommandIndex(1);
        dialog.SetCancelCommandIndex(1);
        const UICommand chosen = TestSupport::Run(dialog.ShowAsync());
        QCOMPARE(chosen.Label, QStringLiteral("No"));
        QCOMPARE(chosen.Id.toInt(), 1);
        QVERIFY(invoked);
        QCOMPARE(_shown.size(), 1);
        QCOMPARE(_shown.at(0).Kind, DialogKind::Message);
        QCOMPARE(_shown.at(0).TypeName, QStringLiteral("MessageDialog"));
        QCOMPARE(_shown.at(0).Title, QStringLiteral("Delete video"));
        QCOMPARE(_shown.at(0).Text, QStringLiteral("Are you sure you want to delete this video?"));
        QCOMPARE(_shown.at(0).Buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        QVERIFY(!dialog.IsOpen());
    }

    void retryLoopRunsUntilIgnore_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("passes");
        QTest::newRow("ignore at once") << QStringList{QStringLiteral("Ignore")} << 1;
        QTest::newRow("retry twice") << QStringList{QStringLiteral("Retry"), QStringLiteral("Retry"),
                                                    QStringLiteral("Ignore")}
                                     << 3;
        // Escape goes through Dismiss to the cancel command and Enter through Accept to the
        // default command; both are Ignore, so one pass is enough.
        QTest::newRow("escape is ignore") << QStringList{QStringLiteral("<escape>")} << 1;
        QTest::newRow("enter is ignore") << QStringList{QStringLiteral("<enter>")} << 1;
    }
    void retryLoopRunsUntilIgnore()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, passes);
        Respond([answers, this](const ShownDialog& shown) {
            // The current dialog is already in _shown, so the first call reads answers.at(0).
            const QString answer = answers.at(_shown.size() - 1);
            if (answer == QLatin1String("<escape>"))
                shown.Message->Dismiss();
            else if (answer == QLatin1String("<enter>"))
                shown.Message->Accept();
            else
                shown.Message->Choose(shown.Buttons.indexOf(answer));
        });
        // 100 failures are more than any row has answers. For Retry, Retry, Ignore the third
        // dialog ends the loop and the result is 3, one pass per answer.
        QCOMPARE(TestSupport::Run(LoadWithRetry(100)), passes);
        QCOMPARE(_shown.size(), answers.size());
        QCOMPARE(_shown.at(0).Title, QStringLiteral("Oops!"));
    }

    void withoutCommandsOffersClose()
    {
        // A dialog without commands gets a single Close, which also serves as its cancel command,
        // so Dismiss returns it.
        Respond([](const ShownDialog& shown) { shown.Message->Dismiss(); });
        MessageDialog dialog(
            QStringLiteral("Please check your email for instructions on how to reset your password."),
            QStringLiteral("Password Reset"));
        const UICommand chosen = TestSupport::Run(dialog.ShowAsync());
        QCOMPARE(chosen.Label, QStringLiteral("Close"));
        QCOMPARE(_shown.at(0).Buttons, QStringList{QStringLiteral("Close")});
    }

    void escapeWithoutCancelCommandKeepsTheDialog()
    {
        Respond([](const ShownDialog& shown) {
            // No cancel command is set, so Dismiss has nothing to choose, and index 7 is beyond
            // the two commands. Both calls must leave the dialog open for the valid Choose that
            // follows.
            shown.Message->Dismiss();
            shown.Message->Choose(7);
            QVERIFY(shown.Message->IsOpen());
            shown.Message->Choose(0);
        });
        MessageDialog dialog(QStringLiteral("text"));
        dialog.AddCommand(UICommand(QStringLiteral("Yes"), 0));
        dialog.AddCommand(UICommand(QStringLiteral("No"), 1));
        QCOMPARE(TestSupport::Run(dialog.ShowAsync()).Label, QStringLiteral("Yes"));
    }

    void messageDialogsWaitTheirTurn()
    {
        QList<QPointer<MessageDialog>> open;
        Respond([&open](const ShownDialog& shown) { open.append(shown.Message); });
        MessageDialog first(QStringLiteral("first"));
        MessageDialog second(QStringLiteral("second"));
        auto firstShow = first.ShowAsync();
        auto secondShow = second.ShowAsync();
        // The responder is called from the event loop and not inside ShowAsync, hence the wait.
        // Only the first dialog gets there; the second is queued.
        QTRY_COMPARE(open.size(), 1);
        // The count covers queued dialogs only, not the one being shown.
        QCOMPARE(DialogService::Instance().WaitingMessageDialogs(), 1);
        QVERIFY(!second.IsPresented());
        // A queued dialog already has a show under way, so starting another is refused even before
        // it is presented.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, second.ShowAsync());
        second.Choose(0); // not on the screen yet: ignored
        // Closing the first dialog is what lets the second one reach the responder.
        first.Choose(0);
        QTRY_COMPARE(open.size(), 2);
        QCOMPARE(open.at(1).data(), &second);
        second.Choose(0);
        // The tasks can only be moved, and each still holds its result although its dialog closed
        // earlier.
        QCOMPARE(TestSupport::Run(std::move(firstShow)).Label, QStringLiteral("Close"));
        QCOMPARE(TestSupport::Run(std::move(secondShow)).Label, QStringLiteral("Close"));
        QCOMPARE(_shown.at(0).Text, QStringLiteral("first"));
        QCOMPARE(_shown.at(1).Text, QStringLiteral("second"));
    }

    void contentDialogButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("primary") << int(ContentDialogButton::Primary) << int(ContentDialogResult::Primary);
        QTest::newRow("secondary") << int(ContentDialogButton::Secondary)
                                   << int(ContentDialogResult::Secondary);
        // The close button has no result of its own; it gives None, the same as Hide.
        QTest::newRow("close") << int(ContentDialogButton::Close) << int(ContentDialogResult::None);
    }
    void contentDialogButtons()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        Respond([button](const ShownDialog& shown) {
            shown.Dialog->Click(static_cast<ContentDialogButton>(button));
        });
        StyledDialog dialog;
        dialog.SetTitle(QStringLiteral("Edit description"));
        // StyledDialog sets only the other two texts. The close button exists because of this one
        // and comes last in the list of buttons.
        dialog.SetCloseButtonText(QStringLiteral("Close"));
        // Both spies are connected before the show starts, so that neither signal can be missed.
        QSignalSpy opened(&dialog, &ContentDialog::Opened);
        QSignalSpy closed(&dialog, &ContentDialog::Closed);
        const ContentDialogResult answer = TestSupport::Run(dialog.ShowAsync());
        QCOMPARE(int(answer), result);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(closed.count(), 1);
        // Closed carries the result as its first argument, and it must agree with what the task
        // returns.
        QCOMPARE(int(closed.at(0).at(0).value<ContentDialogResult>()), result);
        QCOMPARE(_shown.at(0).Kind, DialogKind::Content);
        QCOMPARE(_shown.at(0).TypeName, QStringLiteral("StyledDialog"));
        QCOMPARE(_shown.at(0).Buttons, (QStringList{QStringLiteral("Download"), QStringLiteral("Cancel"),
                                                    QStringLiteral("Close")}));
        QCOMPARE(dialog.TemplatesApplied, 1);
        // Headless there is no template to find parts in.
        QCOMPARE(dialog.FoundPart, nullptr);
    }

    void primaryClickCanKeepTheDialogOpen()
    {
        QPointer<ContentDialog> open;
        Respond([&open](const ShownDialog& shown) { open = shown.Dialog; });
        StyledDialog dialog;
        bool titleEmpty = true;
        int clicks = 0;
        // Handlers run inside Click, so clicks and Cancel are settled when it returns. The first
        // click is cancelled because titleEmpty is true; the second goes through once the test has
        // cleared it.
        dialog.PrimaryButtonClick.Subscribe(
            [&](ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs> args) {
                ++clicks;
                if (titleEmpty)
                    args->Cancel = true;
            });
        auto show = dialog.ShowAsync();
        QTRY_VERIFY(open);
        open->Click(ContentDialogButton::Primary);
        QCOMPARE(clicks, 1);
        QVERIFY(dialog.IsOpen());
        titleEmpty = false;
        open->Click(ContentDialogButton::Primary);
        QCOMPARE(TestSupport::Run(std::move(show)), ContentDialogResult::Primary);
        QCOMPARE(clicks, 2);
    }

    void vetoAfterTheFirstWaitComesTooLate()
    {
        QPointer<ContentDialog> open;
        Respond([&open](const ShownDialog& shown) { open = shown.Dialog; });
        StyledDialog dialog;
        dialog.PrimaryButtonClick.Subscribe(
            [](ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs> args) {
                // The detached coroutine runs up to its delay and then returns here with Cancel
                // still false, so the click closes the dialog.
                Tasks::RunDetached(VetoAfterWaiting(args), QStringLiteral("veto"));
            });
        auto show = dialog.ShowAsync();
        QTRY_VERIFY(open);
        open->Click(ContentDialogButton::Primary);
        QVERIFY(!dialog.IsOpen());
        QCOMPARE(TestSupport::Run(std::move(show)), ContentDialogResult::Primary);
        // Waits past the 1 ms delay, so that the late veto runs out within this test and not
        // during a later one.
        TestSupport::Run(Tasks::Delay(5ms));
    }

    void disabledOrMissingButtonsDoNothing()
    {
        QPointer<ContentDialog> open;
        Respond([&open](const ShownDialog& shown) { open = shown.Dialog; });
        StyledDialog dialog;
        dialog.SetIsPrimaryButtonEnabled(false);
        auto show = dialog.ShowAsync();
        QTRY_VERIFY(open);
        open->Click(ContentDialogButton::Primary);
        // Without a close text there is no such button, and None stands for no button at all;
        // neither may end the dialog.
        open->Click(ContentDialogButton::Close); // no close text
        open->Click(ContentDialogButton::None);
        QVERIFY(dialog.IsOpen());
        // Switched off while the dialog is open: the click looks at the current state, not at the
        // one from when the show began.
        dialog.SetIsSecondaryButtonEnabled(false);
        open->Click(ContentDialogButton::Secondary);
        QVERIFY(dialog.IsOpen());
        dialog.Hide();
        QCOMPARE(TestSupport::Run(std::move(show)), ContentDialogResult::None);
        // On a closed dialog, another Hide and a late click must both pass without effect.
        dialog.Hide();
        open->Click(ContentDialogButton::Primary);
    }

    void onlyOneContentDialogAtATime()
    {
        Respond({});
        StyledDialog first;
        StyledDialog second;
        auto show = first.ShowAsync();
        // The dialog counts as open as soon as ShowAsync returns, before the responder has seen
        // it, so no waiting is needed.
        QCOMPARE(DialogService::Instance().OpenContentDialog(), &first);
        // The refusal is thrown by the call itself, without the task being awaited. It holds for
        // another dialog and for the open one alike.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, second.ShowAsync());
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, first.ShowAsync());
        QVERIFY(!second.IsOpen());
        // A message dialog may still be shown above it.
        MessageDialog message(QStringLiteral("Download added"));
        auto messageShow = message.ShowAsync();
        // The content dialog is recorded too, so the message is the second entry, at index 1.
        QTRY_COMPARE(_shown.size(), 2);
        _shown.at(1).Message->Choose(0);
        TestSupport::Run(std::move(messageShow));
        first.Hide();
        TestSupport::Run(std::move(show));
        // Once it closed, another (or the same again) may open.
        auto again = second.ShowAsync();
        QCOMPARE(DialogService::Instance().OpenContentDialog(), &second);
        second.Hide();
        QCOMPARE(TestSupport::Run(std::move(again)), ContentDialogResult::None);
        // The refused second show of this dialog must not have applied its template again.
        QCOMPARE(first.TemplatesApplied, 1);
    }

    void responderSeesTheDialogAsSetUpAfterTheShowStarted()
    {
        Respond([](const ShownDialog& shown) { shown.Dialog->Click(ContentDialogButton::Primary); });
        StyledDialog dialog;
        auto show = dialog.ShowAsync();
        // The show has started but the responder has not run yet, so it sees this title, and "Save
        // and Upload" in place of the constructor's "Download".
        dialog.SetTitle(QStringLiteral("Edit description and Upload"));
        dialog.SetPrimaryButtonText(QStringLiteral("Save and Upload"));
        QCOMPARE(TestSupport::Run(std::move(show)), ContentDialogResult::Primary);
        QCOMPARE(_shown.at(0).Title, QStringLiteral("Edit description and Upload"));
        QCOMPARE(_shown.at(0).Buttons.at(0), QStringLiteral("Save and Upload"));
    }

    void dialogDestroyedWhileOpenEndsItsShow()
    {
        Respond({});
        // Held by pointers so that the dialogs can be destroyed while their tasks are still
        // pending.
        auto dialog = std::make_unique<StyledDialog>();
        auto show = dialog->ShowAsync();
        auto message = std::make_unique<MessageDialog>(QStringLiteral("gone"));
        auto messageShow = message->ShowAsync();
        dialog.reset();
        message.reset();
        // A destroyed dialog must still finish its task, or whoever awaits it would hang: None for
        // content, a command without a label for a message.
        QCOMPARE(TestSupport::Run(std::move(show)), ContentDialogResult::None);
        QCOMPARE(TestSupport::Run(std::move(messageShow)).Label, QString());
        // Gives calls still queued for the responder their turn; they must notice that the dialogs
        // are gone, so nothing is recorded.
        QCoreApplication::processEvents();
        QCOMPARE(_shown.size(), 0);
    }

    void withoutWindowOrResponderShowingFails()
    {
        DialogService::Instance().SetResponder({});
        // The presenter belongs to the shared service, so it is kept here and put back at the end.
        DialogPresenter* presenter = DialogService::Instance().Presenter();
        DialogService::Instance().SetPresenter(nullptr);
        StyledDialog dialog;
        MessageDialog message(QStringLiteral("text"));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, dialog.ShowAsync());
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, message.ShowAsync());
        // A show that failed must not leave the dialog marked as open.
        QVERIFY(!dialog.IsOpen());
        QVERIFY(!message.IsOpen());
        DialogService::Instance().SetPresenter(presenter);
    }

    void removingTheResponderClosesWhatItHeld()
    {
        Respond({});
        StyledDialog dialog;
        MessageDialog message(QStringLiteral("left open"));
        auto show = dialog.ShowAsync();
        auto messageShow = message.ShowAsync();
        // Both shows end here without an answer, with the same results as for destroyed dialogs.
        DialogService::Instance().SetResponder({});
        QCOMPARE(TestSupport::Run(std::move(show)), ContentDialogResult::None);
        QCOMPARE(TestSupport::Run(std::move(messageShow)).Label, QString());
    }

    void recorderAnswersInTurn()
    {
        DialogRecorder dialogs;
        // Answers are used up in the order given, one per dialog.
        dialogs.Answer(QStringLiteral("Retry"));
        dialogs.Answer(QStringLiteral("Retry"));
        dialogs.Answer(QStringLiteral("Ignore"));
        QCOMPARE(TestSupport::Run(LoadWithRetry(100)), 3);
        QCOMPARE(dialogs.Titles(),
                 (QStringList{QStringLiteral("Oops!"), QStringLiteral("Oops!"), QStringLiteral("Oops!")}));
        StyledDialog dialog;
        // Names the button by its role; the text on it is "Cancel".
        dialogs.Answer(QStringLiteral("Secondary"));
        QCOMPARE(TestSupport::Run(dialog.ShowAsync()), ContentDialogResult::Secondary);
        // Without an answer the dialog waits for the test.
        auto show = dialog.ShowAsync();
        // Three retry dialogs and one answered content dialog came before, so this is the fifth.
        QVERIFY(dialogs.WaitForCount(5));
        QVERIFY(dialog.IsOpen());
        dialogs.Shown().last().Dialog->Click(ContentDialogButton::Primary);
        QCOMPARE(TestSupport::Run(std::move(show)), ContentDialogResult::Primary);
    }

    void realWindowShowsAndTakesClicks()
    {
        QTemporaryDir styles;
        // The style is looked up by the dialog's type name, so the file has to be called
        // StyledDialog.qml.
        QFile style(styles.filePath(QStringLiteral("StyledDialog.qml")));
        QVERIFY(style.open(QIODevice::WriteOnly));
        style.write(
            "import QtQuick\nimport Pemberlux.Platform\n"
            "FocusScope { id: root; required property ContentDialog dialog; focus: true\n"
            "  ContentDialogView { anchors.fill: parent; focus: true; dialog: root.dialog\n"
            "    Item { objectName: \"pivotDialogContents\"; width: 10; height: 10 } } }\n");
        style.close();
        const QUrl previousBase = QuickDialogPresenter::StyleBase();
        // The base must end with a slash, or resolving a file name against it would replace the
        // folder's own name.
        QuickDialogPresenter::SetStyleBase(QUrl::fromLocalFile(styles.path() + QLatin1Char('/')));

        QQmlEngine engine;
        QQuickWindow window;
        window.resize(800, 600);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Declared after the engine and the window, so it is destroyed before them.
        QuickDialogPresenter presenter(&engine, window.contentItem());
        DialogService::Instance().SetPresenter(&presenter);

        MessageDialog message(QStringLiteral("We had trouble playing this video chapter, please try again."),
                              QStringLiteral("Oops!"));
        message.AddCommand(UICommand(QStringLiteral("Retry"), 0));
        message.AddCommand(UICommand(QStringLiteral("Ignore"), 1));
        auto messageShow = message.ShowAsync();
        // Unlike a responder, the presenter builds the view within ShowAsync, so it can be fetched
        // without waiting.
        QQuickItem* view = presenter.ViewOf(&message);
        QVERIFY(view);
        // The command buttons are named by their index, so "command1" is the second one, Ignore.
        auto* ignore = qobject_cast<QQuickItem*>(ItemFinder::FindByName(view, QStringLiteral("command1")));
        QVERIFY(ignore);
        // Layout comes after creation. Until the button has a width, its centre would be no useful
        // point to click.
        QTRY_VERIFY(ignore->width() > 0);
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          ignore->mapToScene(QPointF(ignore->width() / 2, ignore->height() / 2)).toPoint());
        QTRY_VERIFY(!message.IsOpen());
        QCOMPARE(TestSupport::Run(std::move(messageShow)).Label, QStringLiteral("Ignore"));
        QTRY_VERIFY(!presenter.ViewOf(&message));

        StyledDialog dialog;
        auto show = dialog.ShowAsync();
        QVERIFY(dialog.VisualRoot());
        // The template was applied during ShowAsync and found the item that the style file names
        // pivotDialogContents.
        QVERIFY(dialog.FoundPart);
        auto* primary = qobject_cast<QQuickItem*>(
            ItemFinder::FindByName(dialog.VisualRoot(), QStringLiteral("primaryButton")));
        QVERIFY(primary);
        QTRY_VERIFY(primary->width() > 0);
        QTest::mouseClick(
            &window, Qt::LeftButton, {},
            primary->mapToScene(QPointF(primary->width() / 2, primary->height() / 2)).toPoint());
        QTRY_VERIFY(!dialog.IsOpen());
        QCOMPARE(TestSupport::Run(std::move(show)), ContentDialogResult::Primary);

        // Escape dismisses the plain content look.
        StyledDialog plain;
        // With the former base back, the same type no longer gets the style file written above and
        // is shown in the plain look.
        QuickDialogPresenter::SetStyleBase(previousBase);
        auto plainShow = plain.ShowAsync();
        QVERIFY(plain.VisualRoot());
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(!plain.IsOpen());
        QCOMPARE(TestSupport::Run(std::move(plainShow)), ContentDialogResult::None);

        // The presenter is a local, so the service has to let go of it before it is destroyed.
        DialogService::Instance().SetPresenter(nullptr);
    }

    void windowGoingAwayClosesItsDialogs()
    {
        QQmlEngine engine;
        QQuickWindow window;
        // Held by a pointer so that the test can destroy the presenter while both dialogs are
        // open.
        auto presenter = std::make_unique<QuickDialogPresenter>(&engine, window.contentItem());
        DialogService::Instance().SetPresenter(presenter.get());
        StyledDialog dialog;
        MessageDialog message(QStringLiteral("text"));
        auto show = dialog.ShowAsync();
        auto messageShow = message.ShowAsync();
        // The service drops its pointer first, so it never holds one to a destroyed presenter.
        // After both steps the tasks must have ended, with None and a command without a label.
        DialogService::Instance().SetPresenter(nullptr);
        presenter.reset();
        QCOMPARE(TestSupport::Run(std::move(show)), ContentDialogResult::None);
        QCOMPARE(TestSupport::Run(std::move(messageShow)).Label, QString());
    }
};

// Quick windows need a GUI application, which this macro creates along with the test object.
QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
