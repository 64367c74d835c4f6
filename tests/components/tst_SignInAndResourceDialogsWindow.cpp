// The styles of the automatic sign-in, edit-description and resource dialogs load in a real
// window (under Xvfb, see support/xvfb-session.sh) on each of their pages without a QML
// warning, and the automatic sign-in dialog is driven end to end: three schools, none chosen
// until the user picks one with the keys, and that one given back.
#include "components/ComponentsModule.h"
#include "components/dialogs/AutoLoginContentDialog.h"
#include "components/dialogs/EditDescriptionContentDialog.h"
#include "components/dialogs/OpenOrSaveVideoResourceContentDialog.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/QuickDialogPresenter.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

namespace {

// Finds a named part below the dialog's visual root. The cast gives null for anything that is not
// a QQuickItem, so callers check the pointer before they read a property from it.
QQuickItem* Part(ContentDialog& dialog, const char* name)
{
    return qobject_cast<QQuickItem*>(ItemFinder::FindByName(dialog.VisualRoot(), QString::fromLatin1(name)));
}

SchoolLoginUri School(const QString& name, const QString& loginUrl)
{
    SchoolLoginUri school;
    school.SchoolName = name;
    school.LoginUrl = loginUrl;
    return school;
}

// Fills a dialog with what its pages show, without the service.
std::unique_ptr<ContentDialog> Filled(const QString& kind, DialogTestBed& bed)
{
    // Two kinds are matched by name and any other value falls through to the edit-description
    // dialog at the end. A new kind therefore needs its own branch, or its rows would silently
    // test the wrong dialog.
    if (kind == QLatin1String("autologin")) {
        auto dialog = std::make_unique<AutoLoginContentDialog>(bed.Context());
        dialog->SetDisplayName(QStringLiteral("Ms Harbour"));
        auto schools = std::make_shared<ObservableCollection<SchoolLoginUri>>();
        schools->Add(School(QStringLiteral("Harbourside Primary"), QStringLiteral("https://sso.example/primary")));
        schools->Add(School(AutoLoginContentDialog::NO_SSO_SCHOOL_NAME, QStringLiteral("")));
        dialog->SetSSOLoginUris(schools);
        return dialog;
    }
    if (kind == QLatin1String("resource")) {
        auto dialog = std::make_unique<OpenOrSaveVideoResourceContentDialog>();
        VideoResource resource;
        resource.Title = QStringLiteral("Teacher notes");
        resource.Filename = QStringLiteral("Roman Empire - teacher notes.pdf");
        resource.Ext = QStringLiteral(".pdf");
        resource.FileUrl = QStringLiteral("https://resources.example/teacher-notes.pdf");
        dialog->SetVideoResource(resource);
        return dialog;
    }
    auto dialog = std::make_unique<EditDescriptionContentDialog>(bed.Context());
    dialog->SetTitle(QStringLiteral("Edit description and Upload"));
    dialog->SetPrimaryButtonText(QStringLiteral("Save and Upload"));
    dialog->SetVideoTitle(QStringLiteral("Rock pools"));
    dialog->SetDescription(QStringLiteral("Low tide at the bay"));
    for (const char* code : {"Exempt", "G", "PG"})
        dialog->Ratings()->Add(QString::fromLatin1(code));
    // Chosen after the list is filled. With Exempt, G and PG at indexes 0, 1 and 2, the choice of
    // G is what pageLoads expects to see as currentIndex 1 in comboboxRatings.
    dialog->SetSelectedRating(QStringLiteral("G"));
    return dialog;
}

} // namespace

class TestSignInAndResourceDialogsWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QQuickView> _view;
    // Built from the view's engine and content item, so it must not outlive the view. Being
    // declared after _view, it is also destroyed before it.
    std::unique_ptr<QuickDialogPresenter> _presenter;

    // Must run before a dialog is shown, because it installs the presenter in the shared
    // DialogService. It returns once the window is exposed, so key presses and grabs work on a
    // window that is really on screen.
    void ShowWindow()
    {
        _view = std::make_unique<QQuickView>();
        _view->resize(800, 600);
        _presenter = std::make_unique<QuickDialogPresenter>(_view->engine(), _view->contentItem());
        // The service gets a plain pointer while _presenter keeps the ownership, which is why
        // cleanup takes the pointer back before it destroys the object.
        DialogService::Instance().SetPresenter(_presenter.get());
        _view->show();
        QVERIFY(QTest::qWaitForWindowExposed(_view.get()));
    }

private slots:
    void initTestCase() { ComponentsModule::Register(); }
    // Qt Test drops a failOnWarning pattern when a test function ends, so it is set again before
    // each one. A matching warning then fails the test even if all its comparisons pass.
    void init() { QTest::failOnWarning(TestSupport::AnyWarningButNoSoundServer()); }
    void cleanup()
    {
        // The order matters: first the service lets go of the presenter, then the presenter goes,
        // and last the view whose engine and content item it was given.
        DialogService::Instance().SetPresenter(nullptr);
        _presenter.reset();
        _view.reset();
    }

    void pageLoads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pivot");
        QTest::addColumn<int>("page");
        for (int page = 0; page < 3; ++page)
            QTest::addRow("automatic sign-in page %d", page) << "autologin" << "pivotAutoLoginContentDialogContents" << page;
        for (int page = 0; page < 2; ++page)
            QTest::addRow("resource page %d", page) << "resource" << "pivotOpenOrSaveResource" << page;
        // This dialog is checked without a pivot. Page -1 marks that and sends pageLoads into its
        // other branch, where the pivot name is not read.
        QTest::newRow("edit description") << "edit" << "" << -1;
    }
    void pageLoads()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pivot);
        QFETCH(int, page);
        // Declared before the dialog so that it is destroyed after it, since the dialog may be
        // built on this bed's context.
        DialogTestBed bed;
        ShowWindow();
        std::unique_ptr<ContentDialog> dialog = Filled(kind, bed);
        // The pending result is kept in a variable while the open dialog is examined. It is run to
        // its end only after Hide, in the last line of the test.
        auto showing = dialog->ShowAsync();
        QVERIFY(dialog->VisualRoot());
        if (page >= 0) {
            // setProperty returns false when the class declares no property of that name, so a
            // renamed ContentsSelectedIndex fails here instead of leaving the dialog on its first
            // page.
            QVERIFY(dialog->setProperty("ContentsSelectedIndex", page));
            auto* pivotItem = Part(*dialog, pivot.toLatin1().constData());
            QVERIFY(pivotItem);
            QTRY_COMPARE(pivotItem->property("currentIndex").toInt(), page);
        } else {
            auto* title = Part(*dialog, "textboxVideoTitle");
            QVERIFY(title);
            QCOMPARE(title->property("text").toString(), QStringLiteral("Rock pools"));
            auto* ratings = Part(*dialog, "comboboxRatings");
            QVERIFY(ratings);
            QTRY_COMPARE(ratings->property("currentIndex").toInt(), 1);
        }
        // Gives the event loop a moment on the finished page, so that warnings raised by late
        // bindings or loading still fall inside this test. The grab after it forces a frame to be
        // rendered.
        QTest::qWait(50);
        QVERIFY(!_view->grabWindow().isNull());
        dialog->Hide();
        TestSupport::Run(std::move(showing));
    }

    void automaticSignInEndToEnd()
    {
        DialogTestBed bed;
        // Set up before the dialog is shown, so the list of schools it loads is this canned reply
        // of three and not the fake service's usual answer.
        bed.Service().Fault(
            FakeFamily::MainApi, "GET", QStringLiteral("/v1/users/logins"),
            FakeFault::Body("[{\"SchoolName\": \"Harbourside Primary\", \"LoginUrl\": \"https://sso.example/primary\"},"
                            " {\"SchoolName\": \"Harbourside Secondary\", \"LoginUrl\": \"https://sso.example/secondary\"},"
                            " {\"SchoolName\": \"Harbourside Annex\", \"LoginUrl\": \"https://sso.example/annex\"}]",
                            "application/json"));
        ShowWindow();
        AutoLoginContentDialog dialog(bed.Context());
        auto showing = dialog.ShowAsync(QStringLiteral("Ms Harbour"), QStringLiteral("teacher@harbourside.example"));
        // The dialog moves to page 2 by itself once the reply has been handled. The wait covers
        // the request, and the school list is looked up only afterwards.
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        auto* combo = Part(dialog, "comboboxSchools");
        QVERIFY(combo);
        // The reply holds three schools and the dialog offers one entry more, which makes four.
        // Waiting for the full count keeps the next checks from looking at a half-filled list.
        QTRY_COMPARE(combo->property("count").toInt(), 4);
        // Nothing chosen: the list came in without taking its first entry.
        QTest::qWait(50);
        // Index -1 means no selection, so the box shows its prompt. The dialog must also still be
        // open, as a selection made by the program would have counted as the user's choice.
        QCOMPARE(combo->property("currentIndex").toInt(), -1);
        QCOMPARE(combo->property("displayText").toString(), QStringLiteral("Select your school"));
        QVERIFY(dialog.IsOpen());

        // The user opens the list with the keys and picks the second school.
        combo->forceActiveFocus();
        // Key events go to the item with active focus. Without this wait the space key could
        // arrive before the combo box is able to receive it.
        QTRY_VERIFY(combo->hasActiveFocus());
        QTest::keyClick(_view.get(), Qt::Key_Space);
        QObject* popup = combo->property("popup").value<QObject*>();
        QVERIFY(popup);
        // A popup reports opened only when its opening has finished, so the arrow keys below reach
        // a list that is ready for them.
        QTRY_VERIFY(popup->property("opened").toBool());
        QVERIFY(dialog.IsOpen());
        const QString artefacts = QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts");
        // mkpath also succeeds when the folder is already there, so repeated runs simply write the
        // picture again.
        QVERIFY(QDir().mkpath(artefacts));
        QVERIFY(_view->grabWindow().save(artefacts + QStringLiteral("/AutoLoginContentDialog.png")));
        // From index -1 the first press moves to 0, Harbourside Primary, and the second to 1,
        // Harbourside Secondary. Moving the highlight must not close the dialog, which is checked
        // before Return confirms the entry.
        QTest::keyClick(_view.get(), Qt::Key_Down);
        QTest::keyClick(_view.get(), Qt::Key_Down);
        QVERIFY(dialog.IsOpen());
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QTRY_VERIFY(!dialog.IsOpen());
        // The dialog has closed by now, so this collects the result of the ShowAsync call made
        // above. The optional is checked before it is read, because a dialog closed without a
        // choice has no school to give.
        const std::optional<SchoolLoginUri> chosen = TestSupport::Run(std::move(showing));
        QVERIFY(chosen);
        QCOMPARE(chosen->SchoolName, QStringLiteral("Harbourside Secondary"));
        QCOMPARE(chosen->LoginUrl, QStringLiteral("https://sso.example/secondary"));
    }
};

QTEST_MAIN(TestSignInAndResourceDialogsWindow)
#include "tst_SignInAndResourceDialogsWindow.moc"
