#pragma once
// Recorded television of one recording region. The user picks a region once (remembered per
// user and application region), then browses three tabs: the most popular programmes, the
// channels with one channel's programmes day by day, and the programme titles by first
// letter. Choosing a programme opens the add-to-workspace dialog; the page plays nothing.
//
// The pivots' and the letter list's selected indexes live here: setting one to a new value
// runs that element's selection handler, as a selection by the user does.
//
// Every load of a tab runs under the current region's cancellation source, linked to the
// page's own: changing region cancels the old region's loads, clicking a channel the previous
// channel's, choosing a letter the previous letter's, and leaving the page all of them. A load
// so cancelled adds nothing and leaves its tab to be filled the next time it is shown.
#include "components/controls/ItemsPanel.h"
#include "components/dialogs/AddToWorkspaceContentDialog.h"
#include "foundation/ObservableCollection.h"
#include "pages/SkyvaultRow.h"
#include "platform/system/Cancellation.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/SkyvChannel.h"
#include "records/SkyvProgramme.h"
#include "records/SkyvRegion.h"
#include "records/UserLoginDetail.h"

#include <QDateTime>
#include <QMutex>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppContext;
class ContentDialog;
class SkyvaultServices;

class SkyvaultPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountPopular, _busyCountPopular)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountChannels, _busyCountChannels)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountPrograms, _busyCountPrograms)
    PEMBERLUX_PAGE_PROPERTY(bool, HasTopAppBar, _hasTopAppBar)
    PEMBERLUX_PAGE_PROPERTY(QDateTime, StartDate, _startDate)
    PEMBERLUX_PAGE_PROPERTY(QDateTime, EndDate, _endDate)
    // The map of the application region's recording regions; empty outside Australia.
    PEMBERLUX_PAGE_PROPERTY(QUrl, AustraliaRegionsImage, _australiaRegionsImage)
    // The most popular grid's items panel and item template by width state.
    Q_PROPERTY(ItemsPanel* MostPopularItemsPanel READ MostPopularItemsPanel NOTIFY MostPopularItemsPanelChanged)
    PEMBERLUX_PAGE_PROPERTY(QString, MostPopularItemTemplate, _mostPopularItemTemplate)
    Q_PROPERTY(QAbstractListModel* Regions READ RegionsModel CONSTANT)
    Q_PROPERTY(QVariant SelectedRegion READ SelectedRegionValue NOTIFY SelectedRegionChanged)
    Q_PROPERTY(int selectedRegionIndex READ SelectedRegionIndex WRITE SetSelectedRegionIndex NOTIFY
                   SelectedRegionChanged)
    Q_PROPERTY(QVariant SelectedProgram READ SelectedProgramValue NOTIFY SelectedProgramChanged)
    Q_PROPERTY(QAbstractListModel* SelectedRegionMostPopular READ MostPopularModel CONSTANT)
    Q_PROPERTY(QAbstractListModel* SelectedRegionChannels READ ChannelsModel CONSTANT)
    Q_PROPERTY(QVariant SelectedRegionSelectedChannel READ SelectedChannelValue NOTIFY
                   SelectedRegionSelectedChannelChanged)
    Q_PROPERTY(QAbstractListModel* SelectedRegionSelectedChannelPrograms READ ChannelProgramsModel CONSTANT)
    Q_PROPERTY(QAbstractListModel* SelectedRegionSelectedLetterPrograms READ LetterProgramsModel NOTIFY
                   SelectedRegionSelectedLetterProgramsChanged)
    Q_PROPERTY(QStringList ChannelsFirstLetters READ ChannelsFirstLetters CONSTANT)
    Q_PROPERTY(int pivotContentsSelectedIndex READ PivotContentsSelectedIndex WRITE SetPivotContentsSelectedIndex
                   NOTIFY PivotContentsSelectedIndexChanged)
    Q_PROPERTY(int pivotSubContentsSelectedIndex READ PivotSubContentsSelectedIndex WRITE
                   SetPivotSubContentsSelectedIndex NOTIFY PivotSubContentsSelectedIndexChanged)
    Q_PROPERTY(int pivotByChannelsSelectedIndex READ PivotByChannelsSelectedIndex WRITE
                   SetPivotByChannelsSelectedIndex NOTIFY PivotByChannelsSelectedIndexChanged)
    Q_PROPERTY(int listboxProgramsStartingWithSelectedIndex READ ListboxProgramsStartingWithSelectedIndex WRITE
                   SetListboxProgramsStartingWithSelectedIndex NOTIFY ListboxProgramsStartingWithSelectedIndexChanged)
    Q_PROPERTY(QString WindowWidthState READ WindowWidthState NOTIFY WindowWidthStateChanged)
    Q_PROPERTY(ItemsPanel* ChannelsItemsPanel READ ChannelsItemsPanel CONSTANT)

public:
    using RegionList = ObservableCollection<SkyvRegion>;
    using ProgramList = ObservableCollection<SkyvProgramme>;
    using ChannelList = ObservableCollection<SkyvChannel>;
    using RowList = ObservableCollection<std::shared_ptr<SkyvaultRow>>;

    static inline const QString REGIONS_FAILED =
        QStringLiteral("We had trouble fetching the TV region information, please click Retry button to try again.");
    static inline const QString MOST_POPULAR_FAILED =
        QStringLiteral("We had trouble fetching Most Popular TV programs, please click Retry button to try again.");
    static inline const QString CHANNELS_FAILED =
        QStringLiteral("We had trouble fetching TV channels, please click Retry button to try again.");
    static inline const QString CHANNEL_PROGRAMS_FAILED = QStringLiteral(
        "We had trouble fetching TV programs for the selected channel, please click Retry button to try again.");
    static inline const QString LETTER_FAILED = QStringLiteral(
        "We had trouble fetching the TV programs that start with letter '%1', please click Retry button to try again.");
    static inline const QString TITLE_PROGRAMS_FAILED =
        QStringLiteral("We had trouble fetching the TV programs of this title, please try again.");
    static inline const QString AUSTRALIA = QStringLiteral("AU");
    static inline const QString AUSTRALIA_REGIONS_IMAGE =
        QStringLiteral("ms-appx:///Assets/Skyvault-australia-regions.png");
    // The most popular tab shows one page of the service's list.
    static constexpr qint32 MOST_POPULAR_PAGE = 1;
    static constexpr double MOST_POPULAR_RATIO = 0.8;
    static constexpr double CHANNELS_RATIO = 1.5;

    explicit SkyvaultPage(AppContext& context, QObject* parent = nullptr);
    ~SkyvaultPage() override;

    RegionList& Regions() { return _regions; }
    std::optional<SkyvRegion> SelectedRegion() const { return _selectedRegion; }
    void SetSelectedRegion(std::optional<SkyvRegion> region);
    // The index of SelectedRegion in Regions (-1 for none), as the region chooser shows it.
    int SelectedRegionIndex() const;
    void SetSelectedRegionIndex(int index);
    const std::optional<SkyvProgramme>& SelectedProgram() const { return _selectedProgram; }
    void SetSelectedProgram(std::optional<SkyvProgramme> programme);
    ProgramList& SelectedRegionMostPopular() { return _selectedRegionMostPopular; }
    ChannelList& SelectedRegionChannels() { return _selectedRegionChannels; }
    const std::optional<SkyvChannel>& SelectedRegionSelectedChannel() const { return _selectedRegionSelectedChannel; }
    void SetSelectedRegionSelectedChannel(std::optional<SkyvChannel> channel);
    RowList& SelectedRegionSelectedChannelPrograms() { return _selectedRegionSelectedChannelPrograms; }
    // Read and written under _programCollectionLock; the page itself never writes it.
    RowList* SelectedRegionSelectedLetterPrograms() const;
    void SetSelectedRegionSelectedLetterPrograms(RowList* rows);
    // "#", then "A" to "Z": a new list at every read.
    QStringList ChannelsFirstLetters() const;

    int PivotContentsSelectedIndex() const { return _pivotContentsSelectedIndex; }
    void SetPivotContentsSelectedIndex(int index);
    int PivotSubContentsSelectedIndex() const { return _pivotSubContentsSelectedIndex; }
    void SetPivotSubContentsSelectedIndex(int index);
    int PivotByChannelsSelectedIndex() const { return _pivotByChannelsSelectedIndex; }
    void SetPivotByChannelsSelectedIndex(int index);
    int ListboxProgramsStartingWithSelectedIndex() const { return _listboxProgramsStartingWithSelectedIndex; }
    void SetListboxProgramsStartingWithSelectedIndex(int index);

    VisualStateGroup& visualstategroupWindowWidth() { return _visualstategroupWindowWidth; }
    QString WindowWidthState() const { return _visualstategroupWindowWidth.CurrentState(); }
    AddToWorkspaceContentDialog* contentdialogAddToWorkspace() const { return _contentdialogAddToWorkspace; }
    ItemsPanel* MostPopularItemsPanel() const { return _mostPopularItemsPanel; }
    ItemsPanel* ChannelsItemsPanel() const { return _channelsItemsPanel; }
    // Whether the most popular grid's items panel is a wrapping grid (the wide layout's).
    bool IsMostPopularPanelWrapGrid() const;

    // The element handlers. The asynchronous ones return their work so that a caller (a test)
    // may wait for it; the elements start them and let them run.
    Q_INVOKABLE void rootGrid_Loaded();
    void visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e);
    Q_INVOKABLE void imageAustraliaRegions_Loaded();
    Q_INVOKABLE void buttonDone_Click();
    Q_INVOKABLE void buttonChangeRegion_Click();
    Q_INVOKABLE void buttonBackToChannels_Click();
    Q_INVOKABLE void buttonBack_Click() { Page::buttonBack_Click(); }
    QCoro::Task<void> pivotContents_SelectionChanged();
    QCoro::Task<void> pivotSubContents_SelectionChanged();
    QCoro::Task<void> listboxProgramsStartingWith_SelectionChanged();
    QCoro::Task<void> gridviewByChannels_ItemClick(SkyvChannel channel);
    QCoro::Task<void> gridviewMostPopular_ItemClick(SkyvProgramme programme);
    // An item of a day row or of a title row.
    QCoro::Task<void> listviewPrograms_ItemClick(SkyvProgramme programme);
    // A title row's Tapped, after its header toggled IsExpanded.
    QCoro::Task<void> ExpandableRowItem_Tapped(std::shared_ptr<SkyvaultRow> row);
    Q_INVOKABLE void gridviewByChannels_SizeChanged(double width);
    Q_INVOKABLE void gridviewMostPopular_SizeChanged(double width);

    // A channel's picture (a SkyvChannel): its Thumb when that is a web address, otherwise our
    // own icon of the channel's name, or nothing.
    Q_INVOKABLE QUrl ChannelImage(const QVariant& channel) const;

    // What the QML's elements call: by index into the page's lists.
    Q_INVOKABLE void gridviewByChannels_ItemClickAt(int index);
    Q_INVOKABLE void gridviewMostPopular_ItemClickAt(int index);
    Q_INVOKABLE void listviewPrograms_ItemClickAt(SkyvaultRow* row, int index);
    Q_INVOKABLE void ExpandableRowItem_TappedAt(SkyvaultRow* row);

    // The rows of a letter; a title whose row is not built (the letter's source was
    // cancelled meanwhile) leaves no row.
    QCoro::Task<QList<std::shared_ptr<SkyvaultRow>>> LoadProgramTitles(QString letter);
    // A title row, or none when the letter's source is gone or cancelled, or the title empty.
    std::shared_ptr<SkyvaultRow> CreateExpandableRowItem(const QString& title) const;
    // The programmes of the title, last first.
    QCoro::Task<QList<SkyvProgramme>> LoadProgramsByTitle(QString title, CancellationToken token);

    // The largest date a date-time holds, as the region change sets the dates to.
    static QDateTime MaximumDate();

signals:
    void SelectedRegionChanged();
    void SelectedProgramChanged();
    void SelectedRegionSelectedChannelChanged();
    void SelectedRegionSelectedLetterProgramsChanged();
    void PivotContentsSelectedIndexChanged();
    void PivotSubContentsSelectedIndexChanged();
    void PivotByChannelsSelectedIndexChanged();
    void ListboxProgramsStartingWithSelectedIndexChanged();
    void WindowWidthStateChanged();
    void MostPopularItemsPanelChanged();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    QAbstractListModel* RegionsModel() { return &_regions; }
    QAbstractListModel* MostPopularModel() { return &_selectedRegionMostPopular; }
    QAbstractListModel* ChannelsModel() { return &_selectedRegionChannels; }
    QAbstractListModel* ChannelProgramsModel() { return &_selectedRegionSelectedChannelPrograms; }
    QAbstractListModel* LetterProgramsModel() const { return SelectedRegionSelectedLetterPrograms(); }
    QVariant SelectedRegionValue() const;
    QVariant SelectedProgramValue() const;
    QVariant SelectedChannelValue() const;

    std::shared_ptr<SkyvaultServices> Skyvault() const;
    // A new source for the current region's loads, linked to the page's; the old one cancelled.
    void StartRegionLoads();
    CancellationToken RegionToken() const;
    void Start(QCoro::Task<void>&& task, const char* handler);

    static QCoro::Task<void> LoadRegions(QPointer<SkyvaultPage> page);
    template <typename T>
    using TabFetch = std::function<QCoro::Task<QList<T>>(const SkyvaultServices&, CancellationToken, SkyvRegion)>;
    // Empties the tab's list and fills it from `fetch`, through the retry dialog; a load that
    // ends other than cancelled clears the tab's refresh flag.
    template <typename T>
    static QCoro::Task<void> LoadTab(QPointer<SkyvaultPage> page, ObservableCollection<T> SkyvaultPage::*list,
                                     const char* busyCounter, TabFetch<T> fetch, QString failureText,
                                     bool SkyvaultPage::*refresh);
    static QCoro::Task<void> LoadMostPopular(QPointer<SkyvaultPage> page);
    static QCoro::Task<void> LoadChannels(QPointer<SkyvaultPage> page);
    static QCoro::Task<void> LoadDateRange(QPointer<SkyvaultPage> page);
    static QCoro::Task<void> LoadChannelDays(QPointer<SkyvaultPage> page, SkyvChannel channel);
    static QCoro::Task<void> LoadLetter(QPointer<SkyvaultPage> page, QString letter);
    static QCoro::Task<void> ExpandRow(QPointer<SkyvaultPage> page, std::shared_ptr<SkyvaultRow> row);
    static QCoro::Task<void> ShowAddToWorkspace(QPointer<SkyvaultPage> page, SkyvProgramme programme);
    static std::shared_ptr<SkyvaultRow> CreateDayRow(const QDateTime& day, QList<SkyvProgramme> programmes);

    AppContext& _context;
    int _busyCount = 0;
    int _busyCountPopular = 0;
    int _busyCountChannels = 0;
    int _busyCountPrograms = 0;
    bool _hasTopAppBar = false;
    RegionList _regions;
    std::optional<SkyvRegion> _selectedRegion;
    QDateTime _startDate;
    QDateTime _endDate;
    std::optional<SkyvProgramme> _selectedProgram;
    ProgramList _selectedRegionMostPopular;
    ChannelList _selectedRegionChannels;
    std::optional<SkyvChannel> _selectedRegionSelectedChannel;
    RowList _selectedRegionSelectedChannelPrograms;
    RowList _letterRows;
    RowList* _selectedRegionSelectedLetterPrograms = &_letterRows;
    QUrl _australiaRegionsImage;
    QString _mostPopularItemTemplate;
    // The page's panel templates and the panels its grids have now.
    ItemsPanelTemplate _itemspaneltemplateMostPopularVideos;
    ItemsPanelTemplate _itemspaneltemplateMostPopularVideos_Narrow;
    ItemsPanelTemplate _itemspaneltemplateChannels;
    QPointer<ItemsPanel> _mostPopularItemsPanel;

    std::optional<UserLoginDetail> _userLoginDetail;
    std::unique_ptr<CancellationTokenSource> _cancelTokenSource;
    // The current region's loads, the current channel's days and the current letter's loads.
    std::shared_ptr<CancellationTokenSource> _regionLoadsSource;
    std::shared_ptr<CancellationTokenSource> _channelLoadSource;
    std::shared_ptr<CancellationTokenSource> _programLoadingCancelTokenSource;
    mutable QMutex _programCollectionLock;
    bool _refreshMostPopular = true;
    bool _refreshChannels = true;
    bool _refreshPrograms = true;
    // The tabs' pivot reports its shown tab when the browsing page first shows.
    bool _subContentsShown = false;
    bool _isShown = false;
    QString _lastWindowState;

    int _pivotContentsSelectedIndex = 0;
    int _pivotSubContentsSelectedIndex = 0;
    int _pivotByChannelsSelectedIndex = 0;
    int _listboxProgramsStartingWithSelectedIndex = -1;

    VisualStateGroup _visualstategroupWindowWidth;
    QPointer<AddToWorkspaceContentDialog> _contentdialogAddToWorkspace;
    ItemsPanel* _channelsItemsPanel;
};
