#pragma once
// The signed-in user's offline videos, finished and still downloading, in one grid, newest
// first. An item pauses, resumes or stops its download, or, once finished, is deleted or
// opened in the video player page. The content frame keeps the page (cache mode Enabled), so
// coming back from the player shows the list as it was; the player's deletion of an offline
// video reloads it through RefreshContent.
//
// Every record of the list carries the page's four commands, each bound to that record (our
// RelayCommand takes no parameter). A downloading record also gets a continuation that
// re-applies the grid's item templates once all its transfers have ended, so a finished
// download turns into a playable item in place.
#include "components/selectors/DataTemplateSelector.h"
#include "foundation/ObservableCollection.h"
#include "platform/system/Cancellation.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/UserLoginDetail.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>
#include <qcoro/qcorotask.h>

class AppContext;
class LocalVideo;
class RelayCommand;
class TaskHandle;

class LocalStoragePage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    PEMBERLUX_PAGE_PROPERTY(bool, HasEmptyLocalVideosList, _hasEmptyLocalVideosList)
    Q_PROPERTY(QAbstractListModel* LocalVideosList READ LocalVideosListModel CONSTANT)
    // False without a cached sign-in record: the page then shows nothing.
    Q_PROPERTY(bool ContentLoaded READ ContentLoaded CONSTANT)
    Q_PROPERTY(VisualStateGroup* visualstategroupWindowWidth READ visualstategroupWindowWidthObject CONSTANT)
    // gridviewLocalVideos' items panel (its page resource name) and item-template selector,
    // set by the width states.
    Q_PROPERTY(QString ItemsPanel READ ItemsPanel NOTIFY ItemsPanelChanged)
    Q_PROPERTY(DataTemplateSelector* ItemTemplateSelector READ ItemTemplateSelector NOTIFY ItemTemplateSelectorChanged)
    // The wrap grid's tiles: the size the grid's width gives them, and their desired width.
    PEMBERLUX_PAGE_PROPERTY(double, ItemWidth, _itemWidth)
    PEMBERLUX_PAGE_PROPERTY(double, ItemHeight, _itemHeight)
    Q_PROPERTY(double Tag READ Tag CONSTANT)

public:
    using LocalVideos = ObservableCollection<std::shared_ptr<LocalVideo>>;

    static constexpr const char* ITEMS_PANEL = "itemspaneltemplateLocalStorageVideos";
    static constexpr const char* ITEMS_PANEL_NARROW = "itemspaneltemplateLocalStorageVideos_Narrow";
    static constexpr const char* ITEM_TEMPLATE_SELECTOR = "templateselectorGridViewLocalVideoItem";
    static constexpr const char* ITEM_TEMPLATE_SELECTOR_NARROW = "templateselectorGridViewLocalVideoItem_Narrow";
    // Items are this many times as wide as high.
    static constexpr double ITEM_WIDTH_TO_HEIGHT = 4.5;
    static constexpr double DESIRED_ITEM_WIDTH = 450;
    static constexpr const char* VIDEO_PLAYER_PAGE = "VideoPlayerPage";

    // Reads the cached sign-in record of the context's settings once.
    explicit LocalStoragePage(AppContext& context, QObject* parent = nullptr);
    ~LocalStoragePage() override;

    LocalVideos& LocalVideosList() { return _localVideosList; }
    QAbstractListModel* LocalVideosListModel() { return &_localVideosList; }
    // The record at that place of the list, for the grid's keys; none outside the list.
    Q_INVOKABLE QObject* LocalVideoAt(int index) const;
    bool ContentLoaded() const { return _userLoginDetail.has_value(); }
    VisualStateGroup& visualstategroupWindowWidth() { return _visualstategroupWindowWidth; }
    VisualStateGroup* visualstategroupWindowWidthObject() { return &_visualstategroupWindowWidth; }
    QString ItemsPanel() const { return _itemsPanel; }
    DataTemplateSelector* ItemTemplateSelector() const { return _itemTemplateSelector; }
    double Tag() const { return DESIRED_ITEM_WIDTH; }

    // Each read is a new command for the record, bound to it and to this page.
    std::shared_ptr<RelayCommand> ResumeDownloadCommand(const std::shared_ptr<LocalVideo>& item);
    std::shared_ptr<RelayCommand> PauseDownloadCommand(const std::shared_ptr<LocalVideo>& item);
    std::shared_ptr<RelayCommand> CancelDownloadCommand(const std::shared_ptr<LocalVideo>& item);
    std::shared_ptr<RelayCommand> DeleteCommand(const std::shared_ptr<LocalVideo>& item);

    // Reloads the list from the offline storage; completes when it is filled. Of loads that
    // overlap, the one started last fills the list. Nothing without a cached sign-in record.
    QCoro::Task<void> RefreshContent();

    // Runs each time the page's layout has loaded: applies the width state.
    void gridRoot_Loaded();
    // The grid's handlers, called by the page's QML.
    Q_INVOKABLE void gridviewLocalVideos_ItemClick(QObject* clickedItem);
    Q_INVOKABLE void gridviewLocalVideos_SizeChanged(double newWidth);
    void visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e);
    Q_INVOKABLE void buttonBack_Click() { Page::buttonBack_Click(); }

signals:
    void ItemsPanelChanged();
    void ItemTemplateSelectorChanged();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;

private:
    using CommandAction = void (*)(LocalStoragePage&, const std::shared_ptr<LocalVideo>&);
    std::shared_ptr<RelayCommand> CommandFor(const std::shared_ptr<LocalVideo>& item, CommandAction action);
    static void ResumeDownload(LocalStoragePage& page, const std::shared_ptr<LocalVideo>& item);
    static void PauseDownload(LocalStoragePage& page, const std::shared_ptr<LocalVideo>& item);
    static void CancelDownload(LocalStoragePage& page, const std::shared_ptr<LocalVideo>& item);
    static void Delete(LocalStoragePage& page, const std::shared_ptr<LocalVideo>& item);

    static QCoro::Task<void> Refresh(QPointer<LocalStoragePage> page);
    static QCoro::Task<void> ConfirmCancelDownload(QPointer<LocalStoragePage> page, std::shared_ptr<LocalVideo> item);
    static QCoro::Task<void> ConfirmDelete(QPointer<LocalStoragePage> page, std::shared_ptr<LocalVideo> item);
    static QCoro::Task<void> AwaitDownloadCompleted(QPointer<LocalStoragePage> page,
                                                    std::vector<std::shared_ptr<TaskHandle>> handles,
                                                    CancellationToken token);
    void AttachDownloadCompletedHandler(const std::shared_ptr<LocalVideo>& item);
    void ReevaluateItemTemplates();
    void SetLayout(const QString& itemsPanel, const QString& selectorKey);

    AppContext& _context;
    LocalVideos _localVideosList;
    int _busyCount = 0;
    bool _hasEmptyLocalVideosList = false;
    std::optional<UserLoginDetail> _userLoginDetail;
    QString _lastWindowState;
    VisualStateGroup _visualstategroupWindowWidth;
    QString _itemsPanel;
    QPointer<DataTemplateSelector> _itemTemplateSelector;
    double _itemWidth = DESIRED_ITEM_WIDTH;
    double _itemHeight = DESIRED_ITEM_WIDTH / ITEM_WIDTH_TO_HEIGHT;
    // Counts the loads started; only the latest one fills the list.
    quint64 _loadGeneration = 0;
};
