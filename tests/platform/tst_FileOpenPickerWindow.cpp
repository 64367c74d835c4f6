// The desktop's file picker in a real window: the file dialog it opens (several files, from the
// videos folder, the commit button's text, the extensions in both cases), the files it brings
// back when the user accepts, and nothing when the user cancels.
#include "platform/storage/KnownFolders.h"
#include "platform/system/Errors.h"
#include "platform/ui/FileOpenPicker.h"
#include "platform/ui/QuickWindowHost.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Each row of the pick test runs the whole course: start the picker, wait for its dialog, act on
// it, then collect the result. The current window host is global state, set before picking and
// cleared afterwards.
class TestFileOpenPickerWindow : public QObject
{
    Q_OBJECT

    static FileOpenPicker VideoPicker()
    {
        FileOpenPicker picker;
        picker.ViewMode = PickerViewMode::Thumbnail;
        picker.SuggestedStartLocation = PickerLocationId::VideosLibrary;
        picker.CommitButtonText = QStringLiteral("Select");
        picker.FileTypeFilter = {QStringLiteral(".wmv"), QStringLiteral(".mp4")};
        return picker;
    }

    // A visible item (a button, when asked) whose text is `text`, anywhere in the window,
    // popups included.
    static QQuickItem* Find(QQuickWindow* window, const QString& text, bool button)
    {
        return WindowTestSupport::FindItem(window, [&](QQuickItem* item) {
            // An item without a text property yields an empty string and so never matches a real
            // caption. The class is checked by name, and the button flag keeps a plain label with
            // the same caption from being taken for the button.
            return item->isVisible() && (!button || item->inherits("QQuickAbstractButton")) &&
                   item->property("text").toString() == text;
        });
    }

private slots:
    void initTestCase() { QTest::failOnWarning(TestSupport::AnyWarningButNoSoundServer()); }

    void filters()
    {
        const FileOpenPicker picker = VideoPicker();
        // Each extension is listed in lower and upper case because a file dialog's patterns may be
        // matched case-sensitively.
        QCOMPARE(picker.NameFilters(), QStringList{"Video files (*.wmv *.WMV *.mp4 *.MP4)"});
        QVERIFY(picker.Accepts(QStringLiteral("/videos/a.MP4")));
        QVERIFY(picker.Accepts(QStringLiteral("/videos/a.wmv")));
        // Only the end of the name counts: ".mp4" in the middle does not make this a video.
        QVERIFY(!picker.Accepts(QStringLiteral("/videos/a.mp4.txt")));
        // An empty filter list lets every file through.
        QVERIFY(FileOpenPicker().Accepts(QStringLiteral("/anything")));
    }

    void noWindow()
    {
        WindowHost::SetCurrent(nullptr);
        // The failure arrives through the task, so it is thrown when the task is run.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, TestSupport::Run(VideoPicker().PickMultipleFilesAsync()));
    }

    void pick_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void pick()
    {
        QFETCH(bool, accept);
        const QString folder = KnownFolders::VideosLibrary();
        QDir().mkpath(folder);
        // The extension is in capitals while the picker asks for ".mp4", so the dialog shows this
        // entry only if the upper-case pattern reaches it.
        const QString video = QDir(folder).filePath(QStringLiteral("Excursion.MP4"));
        QFile file(video);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("video");
        file.close();

        QuickWindowHost host;
        WindowHost::SetCurrent(&host);
        host.Window()->resize(900, 700);
        host.Window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.Window()));
        const FileOpenPicker picker = VideoPicker();
        // Started but not yet waited for: the task can finish only after the dialog is answered,
        // which the test does further down.
        auto picking = picker.PickMultipleFilesAsync();
        QObject* dialog = nullptr;
        // The dialog may appear some time after the call, so the lookup is repeated until it gives
        // a non-null pointer. The extra parentheses keep the assignment a single macro argument
        // and a deliberate condition.
        QTRY_VERIFY((dialog = host.Window()->findChild<QObject*>(QString::fromLatin1(FileOpenPicker::DIALOG_OBJECT_NAME))));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("fileMode").toInt(), 1);
        QCOMPARE(dialog->property("acceptLabel").toString(), QStringLiteral("Select"));
        QCOMPARE(dialog->property("nameFilters").toStringList(), picker.NameFilters());
        // The path is cleaned before comparing, so a trailing slash or a doubled separator in the
        // dialog's URL does not matter.
        QCOMPARE(QDir::cleanPath(dialog->property("currentFolder").toUrl().toLocalFile()), folder);
        if (accept) {
            // The user's way: the file's entry, then the commit button.
            QQuickItem* entry = nullptr;
            // The entry exists only once the dialog has listed the folder, hence the retry.
            QTRY_VERIFY((entry = Find(host.Window(), QStringLiteral("Excursion.MP4"), false)));
            WindowTestSupport::Click(host.Window(), entry);
            QQuickItem* select = nullptr;
            QTRY_VERIFY((select = Find(host.Window(), QStringLiteral("Select"), true)));
            WindowTestSupport::Click(host.Window(), select);
        } else {
            // The dialog is known here only as a QObject, so its method is called by name.
            QMetaObject::invokeMethod(dialog, "reject");
        }
        const QStringList files = TestSupport::Run(std::move(picking));
        // Cancelling ends the task normally with an empty list, not with an exception.
        QCOMPARE(files, accept ? QStringList{video} : QStringList());
        // The host is a local of this function, so the global pointer to it must be cleared before
        // it goes out of scope.
        WindowHost::SetCurrent(nullptr);
    }
};

QTEST_MAIN(TestFileOpenPickerWindow)
#include "tst_FileOpenPickerWindow.moc"
