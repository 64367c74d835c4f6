#pragma once
// Gives a queued upload its title, description and age rating, before the upload starts
// ("Save and Upload") or while it waits ("Save"). The title and the description also go into
// the video file's own tags, so that they stay with the file.
//
// The user's video is never put at risk: the tags are written into a copy beside the file,
// which replaces it only once complete; a file the user made read-only is left alone.
#include "foundation/ObservableCollection.h"
#include "platform/ui/ContentDialog.h"
#include "platform/system/Tasks.h"
#include "platform/ui/PageProperty.h"
#include "records/UploadVideo.h"
#include "records/UserLoginDetail.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class AppContext;

class EditDescriptionContentDialog : public ContentDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog is made by the page that shows it")
    PEMBERLUX_PAGE_PROPERTY(QString, VideoTitle, _VideoTitle)
    PEMBERLUX_PAGE_PROPERTY(QString, Description, _Description)
    Q_PROPERTY(QAbstractListModel* Ratings READ RatingsModel NOTIFY RatingsChanged)
    // The rating codes as the list shows them, in the order of Ratings.
    Q_PROPERTY(QStringList RatingCodes READ RatingCodes NOTIFY RatingsChanged)
    Q_PROPERTY(QString SelectedRating READ SelectedRating WRITE SetSelectedRating NOTIFY SelectedRatingChanged)
    // The place of SelectedRating among Ratings, or -1.
    Q_PROPERTY(int selectedRatingIndex READ SelectedRatingIndex NOTIFY SelectedRatingChanged)

public:
    static inline const QString SAVE_FAILED_TITLE = QStringLiteral("Failed to save description");
    static inline const QString SAVE_FAILED_TEXT = QStringLiteral("Failed to save description to video file properties.");
    static inline const QString UPLOAD_CONTINUES_TEXT = QStringLiteral("Upload will continue with new description.");

    explicit EditDescriptionContentDialog(AppContext& context, QObject* parent = nullptr);
    ~EditDescriptionContentDialog() override;

    // Fills the dialog from the record and its file, shows it, and completes with the button
    // that closed it (Primary: saved, and the upload may go on).
    QCoro::Task<ContentDialogResult> ShowAsync(std::shared_ptr<UploadVideo> uploadVideo,
                                               UserLoginDetail userLoginDetail, bool toupload);
    using ContentDialog::ShowAsync;

    // Completes once the tags that the last "Save" began writing are in the file, or their
    // writing failed; at once when no writing is under way. The file's size is known only then.
    QCoro::Task<void> WhenFileSaved() const;

    // Writes the tags of the video file at `path`: IOException, and the file as it was, when it
    // is not writable or cannot be rewritten. Blocks: call it off the UI thread.
    static void SaveVideoFileProperties(const QString& path, const QString& title, const QString& subtitle);

    const std::shared_ptr<ObservableCollection<QString>>& Ratings() const { return _Ratings; }
    QAbstractListModel* RatingsModel() const { return _Ratings.get(); }
    QStringList RatingCodes() const { return _Ratings->Items(); }
    QString SelectedRating() const { return _SelectedRating; }
    void SetSelectedRating(const QString& rating);
    int SelectedRatingIndex() const { return int(_Ratings->Items().indexOf(_SelectedRating)); }
    // The user chose the code at that place of Ratings.
    Q_INVOKABLE void selectRatingAt(int index);

signals:
    void RatingsChanged();
    void SelectedRatingChanged();

protected:
    void OnApplyTemplate() override;

private:
    static QCoro::Task<ContentDialogResult> Show(QPointer<EditDescriptionContentDialog> self,
                                                 std::shared_ptr<UploadVideo> uploadVideo,
                                                 UserLoginDetail userLoginDetail, bool toupload);
    void EditDescriptionContentDialog_PrimaryButtonClick(ContentDialog* sender,
                                                         std::shared_ptr<ContentDialogButtonClickEventArgs> args);
    static QCoro::Task<void> SaveToFile(QString path, QString title, QString subtitle, bool toUpload,
                                        std::shared_ptr<TaskHandle> written);
    static QCoro::Task<void> WaitFor(std::shared_ptr<TaskHandle> written);

    AppContext& _context;
    QString _VideoTitle;
    QString _Description;
    std::shared_ptr<ObservableCollection<QString>> _Ratings;
    QString _SelectedRating;
    std::shared_ptr<UploadVideo> _uploadVideo;
    UserLoginDetail _userLoginDetail;
    bool _toUpload = false;
    // The writing of the tags begun by the last "Save".
    std::shared_ptr<TaskHandle> _fileSave;
};
