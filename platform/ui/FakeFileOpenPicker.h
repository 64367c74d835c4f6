#pragma once
// Answers file pickers as the test says and keeps what each one asked for.
//
//     FakeFileOpenPicker picker;
//     picker.Answers.append({"/videos/a.mp4", "/videos/b.mp4"});   // the next picker's choice
//     picker.Answers.append({});                                   // the one after: cancelled
#include "platform/ui/FileOpenPicker.h"

#include <QList>

class FakeFileOpenPicker : public FilePickerPresenter
{
public:
    struct Shown
    {
        PickerViewMode ViewMode;
        PickerLocationId SuggestedStartLocation;
        QString CommitButtonText;
        QStringList FileTypeFilter;
        bool Multiple = false;
    };

    FakeFileOpenPicker() { FileOpenPicker::SetPresenter(this); }
    ~FakeFileOpenPicker() override { FileOpenPicker::SetPresenter(nullptr); }

    // One choice per picker shown, in order; a picker without one is cancelled.
    QList<QStringList> Answers;
    QList<Shown> Pickers;

    QCoro::Task<QStringList> PickFiles(const FileOpenPicker& picker, bool multiple) override
    {
        Pickers.append({picker.ViewMode, picker.SuggestedStartLocation, picker.CommitButtonText,
                        picker.FileTypeFilter, multiple});
        QStringList answer = Answers.isEmpty() ? QStringList() : Answers.takeFirst();
        co_return answer;
    }
};
