#pragma once
// One downloadable resource of a video (a worksheet, notes, slides): "Open" downloads it into
// the application's temporary folder and opens it with the desktop's application for its
// type; the save link hands its address to the desktop, whose browser offers to save it.
//
// Only documents, pictures, sound and video are opened: the file is named by the type the
// service gave, and a type the desktop runs (a script, a launcher, a program) must never come
// from a download. Only a web address is fetched or handed on.
#include "components/dialogs/DialogSupport.h"
#include "platform/ui/ContentDialog.h"
#include "records/VideoResource.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class OpenOrSaveVideoResourceContentDialog : public ContentDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog is made by the page that shows it")
    Q_PROPERTY(int ContentsSelectedIndex READ ContentsSelectedIndex WRITE SetContentsSelectedIndex NOTIFY
                   ContentsSelectedIndexChanged)
    Q_PROPERTY(::VideoResource VideoResource READ VideoResource NOTIFY VideoResourceChanged)
    // What the style shows of VideoResource; empty when there is none.
    Q_PROPERTY(QString ResourceTitle READ ResourceTitle NOTIFY VideoResourceChanged)
    Q_PROPERTY(QString ResourceFilename READ ResourceFilename NOTIFY VideoResourceChanged)
    // Whether "Open" is offered for VideoResource.
    Q_PROPERTY(bool CanOpen READ CanOpen NOTIFY VideoResourceChanged)

public:
    static inline const QString OPEN_FAILED_TITLE = QStringLiteral("Download failed");
    static inline const QString OPEN_FAILED_TEXT =
        QStringLiteral("Failed to download resource file. The file may not exist on server.");
    static inline const QString SAVE_FAILED_TEXT =
        QStringLiteral("Failed to download resource file. The file may be corrupt or not exist on the server.");
    // The HTTP client's own time-out for the whole download.
    static constexpr std::chrono::seconds DOWNLOAD_TIMEOUT{100};

    explicit OpenOrSaveVideoResourceContentDialog(QObject* parent = nullptr);
    ~OpenOrSaveVideoResourceContentDialog() override;

    // Shows the resource page for the record; completes when the dialog closes.
    QCoro::Task<void> ShowAsync(::VideoResource videoResource);
    using ContentDialog::ShowAsync;

    // The full path of the downloaded file in the temporary folder, or the empty text when the
    // download failed or the resource cannot be opened (then nothing is requested or written).
    // A failed or cancelled download leaves no file; a cancellation is thrown.
    static QCoro::Task<QString> DownloadFileToTemporary(::VideoResource videoResource,
                                                        CancellationToken cancelToken);
    // The extension the file of a resource of that `Ext` is saved under (a key of the MIME
    // table, in lower case), or the empty text when such a resource is not opened.
    static QString OpenableExtension(const QString& ext);

    int ContentsSelectedIndex() const { return _ContentsSelectedIndex; }
    // Runs the pivot's selection handler when the page changes.
    void SetContentsSelectedIndex(int index);
    ::VideoResource VideoResource() const { return _VideoResource.value_or(::VideoResource()); }
    bool HasVideoResource() const { return _VideoResource.has_value(); }
    void SetVideoResource(std::optional<::VideoResource> videoResource);
    QString ResourceTitle() const { return VideoResource().Title; }
    QString ResourceFilename() const { return VideoResource().Filename; }
    bool CanOpen() const;

    // The template's parts call these.
    Q_INVOKABLE void hyperlinkbuttonSaveVideoResource_Click();
    Q_INVOKABLE void pivotOpenOrSaveResource_SelectionChanged();

signals:
    void ContentsSelectedIndexChanged();
    void VideoResourceChanged();

protected:
    void OnApplyTemplate() override;

private:
    void OpenOrSaveVideoResourceContentDialog_PrimaryButtonClick(
        ContentDialog* sender, std::shared_ptr<ContentDialogButtonClickEventArgs> args);
    void OpenOrSaveVideoResourceContentDialog_Closed();
    // Goes on after the dialog closed, and after the dialog is gone: it holds nothing of it.
    static QCoro::Task<void> Open(::VideoResource resource, DialogSupport::Source previous,
                                  DialogSupport::Source source);
    static QCoro::Task<void> Save(QString fileUrl);

    int _ContentsSelectedIndex = -1;
    std::optional<::VideoResource> _VideoResource;
    DialogSupport::Source _cancelTokenSourceOpenOrSaveResource;
};
