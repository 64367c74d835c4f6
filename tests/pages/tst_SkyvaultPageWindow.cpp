// The recorded-television page in a real window: its QML narrow and wide without a warning,
// and the teacher's way through it with keys and clicks: Australia chosen by keyboard, a
// channel's newest day, a programme added to the workspace, then the titles of "C" with one
// expanded. Screenshots are kept under <build>/tests/artefacts.
#include "components/dialogs/AddToWorkspaceContentDialog.h"
#include "core/Settings.h"
#include "fakeservice/endpoints/recordedtv/FakeRecordedTelevisionEndpoints.h"
#include "pages/SkyvaultChannelDays.h"
#include "pages/SkyvaultPage.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/ShellWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

using WindowTestSupport::Click;

// The id the fake service's workspace must hold after the one programme is added; the test
// compares the whole list with it.
const QUuid ONE_HUNDRED_THINGS = QUuid::fromString(QStringLiteral("66f7a8b9-c0d1-4ec5-9fe6-a7b8c9d0e106"));

// Gives null when nothing has that name or the object found is not a QQuickItem. Several callers
// use the result at once, so they look up an item after waiting for the state that shows it.
QQuickItem* Named(QQuickItem* root, const QString& name)
{
    return qobject_cast<QQuickItem*>(ItemFinder::FindByName(root, name));
}

// The delegate a view shows at that index, or none.
QQuickItem* ItemAt(QQuickItem* view, int index)
{
    QQuickItem* item = nullptr;
    // Qt's item views create delegates lazily, and itemAtIndex returns null for an index without
    // one. The pointer also stays null if the view has no such method, so callers poll this helper
    // until the delegate exists.
    if (view)
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}

} // namespace

// QTest runs init and cleanup around each test function and each data row, so the narrow and wide
// rows get separate beds and windows.
class TestSkyvaultPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogTestBed> _bed;
    std::unique_ptr<ShellWindow> _shell;

    // Makes a fresh window of that width and navigates it to the page. The result is null if the
    // navigation fails or the frame holds another kind of page, and the window stays in _shell,
    // which keeps the page alive for the test.
    SkyvaultPage* Show(double width)
    {
        _shell = std::make_unique<ShellWindow>(int(width), 720);
        return _shell->Show(QStringLiteral("SkyvaultPage")) ? qobject_cast<SkyvaultPage*>(_shell->frame->Content())
                                                             : nullptr;
    }

    QQuickWindow* Window() { return _shell->Window(); }

private slots:
    void initTestCase() { WindowTestSupport::PreparePages(); }

    void init()
    {
        // The warning list is shared between tests. Emptying it first makes the check in cleanup
        // speak for this test alone.
        WindowTestSupport::Warnings().clear();
        _bed = WindowTestSupport::SignedInBed();
    }

    void cleanup()
    {
        // The window goes before the bed, because the page inside it works on the bed's services.
        // Warnings are checked last, so those raised while the page is torn down count as well.
        _shell.reset();
        _bed.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    void loadsNarrowAndWide_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("itemTemplate");
        // Each row pairs a window width with the width state and the item template name the page
        // must choose for it: 480 gives "Narrow", 1100 gives "Wide".
        QTest::newRow("narrow") << 480.0 << "Narrow" << "SkyvItemTemplate_Narrow";
        QTest::newRow("wide") << 1100.0 << "Wide" << "SkyvItemTemplate";
    }
    void loadsNarrowAndWide()
    {
        QFETCH(double, width);
        QFETCH(QString, state);
        QFETCH(QString, itemTemplate);
        // Saved before the page is built, so the page opens on New Zealand without anyone choosing
        // a region. The test for the teacher saves none and has to choose.
        _bed->Services().AppSettings().SetSavedSkyvaultRegionForUserInRegion(QStringLiteral("NZ"));
        // No load fails here; a dialog would say which one did.
        DialogRecorder dialogs;
        SkyvaultPage* page = Show(width);
        QVERIFY(page);
        QTRY_VERIFY(page->VisualRoot() && page->VisualRoot()->isVisible());
        QCOMPARE(page->WindowWidthState(), state);
        QCOMPARE(page->MostPopularItemTemplate(), itemTemplate);
        // The list comes from the service, so it gets 20 seconds to reach its 18 entries. If it
        // doesn't, the failure message carries the text of the first dialog shown.
        QVERIFY2(QTest::qWaitFor([page] { return page->SelectedRegionMostPopular().size() == 18; }, 20000),
                 qPrintable(dialogs.Shown().isEmpty() ? QStringLiteral("no dialog") : dialogs.Shown().first().Text));
        QQuickItem* grid = Named(page->VisualRoot(), QStringLiteral("gridviewMostPopular"));
        QVERIFY(grid);
        // A filled list in the page does not prove that QML drew anything; a delegate at index 0
        // does.
        QTRY_VERIFY(ItemAt(grid, 0));
        QCOMPARE(Named(page->VisualRoot(), QStringLiteral("textblockChangeRegionButtonName"))->property("text").toString(),
                 QStringLiteral("New Zealand"));
        QVERIFY(Named(page->VisualRoot(), QStringLiteral("buttonChangeRegion"))->isVisible());
        // The map shows for Australia's own users only.
        QVERIFY(page->AustraliaRegionsImage().isValid());
        // The state becomes part of the name, so the two rows keep separate pictures:
        // "SkyvaultPage-Narrow" and "SkyvaultPage-Wide".
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("SkyvaultPage-") + state));
    }

    void teacherAddsAProgrammeAndExpandsATitle()
    {
        // The default locale belongs to the whole process and affects QLocale objects made
        // afterwards. It is therefore set before the page is created, and the last line of the
        // test puts the system's back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        SkyvaultPage* page = Show(1100);
        QVERIFY(page);
        QTRY_COMPARE(page->Regions().size(), 3);
        QQuickItem* root = page->VisualRoot();
        QVERIFY(root);
        // Status 1 is Image.Ready in QML: the picture has been loaded, not merely given a source.
        QTRY_VERIFY(Named(root, QStringLiteral("imageAustraliaRegions"))->property("status").toInt() == 1);
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("SkyvaultPage-regions")));

        // Australia by keyboard, then "Done".
        QQuickItem* combobox = Named(root, QStringLiteral("comboboxRegions"));
        // A key click is sent to the window, which passes it to the item with active focus.
        // Without the wait below, the Down key could arrive before the combo box has focus and be
        // lost.
        combobox->forceActiveFocus();
        QTRY_VERIFY(combobox->hasActiveFocus());
        QTest::keyClick(Window(), Qt::Key_Down);
        QTRY_COMPARE(page->SelectedRegion()->Code, QStringLiteral("AU"));
        Click(Window(), Named(root, QStringLiteral("buttonDone")));
        QTRY_COMPARE(page->PivotContentsSelectedIndex(), 1);
        // "Done" both moves on to the contents and saves the choice, so the region is read back
        // from the settings too.
        QCOMPARE(_bed->Services().AppSettings().SavedSkyvaultRegionForUserInRegion(), QStringLiteral("AU"));
        QTRY_COMPARE(page->SelectedRegionMostPopular().size(), 6);

        // Channels, "ABC ME" (the last by sort order), its newest day.
        Click(Window(), Named(root, QStringLiteral("pivotitemChannels")));
        QTRY_COMPARE(page->SelectedRegionChannels().size(), 4);
        QQuickItem* channels = Named(root, QStringLiteral("gridviewByChannels"));
        // Four channels have indexes 0 to 3, so index 3 is the last. Its delegate may come later
        // than the data, hence the wait before the click.
        QTRY_VERIFY(ItemAt(channels, 3));
        Click(Window(), ItemAt(channels, 3));
        QTRY_COMPARE(page->PivotByChannelsSelectedIndex(), 1);
        // The channel's own picture, from the service's web site.
        QQuickItem* picture = Named(root, QStringLiteral("imageSelectedChannel"));
        // The source is set with the selection and can be compared at once, while the picture
        // itself loads asynchronously and its status has to be polled.
        QCOMPARE(picture->property("source").toUrl(),
                 QUrl(_bed->Service().BaseUrl(FakeFamily::Web) + QStringLiteral("/skyv/channels/AU-ABCME-channel-icon.png")));
        QTRY_COMPARE(picture->property("status").toInt(), 1);
        // Three days of the channel's own calendar, as many as they touch in this machine's.
        const qsizetype days = SkyvaultChannelDays::Days(page->SelectedRegionChannels().at(3)).size();
        QVERIFY(days >= 3);
        QTRY_COMPARE_WITH_TIMEOUT(page->SelectedRegionSelectedChannelPrograms().size(), days, 10000);
        QTRY_COMPARE(page->BusyCountChannels(), 0);
        // Both programme lists contain an item named "listviewRows", so the outer list is found
        // first and the search continues inside it.
        QQuickItem* dayList = Named(Named(root, QStringLiteral("listviewChannelPrograms")), QStringLiteral("listviewRows"));
        QTRY_VERIFY(ItemAt(dayList, 0));
        QQuickItem* newestDay = ItemAt(dayList, 0);
        Click(Window(), Named(newestDay, QStringLiteral("gridRowHeader")));
        QTRY_VERIFY(page->SelectedRegionSelectedChannelPrograms().at(0)->IsExpanded());
        // Looked up once, after the day has expanded. The polling then waits for this same item to
        // be visible and have a height, since the click needs an area to land on.
        QQuickItem* programme = Named(newestDay, QStringLiteral("styleProgramsListViewItem"));
        QTRY_VERIFY(programme && programme->isVisible() && programme->height() > 0);
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("SkyvaultPage-channel-days")));

        // The programme, added to the workspace.
        Click(Window(), programme);
        QTRY_VERIFY_WITH_TIMEOUT(DialogService::Instance().OpenContentDialog(), 10000);
        ContentDialog* dialog = DialogService::Instance().OpenContentDialog();
        // The open dialog must be the page's own object, as its selected step is read through the
        // page further down.
        QCOMPARE(dialog, page->contentdialogAddToWorkspace());
        QTRY_VERIFY(dialog->VisualRoot());
        QCOMPARE(Named(dialog->VisualRoot(), QStringLiteral("textblockRegion"))->property("text").toString(),
                 QStringLiteral("Australia"));
        Click(Window(), Named(dialog->VisualRoot(), QStringLiteral("primaryButton")));
        // Comparing the entire list shows that the request reached the service with the right id
        // and that nothing else was added.
        QTRY_COMPARE_WITH_TIMEOUT(_bed->recordedTelevision->Workspace(), QList<QUuid>{ONE_HUNDRED_THINGS}, 10000);
        QTRY_COMPARE(page->contentdialogAddToWorkspace()->ContentsSelectedIndex(), 2);
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("SkyvaultPage-added")));
        Click(Window(), Named(dialog->VisualRoot(), QStringLiteral("secondaryButton")));
        QTRY_VERIFY(!DialogService::Instance().OpenContentDialog());

        // The titles of "C", one expanded.
        Click(Window(), Named(root, QStringLiteral("pivotitemLetters")));
        // Index 1 is selected on arrival, so clicking index 3, the letter "C", is a real change of
        // selection.
        QTRY_COMPARE(page->ListboxProgramsStartingWithSelectedIndex(), 1);
        QQuickItem* letters = Named(root, QStringLiteral("listboxProgramsStartingWith"));
        QTRY_VERIFY(ItemAt(letters, 3));
        Click(Window(), ItemAt(letters, 3));
        QTRY_COMPARE(page->ListboxProgramsStartingWithSelectedIndex(), 3);
        QTRY_COMPARE(page->SelectedRegionSelectedLetterPrograms()->size(), 1);
        QTRY_COMPARE(page->BusyCountPrograms(), 0);
        QQuickItem* titleList = Named(Named(root, QStringLiteral("listviewLetterPrograms")), QStringLiteral("listviewRows"));
        QTRY_VERIFY(ItemAt(titleList, 0));
        Click(Window(), Named(ItemAt(titleList, 0), QStringLiteral("gridRowHeader")));
        // Expanding the title gives its row an items source. The single title of "C" holds two
        // programmes, so titles and programmes are counted separately.
        const auto row = page->SelectedRegionSelectedLetterPrograms()->at(0);
        QTRY_VERIFY(row->HasItemsSource());
        QCOMPARE(row->Programs().size(), 2);
        QTRY_VERIFY(Named(ItemAt(titleList, 0), QStringLiteral("styleProgramsListViewItem")));
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("SkyvaultPage-letters")));
        QLocale::setDefault(QLocale::system());
    }
};

QTEST_MAIN(TestSkyvaultPageWindow)
#include "tst_SkyvaultPageWindow.moc"
