/*
 * Turns a picker's settings into a list of chosen local paths. PickMultipleFilesAsync() goes to
 * the installed presenter or, when none is installed, to the Qt Quick one, which builds a
 * FileDialog from QML, waits in a coroutine for its answer and filters the selection. Failing to
 * get a window or a dialog throws to whoever awaits the task, while cancelling gives an empty
 * list.
 */
#include "platform/ui/FileOpenPicker.h"

#include "platform/storage/KnownFolders.h"
#include "platform/system/Errors.h"
#include "platform/ui/QuickWindowHost.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>
#include <qcoro/qcorosignal.h>

namespace {

// No raw string: moc would skip this file's class.
const QByteArray DIALOG_QML = "import QtQuick\nimport QtQuick.Dialogs\nFileDialog {}\n";

// Waits for the file dialog's answer: its signals are QML's, reached by name.
class DialogAnswer : public QObject
{
    Q_OBJECT
public:
    // Set before Done is emitted, because the waiting coroutine reads it on resuming.
    bool accepted = false;

public slots:
    void OnAccepted()
    {
        accepted = true;
        emit Done();
    }
    void OnRejected() { emit Done(); }

signals:
    void Done();
};

// Qt Quick Dialogs' FileDialog in the current window.
class QuickFilePickerPresenter : public FilePickerPresenter
{
public:
    // The picker is held by reference across the wait, so it must outlive the task;
    // PickMultipleFilesAsync() ensures this with its own copy.
    QCoro::Task<QStringList> PickFiles(const FileOpenPicker& picker, bool multiple) override
    {
        auto* host = qobject_cast<QuickWindowHost*>(WindowHost::Current());
        if (!host || !host->Engine() || !host->Window())
            throw InvalidOperationException(QStringLiteral("There is no window to show the file picker in"));
        QQmlComponent component(host->Engine());
        component.setData(DIALOG_QML, QUrl(QStringLiteral("qrc:/Pemberlux/Platform/FileOpenPicker.qml")));
        // A QPointer, since the dialog becomes a child of the window and may be deleted with it
        // while the user is still choosing.
        QPointer<QObject> dialog = component.create();
        if (!dialog)
            throw InvalidOperationException(QStringLiteral("The file picker could not be made: %1")
                                                .arg(component.errorString()));
        QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
        // Found by its name among the window's children while it is open.
        dialog->setObjectName(QString::fromLatin1(FileOpenPicker::DIALOG_OBJECT_NAME));
        dialog->setParent(host->Window());
        // FileDialog.OpenFile is 0, FileDialog.OpenFiles 1.
        dialog->setProperty("fileMode", multiple ? 1 : 0);
        dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow*>(host->Window())));
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(FileOpenPicker::FolderOf(picker.SuggestedStartLocation)));
        dialog->setProperty("nameFilters", picker.NameFilters());
        if (!picker.CommitButtonText.isEmpty())
            dialog->setProperty("acceptLabel", picker.CommitButtonText);
        dialog->setProperty("modality", QVariant::fromValue(Qt::WindowModal));

        auto answer = std::make_unique<DialogAnswer>();
        QObject::connect(dialog, SIGNAL(accepted()), answer.get(), SLOT(OnAccepted()));
        QObject::connect(dialog, SIGNAL(rejected()), answer.get(), SLOT(OnRejected()));
        // Destruction without an answer counts as a rejection, otherwise the coroutine would stay
        // suspended.
        QObject::connect(dialog, &QObject::destroyed, answer.get(), &DialogAnswer::OnRejected);
        QMetaObject::invokeMethod(dialog, "open");
        co_await qCoro(answer.get(), &DialogAnswer::Done);

        QStringList paths;
        if (dialog && answer->accepted) {
            const QList<QUrl> files = dialog->property("selectedFiles").value<QList<QUrl>>();
            for (const QUrl& file : files) {
                // URLs that are not local and files outside the filter are left out without
                // notice, so an accepted dialog can still give an empty list.
                if (file.isLocalFile() && picker.Accepts(file.toLocalFile()))
                    paths.append(QFileInfo(file.toLocalFile()).absoluteFilePath());
            }
        }
        // Deleted later because the coroutine may have been resumed from inside one of the
        // dialog's own signals.
        if (dialog)
            dialog->deleteLater();
        co_return paths;
    }
};

// Null stands for the desktop presenter; the reference lets SetPresenter() assign to it.
FilePickerPresenter*& Installed()
{
    static FilePickerPresenter* installed = nullptr;
    return installed;
}

} // namespace

QCoro::Task<QStringList> FileOpenPicker::PickMultipleFilesAsync() const
{
    // The picker's settings are copied: the caller's object may be gone when the user answers.
    const FileOpenPicker picker = *this;
    co_return co_await Presenter().PickFiles(picker, true);
}

QString FileOpenPicker::FolderOf(PickerLocationId location)
{
    switch (location) {
    case PickerLocationId::VideosLibrary:
        return KnownFolders::VideosLibrary();
    case PickerLocationId::PicturesLibrary:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    case PickerLocationId::DocumentsLibrary:
        break;
    }
    // Also the fallback for a value outside the enum.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QStringList FileOpenPicker::NameFilters() const
{
    if (FileTypeFilter.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& extension : FileTypeFilter) {
        const QString bare = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
        patterns << QStringLiteral("*.") + bare.toLower() << QStringLiteral("*.") + bare.toUpper();
    }
    // An extension without letters has the same lower and upper form.
    patterns.removeDuplicates();
    return {QStringLiteral("Video files (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

// The dot is added when absent and takes part in the comparison: with "mp4" in the filter, "a.MP4"
// passes and "amp4" does not.
bool FileOpenPicker::Accepts(const QString& path) const
{
    if (FileTypeFilter.isEmpty())
        return true;
    for (const QString& extension : FileTypeFilter) {
        const QString dotted = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
        if (path.endsWith(dotted, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

FilePickerPresenter& FileOpenPicker::Presenter()
{
    static QuickFilePickerPresenter desktop;
    FilePickerPresenter* installed = Installed();
    return installed ? *installed : desktop;
}

// The presenter is not owned: it must stay alive while installed, and null brings the desktop one
// back.
void FileOpenPicker::SetPresenter(FilePickerPresenter* presenter)
{
    Installed() = presenter;
}

#include "FileOpenPicker.moc"
