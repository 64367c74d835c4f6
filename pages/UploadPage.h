#pragma once
// The user's queue of local videos waiting to go to the service: files picked, dropped on the
// page, recorded with the camera page or found in the recordings folder. A row previews its
// file, edits its title, description and rating, leaves the queue, deletes its file, or starts
// and stops its upload, which is sent in chunks and goes on when the page is left.
//
// The queue is the application's (App::CurrentUser_UploadVideosList), loaded from the user's
// list file only when it is empty on arrival. An entry's identity is its file's canonical path
// (links resolved), compared exactly: the desktop's file systems tell letter case apart.
//
// The camera page hands its recordings over as the navigation parameter: a JSON array of full
// paths in recording order; each goes to the top in turn, so the last recording is first.
#include "components/dialogs/EditDescriptionContentDialog.h"
#include "components/selectors/DataTemplateSelector.h"
#include "foundation/ObservableCollection.h"
#include "foundation/RelayCommand.h"
#include "platform/system/Tasks.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/UploadVideo.h"
#include "records/UserLoginDetail.h"

#include <QList>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

class AppContext;
class AsyncActionWithProgress;
class QAudioOutput;
class UploadServices;

class UploadPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    Q_PROPERTY(QAbstractListModel* UploadVideosList READ UploadVideosListModel NOTIFY UploadVideosListChanged)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    PEMBERLUX_PAGE_PROPERTY(bool, IsContentReady, _isContentReady)
    PEMBERLUX_PAGE_PROPERTY(bool, HasEmptyUploadVideosList, _hasEmptyUploadVideosList)
    PEMBERLUX_PAGE_PROPERTY(bool, HasVideoLoaded, _hasVideoLoaded)
    // What the page says of the files being dragged over it; empty while nothing is dragged.
    PEMBERLUX_PAGE_PROPERTY(QString, DragCaption, _dragCaption)
    // The row templates of the width state, and whether the list sits below the preview.
    Q_PROPERTY(DataTemplateSelector* ItemTemplateSelector READ ItemTemplateSelector NOTIFY LayoutChanged)
    Q_PROPERTY(bool IsUploadsBelow READ IsUploadsBelow NOTIFY LayoutChanged)
    Q_PROPERTY(QMediaPlayer* mediaelementPreview READ Preview CONSTANT)
    Q_PROPERTY(ContentDialog* contentdialogEditDescription READ EditDialog CONSTANT)

public:
    static inline const QString DRAG_ACCEPTED_CAPTION = QStringLiteral("Add to upload list");
    static inline const QString DRAG_REFUSED_CAPTION = QStringLiteral("Not a video file/Already on list");
    static inline const QString ALREADY_ADDED_TITLE = QStringLiteral("Already added");
    static inline const QString DELETE_FAILED_TITLE = QStringLiteral("Delete failed");
    static inline const QString DELETE_FAILED_TEXT =
        QStringLiteral("Failed to delete item from storage. Please remove it manually.");
    static inline const QString PERMANENT_DELETION_FAILED_TITLE = QStringLiteral("Permanent deletion failed");
    static inline const QString PERMANENT_DELETION_FAILED_TEXT =
        QStringLiteral("Failed to delete the video. Please check that you have permission to delete this file.");
    static inline const QString UPLOAD_START_FAILED_TEXT =
        QStringLiteral("We had trouble starting the upload request, please try again.");
    static inline const QString UPLOAD_FAILED_TEXT = QStringLiteral("We had trouble uploading the video, please try again.");
    static inline const QString SELECT_BUTTON_TEXT = QStringLiteral("Select");
    static constexpr int UPLOAD_BATCH_SIZE = 5;
    static constexpr int UPLOAD_CHUNK_RETRIES = 5;
    static constexpr int UPLOAD_CHUNK_SIZE = 1048576;
    static constexpr const char* NARROW_SELECTOR = "templateselectorListViewUploadItem_Narrow";
    static constexpr const char* WIDE_SELECTOR = "templateselectorListViewUploadItem";
    static constexpr const char* CAMERA_PAGE = "CameraPage";

    // Reads the cached sign-in record; the page is also made before anyone signed in (the
    // record is then empty and the queue is nobody's).
    explicit UploadPage(AppContext& context, QObject* parent = nullptr);
    ~UploadPage() override;

    using UploadVideosListType = ObservableCollection<std::shared_ptr<UploadVideo>>;
    UploadVideosListType& UploadVideosList() const { return *_uploadVideosList; }
    QAbstractListModel* UploadVideosListModel() const { return _uploadVideosList.get(); }
    const ::UserLoginDetail& UserLoginDetail() const { return _userLoginDetail; }
    QString LastWindowState() const { return _lastWindowState; }
    VisualStateGroup& visualstategroupWindowWidth() { return _visualstategroupWindowWidth; }
    DataTemplateSelector* ItemTemplateSelector() const;
    bool IsUploadsBelow() const { return _lastWindowState == QLatin1String("Narrow"); }
    QMediaPlayer* Preview() const { return _mediaelementPreview; }
    EditDescriptionContentDialog* EditDialog() const { return _contentdialogEditDescription; }

    // A new command over the handler each time, for that entry.
    std::shared_ptr<RelayCommand> EditDescriptionCommand(const std::shared_ptr<UploadVideo>& video);
    std::shared_ptr<RelayCommand> UploadCommand(const std::shared_ptr<UploadVideo>& video);
    std::shared_ptr<RelayCommand> StopUploadCommand(const std::shared_ptr<UploadVideo>& video);
    std::shared_ptr<RelayCommand> RemoveFromListCommand(const std::shared_ptr<UploadVideo>& video);
    std::shared_ptr<RelayCommand> DeleteCommand(const std::shared_ptr<UploadVideo>& video);

    // The handlers the commands run, awaitable.
    QCoro::Task<void> EditDescriptionAsync(std::shared_ptr<UploadVideo> video);
    // Ends once the upload is started (or refused); the upload itself goes on.
    QCoro::Task<void> UploadAsync(std::shared_ptr<UploadVideo> video);
    // Needs nothing of a page.
    static void StopUpload(const std::shared_ptr<UploadVideo>& video);
    QCoro::Task<void> RemoveFromListAsync(std::shared_ptr<UploadVideo> video);
    QCoro::Task<void> DeleteAsync(std::shared_ptr<UploadVideo> video);

    // A record for the file; nothing when the file cannot be read.
    QCoro::Task<std::shared_ptr<UploadVideo>> GenerateUploadVideoFromStorageFile(QString file);
    // Both do nothing when the file is already queued; otherwise the record gets its commands.
    bool AddToUploadsList(const std::shared_ptr<UploadVideo>& video);
    bool AddFrontToUploadsList(const std::shared_ptr<UploadVideo>& video);
    bool IsQueued(const QString& path) const;
    // What identifies a file on the queue: its canonical path, or its clean absolute path
    // while it does not exist.
    static QString FileIdentity(const QString& path);
    static bool IsVideoFileName(const QString& path);
    // The rating new entries get in the settings' region.
    QString DefaultRating() const;

    void LoadVideoPreview(const QUrl& source);
    void RemoveVideoPreview();

    // The arrival's loading, started by each navigation to the page; none before the first.
    const std::shared_ptr<TaskHandle>& Arrival() const { return _arrival; }

    Q_INVOKABLE void buttonBack_Click() { Page::buttonBack_Click(); }
    Q_INVOKABLE void gridRoot_Loaded();
    // True when the drop would be taken; sets DragCaption either way.
    Q_INVOKABLE bool gridRoot_DragOver(const QList<QUrl>& urls);
    Q_INVOKABLE void gridRoot_DragLeave();
    // True when the drop is taken (the data offers files); the files are added after.
    Q_INVOKABLE bool gridRoot_Drop(const QList<QUrl>& urls);
    QCoro::Task<void> DropAsync(QList<QUrl> urls);
    Q_INVOKABLE void listviewUploadVideosList_ItemClick(QObject* item);
    Q_INVOKABLE void menuflyoutitemFromCamera_Click();
    Q_INVOKABLE void menuflyoutitemFromStorage_Click();
    QCoro::Task<void> AddFromStorageAsync();
    void visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e);

signals:
    void UploadVideosListChanged();
    void LayoutChanged();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;

private:
    struct RunningUpload;

    static QCoro::Task<void> LoadOnArrival(QPointer<UploadPage> page, QString parameter);
    static QCoro::Task<void> AddFromStorage(QPointer<UploadPage> page);
    static QCoro::Task<void> Drop(QPointer<UploadPage> page, QList<QUrl> urls);
    static QCoro::Task<void> EditDescription(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video);
    static QCoro::Task<void> Upload(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video);
    static QCoro::Task<void> WatchUpload(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video,
                                         std::shared_ptr<RunningUpload> running);
    static QCoro::Task<void> RemoveFromList(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video);
    static QCoro::Task<void> Delete(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video);
    static QCoro::Task<void> DeletePermanently(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video);
    static QCoro::Task<std::shared_ptr<UploadVideo>> Generate(QString file, QString rating);
    static QCoro::Task<void> SaveQueue(std::shared_ptr<UploadServices> services, QString username,
                                       QList<std::shared_ptr<UploadVideo>> queue);

    using Handler = QCoro::Task<void> (*)(QPointer<UploadPage>, std::shared_ptr<UploadVideo>);
    std::shared_ptr<RelayCommand> MakeCommand(Handler handler, const std::shared_ptr<UploadVideo>& video,
                                              const char* context);
    void GiveCommands(const std::shared_ptr<UploadVideo>& video);
    // The local files among the dragged or dropped addresses.
    static QStringList LocalPaths(const QList<QUrl>& urls);
    bool IsAcceptableNewFile(const QString& path) const;
    QString Username() const;
    QCoro::Task<void> SaveQueue();
    // Makes the list choose its row templates again; nothing while the page has no window.
    void ReevaluateTemplates(bool restoreScrollPos);
    void UpdateHasEmptyList();

    AppContext& _context;
    ::UserLoginDetail _userLoginDetail;
    std::shared_ptr<UploadVideosListType> _uploadVideosList;
    int _busyCount = 0;
    bool _isContentReady = false;
    bool _hasEmptyUploadVideosList = true;
    bool _hasVideoLoaded = false;
    QString _dragCaption;
    QString _lastWindowState;
    bool _widthStatesApplied = false;
    VisualStateGroup _visualstategroupWindowWidth;
    QMediaPlayer* _mediaelementPreview = nullptr;
    QAudioOutput* _previewAudio = nullptr;
    QPointer<EditDescriptionContentDialog> _contentdialogEditDescription;
    std::shared_ptr<TaskHandle> _arrival;
};
