#pragma once
// The curated television catalogue in four tabs: featured programmes, topics, subjects and
// curators. Each tab's list is fetched the first time the tab is selected (again after a failed
// fetch); choosing a topic, subject or curator shows its programmes on the tab's second inner
// page. Programmes carry their share, add-to-workspace and download commands, and a click plays
// one in the video player page of this page's frame. The frame keeps the page until sign-out.
//
// Element state the code sets (the selected tab, the inner pages, the width-state templates)
// lives here; setting SelectedTabIndex runs pivotContents_SelectionChanged when it changes.
// Handlers that wait start a coroutine holding the page by QPointer; their ...Async forms are
// what the handlers run and what tests await.
#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "components/dialogs/DownloadContentDialog.h"
#include "components/dialogs/ShareVideoContentDialog.h"
#include "foundation/IncrementalObservableCollection.h"
#include "foundation/ObservableCollection.h"
#include "foundation/RelayCommand.h"
#include "pages/VideoGrid.h"
#include "platform/system/Cancellation.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/TVCurator.h"
#include "records/TVProgrammesData.h"
#include "records/TVSubject.h"
#include "records/TVTopic.h"
#include "records/UserLoginDetail.h"

#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppContext;
class PemberluxTVServices;

class PemberluxTVPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountFeatured, _busyCountFeatured)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountTopics, _busyCountTopics)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountSubjects, _busyCountSubjects)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountCurators, _busyCountCurators)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptySelectedTopicVideos, _emptySelectedTopicVideos)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptySelectedSubjectVideos, _emptySelectedSubjectVideos)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptySelectedCuratorVideos, _emptySelectedCuratorVideos)
    Q_PROPERTY(int SelectedTabIndex READ SelectedTabIndex WRITE SetSelectedTabIndex NOTIFY SelectedTabIndexChanged)
    // The QML's name for the same two-way binding.
    Q_PROPERTY(int selectedTabIndex READ SelectedTabIndex WRITE SetSelectedTabIndex NOTIFY SelectedTabIndexChanged)
    Q_PROPERTY(QAbstractListModel* FeaturedItems READ FeaturedItemsModel CONSTANT)
    Q_PROPERTY(QAbstractListModel* ByTopics READ ByTopicsModel NOTIFY ByTopicsChanged)
    Q_PROPERTY(QAbstractListModel* BySubjects READ BySubjectsModel NOTIFY BySubjectsChanged)
    Q_PROPERTY(QAbstractListModel* ByCurators READ ByCuratorsModel NOTIFY ByCuratorsChanged)
    Q_PROPERTY(QVariant SelectedTopic READ SelectedTopicValue NOTIFY SelectedTopicChanged)
    Q_PROPERTY(QVariant SelectedSubject READ SelectedSubjectValue NOTIFY SelectedSubjectChanged)
    Q_PROPERTY(QVariant SelectedCurator READ SelectedCuratorValue NOTIFY SelectedCuratorChanged)
    Q_PROPERTY(QAbstractListModel* SelectedTopicVideos READ SelectedTopicVideosModel NOTIFY SelectedTopicVideosChanged)
    Q_PROPERTY(QAbstractListModel* SelectedSubjectVideos READ SelectedSubjectVideosModel NOTIFY
                   SelectedSubjectVideosChanged)
    Q_PROPERTY(QAbstractListModel* SelectedCuratorVideos READ SelectedCuratorVideosModel NOTIFY
                   SelectedCuratorVideosChanged)
    // The inner pivots' pages: 0 the list, 1 the chosen item's programmes.
    PEMBERLUX_PAGE_PROPERTY(int, pivotByTopicsSelectedIndex, _pivotByTopicsSelectedIndex)
    PEMBERLUX_PAGE_PROPERTY(int, pivotBySubjectsSelectedIndex, _pivotBySubjectsSelectedIndex)
    PEMBERLUX_PAGE_PROPERTY(int, pivotByCuratorsSelectedIndex, _pivotByCuratorsSelectedIndex)
    // The width state's resources of the programme grids and the curator list.
    PEMBERLUX_PAGE_PROPERTY(QString, ProgrammesItemsPanel, _programmesItemsPanel)
    PEMBERLUX_PAGE_PROPERTY(QString, ProgrammesItemTemplate, _programmesItemTemplate)
    PEMBERLUX_PAGE_PROPERTY(QString, CuratorsItemTemplate, _curatorsItemTemplate)
    Q_PROPERTY(QString WindowWidthState READ WindowWidthState NOTIFY WindowWidthStateChanged)
    Q_PROPERTY(DownloadContentDialog* contentdialogDownload READ contentdialogDownload CONSTANT)
    Q_PROPERTY(ShareVideoContentDialog* contentdialogShareVideo READ contentdialogShareVideo CONSTANT)
    Q_PROPERTY(
        AddToPlaylistContentDialog* contentdialogAddToPlaylist READ contentdialogAddToPlaylist CONSTANT)

public:
    using ProgrammeList = IncrementalObservableCollection<TVProgrammesData>;
    using TopicList = IncrementalObservableCollection<TVTopic>;
    using SubjectList = IncrementalObservableCollection<TVSubject>;

    static constexpr const char* VIDEO_PLAYER_PAGE = "VideoPlayerPage";
    // The four tabs of pivotContents.
    static constexpr int pivotitemFeatured = 0;
    static constexpr int pivotitemByTopics = 1;
    static constexpr int pivotitemBySubjects = 2;
    static constexpr int pivotitemByCurators = 3;
    // Items are 1.25 times as high as wide.
    static constexpr double ITEM_WIDTH_TO_HEIGHT = 0.8;

    // Reads the cached sign-in record; without one the page builds nothing further.
    explicit PemberluxTVPage(AppContext& context, QObject* parent = nullptr);
    ~PemberluxTVPage() override;

    int SelectedTabIndex() const { return _selectedTabIndex; }
    // Stores and notifies always; a change of tab runs pivotContents_SelectionChanged.
    void SetSelectedTabIndex(int value);

    ObservableCollection<TVProgrammesData>& FeaturedItems() { return _featuredItems; }
    TopicList& ByTopics() { return *_byTopics; }
    SubjectList& BySubjects() { return *_bySubjects; }
    ObservableCollection<TVCurator>& ByCurators() { return *_byCurators; }
    const std::optional<TVTopic>& SelectedTopic() const { return _selectedTopic; }
    const std::optional<TVSubject>& SelectedSubject() const { return _selectedSubject; }
    const std::optional<TVCurator>& SelectedCurator() const { return _selectedCurator; }
    ProgrammeList& SelectedTopicVideos() { return *_chosenTopic.list; }
    ProgrammeList& SelectedSubjectVideos() { return *_chosenSubject.list; }
    ProgrammeList& SelectedCuratorVideos() { return *_chosenCurator.list; }

    QAbstractListModel* FeaturedItemsModel() { return &_featuredItems; }
    QAbstractListModel* ByTopicsModel() { return _byTopics.get(); }
    QAbstractListModel* BySubjectsModel() { return _bySubjects.get(); }
    QAbstractListModel* ByCuratorsModel() { return _byCurators.get(); }
    QAbstractListModel* SelectedTopicVideosModel() { return _chosenTopic.list.get(); }
    QAbstractListModel* SelectedSubjectVideosModel() { return _chosenSubject.list.get(); }
    QAbstractListModel* SelectedCuratorVideosModel() { return _chosenCurator.list.get(); }
    QVariant SelectedTopicValue() const;
    QVariant SelectedSubjectValue() const;
    QVariant SelectedCuratorValue() const;

    QString WindowWidthState() const { return _visualstategroupWindowWidth.CurrentState(); }
    VisualStateGroup& visualstategroupWindowWidth() { return _visualstategroupWindowWidth; }
    DownloadContentDialog* contentdialogDownload() const { return _contentdialogDownload; }
    ShareVideoContentDialog* contentdialogShareVideo() const { return _contentdialogShareVideo; }
    AddToPlaylistContentDialog* contentdialogAddToPlaylist() const { return _contentdialogAddToPlaylist; }

    // Each call makes a new command that runs the handler for that programme (a RelayCommand's
    // action does not take the command parameter).
    std::shared_ptr<RelayCommand> AddToWorkspaceCommand(const TVProgrammesData& programme);
    std::shared_ptr<RelayCommand> DownloadCommand(const TVProgrammesData& programme);
    std::shared_ptr<RelayCommand> ShareCommand(const TVProgrammesData& programme);

    // The tab `addedIndex` was selected (-1: none reported).
    void pivotContents_SelectionChanged(int addedIndex);
    Q_INVOKABLE void listviewByTopics_ItemClick(int index);
    Q_INVOKABLE void listviewBySubjects_ItemClick(int index);
    Q_INVOKABLE void listviewByCurators_ItemClick(int index);
    Q_INVOKABLE void buttonBackToTopics_Click();
    Q_INVOKABLE void buttonBackToSubjects_Click();
    Q_INVOKABLE void buttonBackToCurators_Click();
    // The one click handler of the four programme grids.
    Q_INVOKABLE void gridviewProgrammes_ItemClick(const QVariant& programme);
    Q_INVOKABLE void gridviewFeatured_SizeChanged(QQuickItem* grid, double newWidth);
    Q_INVOKABLE void gridviewSelectedTopicVideos_SizeChanged(QQuickItem* grid, double newWidth);
    Q_INVOKABLE void gridviewSelectedSubjectVideos_SizeChanged(QQuickItem* grid, double newWidth);
    Q_INVOKABLE void gridviewSelectedCuratorVideos_SizeChanged(QQuickItem* grid, double newWidth);
    Q_INVOKABLE void rootGrid_Loaded();
    void visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e);

    // What the handlers and commands run; tests await them.
    QCoro::Task<void> FetchFeaturedAsync();
    QCoro::Task<void> FetchCuratorsAsync();
    QCoro::Task<void> AddToWorkspaceAsync(TVProgrammesData programme);
    QCoro::Task<void> DownloadAsync(TVProgrammesData programme);
    QCoro::Task<void> ShareAsync(TVProgrammesData programme);

signals:
    void SelectedTabIndexChanged();
    void ByTopicsChanged();
    void BySubjectsChanged();
    void ByCuratorsChanged();
    void SelectedTopicChanged();
    void SelectedSubjectChanged();
    void SelectedCuratorChanged();
    void SelectedTopicVideosChanged();
    void SelectedSubjectVideosChanged();
    void SelectedCuratorVideosChanged();
    void WindowWidthStateChanged();
    // A tab's fetch (with its retries) has ended.
    void FeaturedFetchFinished();
    void CuratorsFetchFinished();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    using Items = std::optional<QList<TVProgrammesData>>;
    using ProgrammeLoader = std::function<QCoro::Task<Items>(QPointer<PemberluxTVPage>, int)>;
    // One of the three "chosen item" lists: the list shown, and its generation, so that a list
    // the user has left can no longer touch the page.
    struct ChosenList
    {
        std::shared_ptr<ProgrammeList> list;
        int generation = 0;
    };
    enum class Chosen
    {
        Topic,
        Subject,
        Curator
    };

    CancellationToken PageToken() const;
    void Start(QCoro::Task<void> task, const char* what);
    VideoGrid::VideoDialogs Dialogs() const;
    // Gives each programme added to `list` its three commands.
    template <class List>
    void WatchAdditions(List& list);

    void FetchTopics();
    void FetchSubjects();
    ChosenList& ChosenOf(Chosen kind);
    void SetChosenEmpty(Chosen kind, bool value);
    void EmitChosenChanged(Chosen kind);
    void SetInnerPage(Chosen kind, int index);
    // Shows the programmes of the chosen item on its tab's second page, counted on `counter`.
    void Choose(Chosen kind, const char* counter, ProgrammeLoader loader, QString failure);
    // A tab's list, marked fetched until a page of it fails.
    template <class Record>
    std::shared_ptr<IncrementalObservableCollection<Record>>
    TabList(bool PemberluxTVPage::*fetched, const char* counter, QString failureText,
            QCoro::Task<std::optional<QList<Record>>> (*load)(QPointer<PemberluxTVPage>, int));
    void BackToList(Chosen kind);
    void ApplyWidthState(const QString& state);

    std::shared_ptr<PemberluxTVServices> Catalogue() const;
    static QCoro::Task<std::optional<QList<TVTopic>>> LoadTopics(QPointer<PemberluxTVPage> page, int pageNumber);
    static QCoro::Task<std::optional<QList<TVSubject>>> LoadSubjects(QPointer<PemberluxTVPage> page,
                                                                     int pageNumber);
    static QCoro::Task<Items> LoadTopicProgrammes(QPointer<PemberluxTVPage> page, TVTopic topic, int pageNumber);
    static QCoro::Task<Items> LoadSubjectProgrammes(QPointer<PemberluxTVPage> page, TVSubject subject,
                                                    int pageNumber);
    static QCoro::Task<Items> LoadCuratorProgrammes(QPointer<PemberluxTVPage> page, TVCurator curator,
                                                    int pageNumber);
    static QCoro::Task<bool> LoadFeatured(QPointer<PemberluxTVPage> page, std::shared_ptr<PemberluxTVServices> tv,
                                          CancellationToken token);
    static QCoro::Task<bool> LoadCurators(QPointer<PemberluxTVPage> page, std::shared_ptr<PemberluxTVServices> tv,
                                          CancellationToken token);
    static QCoro::Task<void> RunFeatured(QPointer<PemberluxTVPage> page);
    static QCoro::Task<void> RunCurators(QPointer<PemberluxTVPage> page);
    static QCoro::Task<void> RunAddToWorkspace(QPointer<PemberluxTVPage> page, TVProgrammesData programme);
    // Fetches a whole tab, counted on `counter`, until it succeeds or the user gives up; the
    // tab is marked fetched meanwhile and again after a success.
    using TabLoader = QCoro::Task<bool> (*)(QPointer<PemberluxTVPage>, std::shared_ptr<PemberluxTVServices>,
                                            CancellationToken);
    static QCoro::Task<void> FetchWithRetry(QPointer<PemberluxTVPage> page, bool PemberluxTVPage::*fetched,
                                            const char* counter, TabLoader loader, QString failureText);

    AppContext& _context;
    std::optional<::UserLoginDetail> _userLoginDetail;
    std::shared_ptr<CancellationTokenSource> _cancelTokenSource;
    // The token of the last source; still cancelled after the source was released.
    CancellationToken _pageToken;
    bool _hasPemberluxTvFeaturedBeenFetched = false;
    bool _hasPemberluxTvByTopicsBeenFetched = false;
    bool _hasPemberluxTvBySubjectsBeenFetched = false;
    bool _hasPemberluxTvByCuratorsBeenFetched = false;
    std::optional<QString> _lastWindowState;

    int _busyCount = 0;
    int _busyCountFeatured = 0;
    int _busyCountTopics = 0;
    int _busyCountSubjects = 0;
    int _busyCountCurators = 0;
    int _selectedTabIndex = -1;
    bool _emptySelectedTopicVideos = false;
    bool _emptySelectedSubjectVideos = false;
    bool _emptySelectedCuratorVideos = false;
    int _pivotByTopicsSelectedIndex = 0;
    int _pivotBySubjectsSelectedIndex = 0;
    int _pivotByCuratorsSelectedIndex = 0;
    QString _programmesItemsPanel = QStringLiteral("itemspaneltemplateProgrammes");
    QString _programmesItemTemplate = QStringLiteral("PemberluxTVItemTemplate");
    QString _curatorsItemTemplate = QStringLiteral("PemberluxTVCuratorsItemTemplate");

    ObservableCollection<TVProgrammesData> _featuredItems;
    std::shared_ptr<TopicList> _byTopics;
    std::shared_ptr<SubjectList> _bySubjects;
    std::shared_ptr<ObservableCollection<TVCurator>> _byCurators;
    std::optional<TVTopic> _selectedTopic;
    std::optional<TVSubject> _selectedSubject;
    std::optional<TVCurator> _selectedCurator;
    ChosenList _chosenTopic, _chosenSubject, _chosenCurator;

    VisualStateGroup _visualstategroupWindowWidth;
    QPointer<DownloadContentDialog> _contentdialogDownload;
    QPointer<ShareVideoContentDialog> _contentdialogShareVideo;
    QPointer<AddToPlaylistContentDialog> _contentdialogAddToPlaylist;
};
