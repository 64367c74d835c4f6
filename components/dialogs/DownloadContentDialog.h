#pragma once
// Queues a video for offline viewing: offers its resolutions (first the copies its alternative
// server holds), preselects one from the playback-quality setting, shows the size the
// download takes, and on "Download" hands the video to the offline storage.
//
// The transfer is requested before anything is said about it: "Download added" once it
// exists, "Network problem" when it could not start. Of overlapping size computations only
// the one started last writes its result.
#include "foundation/ObservableCollection.h"
#include "platform/system/Cancellation.h"
#include "platform/transfer/IDownloadOperation.h"
#include "platform/ui/ContentDialog.h"
#include "platform/ui/PageProperty.h"
#include "records/RecordEnums.h"
#include "records/WebPlayerResolution.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppContext;
class LocalStorageServices;
class WebPlayerChapter;
class WebPlayerServices;
class WebPlayerVideo;

class DownloadContentDialog : public ContentDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog is made by the page that shows it")
    Q_PROPERTY(int ContentsSelectedIndex READ ContentsSelectedIndex WRITE SetContentsSelectedIndex NOTIFY
                   ContentsSelectedIndexChanged)
    Q_PROPERTY(QAbstractListModel* DownloadableResolutions READ DownloadableResolutionsModel CONSTANT)
    // The entries' names, in list order, as the quality choice shows them.
    Q_PROPERTY(QStringList DownloadableResolutionNames READ DownloadableResolutionNames NOTIFY
                   DownloadableResolutionsChanged)
    // The place of SelectedDownloadableResolution in the list, or -1.
    Q_PROPERTY(int selectedDownloadableResolutionIndex READ SelectedDownloadableResolutionIndex NOTIFY
                   SelectedDownloadableResolutionChanged)
    PEMBERLUX_PAGE_PROPERTY(bool, IsDownloadSizeBeingComputed, _isDownloadSizeBeingComputed)
    PEMBERLUX_PAGE_PROPERTY(QString, DownloadSize, _downloadSize)
    PEMBERLUX_PAGE_PROPERTY(bool, IsUseOnlyNonMeteredNetworkChecked, _isUseOnlyNonMeteredNetworkChecked)
    PEMBERLUX_PAGE_PROPERTY(bool, IsLocalCacheSelected, _isLocalCacheSelected)
    // The video's licence flag, for the style's licence notice on the choice page.
    Q_PROPERTY(bool ShowLicence READ ShowLicence NOTIFY ShowLicenceChanged)
    // The style's check box writes it.
    Q_PROPERTY(bool isUseOnlyNonMeteredNetworkChecked READ IsUseOnlyNonMeteredNetworkChecked WRITE
                   SetIsUseOnlyNonMeteredNetworkChecked NOTIFY IsUseOnlyNonMeteredNetworkCheckedChanged)

public:
    using ResolutionList = ObservableCollection<std::shared_ptr<WebPlayerResolution>>;

    static inline const QString UNIMPLEMENTED_OBJECT_TYPE =
        QStringLiteral("Unimplemented object type in ShowAsync(object)");
    static inline const QString INVALID_VIDEO = QStringLiteral("Invalid video");
    static inline const QString NOT_AVAILABLE = QStringLiteral("n/a");

    explicit DownloadContentDialog(AppContext& context, QObject* parent = nullptr);
    ~DownloadContentDialog() override;

    // From a list record: `videoObject` holds a std::shared_ptr<Video> or a TVProgrammesData.
    // Shows the dialog at once on the loading page, fetches the playable video and fills the
    // choice page; completes when the dialog closes, or at once when loading failed (the
    // failure page stays up) or was cancelled (the dialog is hidden).
    QCoro::Task<void> ShowAsync(QVariant videoObject, QString username);
    // From the player page, which holds the playable video already.
    QCoro::Task<void> ShowAsync(std::shared_ptr<WebPlayerVideo> webplayerVideo, QString username,
                                bool showLicence);
    using ContentDialog::ShowAsync;

    // A new source when there is none or the present one was cancelled.
    void CreateCancellationToken();

    int ContentsSelectedIndex() const { return _contentsSelectedIndex; }
    // Runs the pivot's selection handler when the page changes.
    void SetContentsSelectedIndex(int index);
    ResolutionList& DownloadableResolutions() { return *_downloadableResolutions; }
    QAbstractListModel* DownloadableResolutionsModel() const { return _downloadableResolutions.get(); }
    QStringList DownloadableResolutionNames() const;
    const std::shared_ptr<WebPlayerResolution>& SelectedDownloadableResolution() const
    {
        return _selectedDownloadableResolution;
    }
    // Runs the quality choice's selection handler when the entry changes.
    void SetSelectedDownloadableResolution(std::shared_ptr<WebPlayerResolution> resolution);
    int SelectedDownloadableResolutionIndex() const;
    // The user chose the entry at that place of the list.
    Q_INVOKABLE void selectDownloadableResolutionAt(int index);
    bool ShowLicence() const { return _showLicence; }
    const std::shared_ptr<WebPlayerVideo>& WebplayerVideo() const { return _webplayerVideo; }

    Q_INVOKABLE void pivotDownloadDialogContents_SelectionChanged();
    Q_INVOKABLE void comboboxVideoQuality_SelectionChanged();

signals:
    void ContentsSelectedIndexChanged();
    void DownloadableResolutionsChanged();
    void SelectedDownloadableResolutionChanged();
    void ShowLicenceChanged();

protected:
    void OnApplyTemplate() override;

private:
    enum class CacheNames
    {
        ListRecord,
        Player
    };

    static QCoro::Task<void> ShowForRecord(QPointer<DownloadContentDialog> self, QVariant videoObject,
                                           QString username);
    static QCoro::Task<void> ShowForPlayer(QPointer<DownloadContentDialog> self,
                                           std::shared_ptr<WebPlayerVideo> webplayerVideo, QString username,
                                           bool showLicence);
    // Step 1 of a showing: resets the choice and puts the dialog up on the loading page.
    QCoro::Task<ContentDialogResult> Reset();
    // Steps from the alternative server's copies to the choice page.
    static QCoro::Task<void> OfferEntries(QPointer<DownloadContentDialog> self,
                                          std::shared_ptr<WebPlayerServices> webplayer,
                                          CancellationToken token, CacheNames names);
    // The alternative server's copies, highest first; true when it holds any. Failures are
    // passed over.
    static QCoro::Task<bool> AddCacheEntries(QPointer<DownloadContentDialog> self,
                                             std::shared_ptr<WebPlayerServices> webplayer,
                                             CancellationToken token, CacheNames names);
    // The online entries of the first chapter, then the preselection; throws for a video
    // without chapters and for an empty list.
    void AddOnlineEntriesAndPreselect(bool cacheFound);
    static QCoro::Task<void> ComputeSize(QPointer<DownloadContentDialog> self, quint64 computation,
                                         CancellationToken token, QString thumbUrl,
                                         QList<std::shared_ptr<WebPlayerChapter>> chapters,
                                         PlaybackResolutions resolution);
    void DownloadContentDialog_Closed();
    void DownloadContentDialog_PrimaryButtonClick(ContentDialog* sender,
                                                  std::shared_ptr<ContentDialogButtonClickEventArgs> args);
    static QCoro::Task<void> Download(std::shared_ptr<LocalStorageServices> storage,
                                      std::shared_ptr<WebPlayerServices> webplayer,
                                      std::shared_ptr<WebPlayerVideo> video,
                                      BackgroundTransferCostPolicy costPolicy, bool showLicence,
                                      PlaybackResolutions resolution, bool useLocalCache);

    AppContext& _context;
    int _contentsSelectedIndex = 1;
    std::shared_ptr<ResolutionList> _downloadableResolutions;
    std::shared_ptr<WebPlayerResolution> _selectedDownloadableResolution;
    bool _isDownloadSizeBeingComputed = true;
    QString _downloadSize = NOT_AVAILABLE;
    bool _isUseOnlyNonMeteredNetworkChecked = true;
    bool _isLocalCacheSelected = false;
    std::shared_ptr<CancellationTokenSource> _cancelTokenSource;
    std::shared_ptr<WebPlayerVideo> _webplayerVideo;
    QString _username;
    bool _showLicence = false;
    // Counts the size computations started; only the latest one writes.
    quint64 _sizeComputation = 0;
};
