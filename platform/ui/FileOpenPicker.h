#pragma once
// Lets the user choose files to open. On the desktop it is Qt Quick Dialogs' FileDialog in the
// current window (the desktop's own dialog, through its portal, where the platform offers
// one); a test installs a presenter of its own (FakeFileOpenPicker.h).
//
//     FileOpenPicker picker;
//     picker.ViewMode = PickerViewMode::Thumbnail;
//     picker.SuggestedStartLocation = PickerLocationId::VideosLibrary;
//     picker.CommitButtonText = QStringLiteral("Select");
//     picker.FileTypeFilter = {QStringLiteral(".wmv"), QStringLiteral(".mp4")};
//     const QStringList files = co_await picker.PickMultipleFilesAsync();   // empty: cancelled
//
// A chosen file is named by its full local path; a desktop file stays openable by path, so
// there is no list of files the application was granted.
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

enum class PickerViewMode
{
    List,
    Thumbnail
};

enum class PickerLocationId
{
    DocumentsLibrary,
    PicturesLibrary,
    VideosLibrary
};

class FileOpenPicker;

// What shows a picker to the user and brings back the files chosen.
class FilePickerPresenter
{
public:
    virtual ~FilePickerPresenter() = default;
    // The full local paths chosen, in the order given; empty when the user cancelled.
    virtual QCoro::Task<QStringList> PickFiles(const FileOpenPicker& picker, bool multiple) = 0;
};

class FileOpenPicker
{
public:
    // The desktop's file dialog, a child of the window while it is open.
    static constexpr const char* DIALOG_OBJECT_NAME = "fileOpenPicker";

    PickerViewMode ViewMode = PickerViewMode::List;
    PickerLocationId SuggestedStartLocation = PickerLocationId::DocumentsLibrary;
    // The text of the button that confirms the choice; empty for the dialog's own.
    QString CommitButtonText;
    // Extensions with their dot (".mp4"); a file matches in any letter case. Empty: any file.
    QStringList FileTypeFilter;

    // Empty when the user cancelled. Throws InvalidOperationException when there is no
    // window to show the picker in.
    QCoro::Task<QStringList> PickMultipleFilesAsync() const;

    // The folder a picker starts in.
    static QString FolderOf(PickerLocationId location);
    // The name filters of the file dialog: one per extension in lower and upper case.
    QStringList NameFilters() const;
    // Whether the path's extension is one of the filter's (in any case); true without a filter.
    bool Accepts(const QString& path) const;

    // The presenter in use: the window's file dialog unless a test installed another.
    static FilePickerPresenter& Presenter();
    static void SetPresenter(FilePickerPresenter* presenter);
};
