/*
 * Lets the user choose a recording region and then browse it in three tabs: most popular
 * programmes, channels with their days, and titles by first letter. Setting a tab or letter index
 * starts its handler as a detached coroutine, and a tab loads only while its refresh flag is set.
 * Cancellation is layered: the page's source feeds the region's, which feeds those of the channel
 * and letter loads, so leaving the page or changing the region ends the loads beneath. The loading
 * coroutines hold the page by QPointer and test it after a wait before they touch it again.
 */
#include "pages/SkyvaultPage.h"

#include "components/converters/ConverterValues.h"
#include "components/converters/Converters.h"
#include "components/dialogs/AddToWorkspaceContentDialog.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "pages/FailureDialogs.h"
#include "pages/SkyvaultChannelDays.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/system/WebAddress.h"
#include "platform/ui/BusyScope.h"
#include "services/SkyvaultServices.h"

#include <QCollator>
#include <algorithm>
#include <cmath>

namespace {

// The state handler takes the narrow layout when the reported state equals this text; a state of
// another name gets the wide one.
const QString NARROW = QStringLiteral("Narrow");
const QString WIDE = QStringLiteral("Wide");
const QString TEMPLATE_NARROW = QStringLiteral("SkyvItemTemplate_Narrow");
const QString TEMPLATE_WIDE = QStringLiteral("SkyvItemTemplate");
// Starting widths of the tiles, with heights derived by dividing by the ratio constants. The
// SizeChanged handlers size the tiles again from the real width of the grid.
constexpr double MOST_POPULAR_TILE_WIDTH = 200;
constexpr double CHANNEL_TILE_WIDTH = 240;
constexpr double NARROW_ROW_HEIGHT = 88;

} // namespace

// The panels are loaded from the templates in the initialiser list, so the templates must be
// declared before the panels in the class: members are initialised in the order of declaration.
// Both dates start at the services' minimum and stay there until a region's range has been loaded.
SkyvaultPage::SkyvaultPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context), _startDate(SkyvaultServices::MinimumDate()),
      _endDate(SkyvaultServices::MinimumDate()), _mostPopularItemTemplate(TEMPLATE_WIDE),
      _itemspaneltemplateMostPopularVideos(true, MOST_POPULAR_TILE_WIDTH, MOST_POPULAR_TILE_WIDTH / MOST_POPULAR_RATIO),
      _itemspaneltemplateMostPopularVideos_Narrow(false, ItemsPanelTemplate::AUTO, NARROW_ROW_HEIGHT),
      _itemspaneltemplateChannels(true, CHANNEL_TILE_WIDTH, CHANNEL_TILE_WIDTH / CHANNELS_RATIO),
      _mostPopularItemsPanel(_itemspaneltemplateMostPopularVideos.LoadContent(this)),
      _visualstategroupWindowWidth(QStringLiteral("visualstategroupWindowWidth"), {NARROW, WIDE}, this),
      _contentdialogAddToWorkspace(new AddToWorkspaceContentDialog(context, this)),
      _channelsItemsPanel(_itemspaneltemplateChannels.LoadContent(this))
{
    connect(&_visualstategroupWindowWidth, &VisualStateGroup::StateChanged, this,
            &SkyvaultPage::WindowWidthStateChanged);
    _userLoginDetail = _context.AppSettings().CachedUserLoginDetail();
    if (!_userLoginDetail)
        return;
    // Reached only with a cached sign-in. A page kept in the cache still has its lists and
    // selections when the user comes back, which is what lets OnNavigatedTo skip the region load
    // then.
    SetNavigationCacheMode(NavigationCacheMode::Enabled);
}

SkyvaultPage::~SkyvaultPage() = default;

// The last millisecond of the year 9999, which buttonChangeRegion_Click puts in both dates until
// the range of the next region arrives.
QDateTime SkyvaultPage::MaximumDate()
{
    return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999));
}

// Throws instead of returning null when there is no sign-in or no token. Its callers therefore
// call it inside a try block or inside a pass given to LoadWithRetry, where it is handled like a
// failed request.
std::shared_ptr<SkyvaultServices> SkyvaultPage::Skyvault() const
{
    if (!_userLoginDetail || !_userLoginDetail->LoginToken)
        throw InvalidOperationException(QStringLiteral("Nullable object must have a value."));
    return _context.GetSkyvaultServices(*_userLoginDetail->LoginToken);
}

// Runs a handler that nobody awaits. The name only labels the task, as in
// "SkyvaultPage::OnNavigatedTo".
void SkyvaultPage::Start(QCoro::Task<void>&& task, const char* handler)
{
    Tasks::RunDetached(std::move(task), QStringLiteral("SkyvaultPage::") + QString::fromLatin1(handler));
}

// ---- view state ----

void SkyvaultPage::SetSelectedRegion(std::optional<SkyvRegion> region)
{
    _selectedRegion = std::move(region);
    // Sent even when the same region is set again, unlike the index setters below, which return
    // early on an equal value.
    OnPropertyChanged(QStringLiteral("SelectedRegion"));
}

QVariant SkyvaultPage::SelectedRegionValue() const
{
    return _selectedRegion ? QVariant::fromValue(*_selectedRegion) : QVariant();
}

// Looks the region up by equality, so -1 means either that nothing is selected or that the
// selected region is not in the current list.
int SkyvaultPage::SelectedRegionIndex() const
{
    return _selectedRegion ? int(_regions.indexOf(*_selectedRegion)) : -1;
}

// An index outside the list, such as the -1 of a combo box without a choice, clears the selection.
void SkyvaultPage::SetSelectedRegionIndex(int index)
{
    if (index >= 0 && index < _regions.size())
        SetSelectedRegion(_regions.at(index));
    else
        SetSelectedRegion(std::nullopt);
}

void SkyvaultPage::SetSelectedProgram(std::optional<SkyvProgramme> programme)
{
    _selectedProgram = std::move(programme);
    OnPropertyChanged(QStringLiteral("SelectedProgram"));
}

QVariant SkyvaultPage::SelectedProgramValue() const
{
    return _selectedProgram ? QVariant::fromValue(*_selectedProgram) : QVariant();
}

void SkyvaultPage::SetSelectedRegionSelectedChannel(std::optional<SkyvChannel> channel)
{
    _selectedRegionSelectedChannel = std::move(channel);
    OnPropertyChanged(QStringLiteral("SelectedRegionSelectedChannel"));
}

QVariant SkyvaultPage::SelectedChannelValue() const
{
    return _selectedRegionSelectedChannel ? QVariant::fromValue(*_selectedRegionSelectedChannel) : QVariant();
}

SkyvaultPage::RowList* SkyvaultPage::SelectedRegionSelectedLetterPrograms() const
{
    QMutexLocker lock(&_programCollectionLock);
    return _selectedRegionSelectedLetterPrograms;
}

void SkyvaultPage::SetSelectedRegionSelectedLetterPrograms(RowList* rows)
{
    QMutexLocker lock(&_programCollectionLock);
    _selectedRegionSelectedLetterPrograms = rows;
    OnPropertyChanged(QStringLiteral("SelectedRegionSelectedLetterPrograms"));
}

// The position is the list box index: # is 0, A is 1 and Z is 26. The letter handler turns an
// index back into its letter through this list, and the third tab selects A by the number 1, so
// the order must not change.
QStringList SkyvaultPage::ChannelsFirstLetters() const
{
    QStringList letters{QStringLiteral("#")};
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        letters.append(QString(QLatin1Char(letter)));
    return letters;
}

// The index is stored before the handler is called, because the handler runs up to its first wait
// at once and reads the index there. An equal value returns early, so a bound control writing back
// what it was given does not load anything twice.
void SkyvaultPage::SetPivotContentsSelectedIndex(int index)
{
    if (_pivotContentsSelectedIndex == index)
        return;
    _pivotContentsSelectedIndex = index;
    OnPropertyChanged(QStringLiteral("pivotContentsSelectedIndex"));
    Start(pivotContents_SelectionChanged(), "pivotContents_SelectionChanged");
}

void SkyvaultPage::SetPivotSubContentsSelectedIndex(int index)
{
    if (_pivotSubContentsSelectedIndex == index)
        return;
    _pivotSubContentsSelectedIndex = index;
    OnPropertyChanged(QStringLiteral("pivotSubContentsSelectedIndex"));
    Start(pivotSubContents_SelectionChanged(), "pivotSubContents_SelectionChanged");
}

// Starts no handler, unlike its neighbours: 0 shows the channels and 1 the days of the clicked
// channel, whose load gridviewByChannels_ItemClick starts itself.
void SkyvaultPage::SetPivotByChannelsSelectedIndex(int index)
{
    if (_pivotByChannelsSelectedIndex == index)
        return;
    _pivotByChannelsSelectedIndex = index;
    OnPropertyChanged(QStringLiteral("pivotByChannelsSelectedIndex"));
}

// Choosing the letter already selected changes nothing and so loads nothing.
void SkyvaultPage::SetListboxProgramsStartingWithSelectedIndex(int index)
{
    if (_listboxProgramsStartingWithSelectedIndex == index)
        return;
    _listboxProgramsStartingWithSelectedIndex = index;
    OnPropertyChanged(QStringLiteral("listboxProgramsStartingWithSelectedIndex"));
    Start(listboxProgramsStartingWith_SelectionChanged(), "listboxProgramsStartingWith_SelectionChanged");
}

// ---- navigation ----

void SkyvaultPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    // Each visit needs a new source, since the last one was cancelled on leaving. It has to exist
    // before StartRegionLoads, which links the region's source to it.
    _cancelTokenSource = std::make_unique<CancellationTokenSource>();
    StartRegionLoads();
    Page::OnNavigatedTo(e);
    _isShown = true;
    // Going back keeps what the page has already loaded; only the sources had to be renewed.
    if (e.Mode == NavigationMode::Back)
        return;
    Start(LoadRegions(this), "OnNavigatedTo");
}

void SkyvaultPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    // Cleared before the cancellation, so a load that ends because of it finds the page no longer
    // shown and opens no dialog.
    _isShown = false;
    if (_cancelTokenSource) {
        _cancelTokenSource->Cancel();
        _cancelTokenSource->Dispose();
    }
    Page::OnNavigatedFrom(e);
}

// Ends the loads of the region so far and makes the source for the next ones. A load copies its
// token when it starts, so an old load keeps seeing its own cancelled token even after the new
// source is in place.
void SkyvaultPage::StartRegionLoads()
{
    if (_regionLoadsSource)
        _regionLoadsSource->Cancel();
    const CancellationToken pageToken = _cancelTokenSource ? _cancelTokenSource->Token() : CancellationToken();
    _regionLoadsSource = CancellationTokenSource::CreateLinkedTokenSource({pageToken});
}

CancellationToken SkyvaultPage::RegionToken() const
{
    return _regionLoadsSource ? _regionLoadsSource->Token() : CancellationToken();
}

// Each turn of the loop is one attempt. It ends on success, when the page is gone or no longer
// shown, or when the user declines to try again.
QCoro::Task<void> SkyvaultPage::LoadRegions(QPointer<SkyvaultPage> page)
{
    for (;;) {
        // Counted up, not set, so that work overlapping with this load does not switch the busy
        // state off early.
        page->SetBusyCount(page->BusyCount() + 1);
        // Carries the outcome out of the handler below, because C++ allows no co_await inside a
        // catch block and the question to the user has to be awaited.
        bool failed = false;
        try {
            const std::shared_ptr<SkyvaultServices> skyvault = page->Skyvault();
            // Its own source: leaving the page does not stop the region list.
            CancellationTokenSource source;
            QList<SkyvRegion> regions = co_await skyvault->GetRegions(source.Token());
            source.Dispose();
            if (!page)
                co_return;
            page->_regions.Clear();
            for (const SkyvRegion& region : regions)
                page->_regions.Add(region);
            page->OnPropertyChanged(QStringLiteral("Regions"));
            // Decides how far the user is taken. With nothing saved, a single region is chosen and
            // confirmed for them, while several leave them on the choice. A saved code found in
            // the list goes straight to the contents; one that is not there clears the selection.
            const QString saved = page->_context.AppSettings().SavedSkyvaultRegionForUserInRegion();
            if (saved.isEmpty()) {
                if (page->_regions.size() == 1) {
                    page->SetSelectedRegion(page->_regions.at(0));
                    page->buttonDone_Click();
                }
            } else {
                const auto found = std::find_if(regions.cbegin(), regions.cend(), [&saved](const SkyvRegion& region) {
                    // The case counts: a saved "abc" does not select a region whose code is "ABC".
                    return region.Code.compare(saved, Qt::CaseSensitive) == 0;
                });
                if (found != regions.cend()) {
                    page->SetSelectedRegion(*found);
                    page->SetPivotContentsSelectedIndex(1);
                } else {
                    page->SetSelectedRegion(std::nullopt);
                }
            }
        } catch (const std::exception& error) {
            qInfo("The recording regions could not be loaded: %s", error.what());
            failed = true;
        }
        if (!page)
            co_return;
        // Placed after the try block so that success and failure both lower the counter raised at
        // the start of the turn.
        page->SetBusyCount(page->BusyCount() - 1);
        // A page no longer shown asks nothing of the user.
        if (!failed || !page->_isShown)
            co_return;
        const bool retry = co_await FailureDialogs::ShowRetry(REGIONS_FAILED);
        // The page may have been left or destroyed while the question was open, so a yes alone
        // does not start another turn.
        if (!retry || !page || !page->_isShown)
            co_return;
    }
}

// ---- region choice ----

void SkyvaultPage::buttonDone_Click()
{
    if (!_selectedRegion)
        return;
    // Saved for the next visit, when LoadRegions finds this code and skips the choice.
    _context.AppSettings().SetSavedSkyvaultRegionForUserInRegion(_selectedRegion->Code);
    // Set before the tabs change, otherwise pivotContents_SelectionChanged would start the handler
    // of the inner tab once more.
    _subContentsShown = true;
    // The tab shown is reported as newly selected; from the first tab through the second, so
    // the channels start loading too.
    if (_pivotSubContentsSelectedIndex == 0) {
        // Setting 0 over 0 would return early. Going from 0 to 1 runs the handler for the
        // channels, and going back to 0 runs it for the most popular. Each handler reads the index
        // as it starts, before the next line changes it.
        SetPivotSubContentsSelectedIndex(1);
        SetPivotSubContentsSelectedIndex(0);
    } else {
        // The index does not change here, so no setter would start the handler.
        Start(pivotSubContents_SelectionChanged(), "pivotSubContents_SelectionChanged");
    }
    SetPivotContentsSelectedIndex(1);
}

// Compares the service region of the application settings, not the recording region chosen on this
// page. Outside Australia the image gets an empty address.
void SkyvaultPage::imageAustraliaRegions_Loaded()
{
    if (_context.AppSettings().Region() == AUSTRALIA)
        SetAustraliaRegionsImage(ConverterValues::PackageUrl(AUSTRALIA_REGIONS_IMAGE));
    else
        SetAustraliaRegionsImage(QUrl());
}

// Takes the page back to the choice with empty lists. The selected region and its saved code are
// left alone; they change only with the next choice.
void SkyvaultPage::buttonChangeRegion_Click()
{
    // The old region's loads end here, before anything of the new one starts.
    StartRegionLoads();
    if (_channelLoadSource)
        _channelLoadSource->Cancel();
    if (_programLoadingCancelTokenSource)
        _programLoadingCancelTokenSource->Cancel();
    SetPivotContentsSelectedIndex(0);
    // The old region's range must not stand beside a new region. LoadDateRange later replaces
    // whichever of the two dates the service returns.
    SetStartDate(MaximumDate());
    SetEndDate(MaximumDate());
    SetSelectedProgram(std::nullopt);
    _selectedRegionMostPopular.Clear();
    _selectedRegionChannels.Clear();
    SetSelectedRegionSelectedChannel(std::nullopt);
    _selectedRegionSelectedChannelPrograms.Clear();
    // With -1 in place, choosing the same letter for the next region counts as a change and loads
    // its titles.
    SetListboxProgramsStartingWithSelectedIndex(-1);
    SelectedRegionSelectedLetterPrograms()->Clear();
    SetPivotByChannelsSelectedIndex(0);
    // Makes each tab load again when it is next selected. A load of the old region cannot undo
    // this, because LoadTab lowers its flag only while its token is not cancelled.
    _refreshMostPopular = true;
    _refreshChannels = true;
    _refreshPrograms = true;
}

QCoro::Task<void> SkyvaultPage::pivotContents_SelectionChanged()
{
    // Index 0 is the region choice, which has no top bar; index 1 holds the tabs.
    SetHasTopAppBar(_pivotContentsSelectedIndex == 1);
    if (_pivotContentsSelectedIndex != 1)
        co_return;
    // Taken when the contents open without buttonDone_Click, as after a saved region was found.
    // The inner index has not changed then, so its handler is started by hand, and detached so
    // that the date range need not wait for the tab.
    if (!_subContentsShown) {
        _subContentsShown = true;
        Start(pivotSubContents_SelectionChanged(), "pivotSubContents_SelectionChanged");
    }
    if (_selectedRegion)
        co_await LoadDateRange(this);
}

QCoro::Task<void> SkyvaultPage::LoadDateRange(QPointer<SkyvaultPage> page)
{
    // Token and region are both taken before the wait. If the user changes the region meanwhile,
    // the cancelled token marks the answer as belonging to the old one.
    const CancellationToken token = page->RegionToken();
    const SkyvRegion region = *page->_selectedRegion;
    try {
        const std::shared_ptr<SkyvaultServices> skyvault = page->Skyvault();
        const SkyvDateRange range = co_await skyvault->GetDateRangeForRegionRecording(token, region);
        if (!page || token.IsCancellationRequested())
            co_return;
        // Each end is optional: a range with only a start replaces the start date and leaves the
        // end date as it was.
        if (range.StartDate)
            page->SetStartDate(*range.StartDate);
        if (range.EndDate)
            page->SetEndDate(*range.EndDate);
    } catch (const std::exception& error) {
        // The dates stay as they were.
        qInfo("The recording dates could not be loaded: %s", error.what());
    }
}

// ---- tabs ----

QCoro::Task<void> SkyvaultPage::pivotSubContents_SelectionChanged()
{
    switch (_pivotSubContentsSelectedIndex) {
    case 0:
        if (_refreshMostPopular)
            co_await LoadMostPopular(this);
        break;
    case 1:
        if (_refreshChannels)
            co_await LoadChannels(this);
        break;
    case 2:
        // Index 1 is the letter A, whose load is started by the setter. The flag is lowered at
        // once, without waiting for the load, because from here on the chosen letter decides what
        // is loaded; the other two flags are lowered by LoadTab after theirs.
        if (_refreshPrograms)
            SetListboxProgramsStartingWithSelectedIndex(1);
        _refreshPrograms = false;
        break;
    default:
        break;
    }
}

// Gives LoadTab what differs between the two tabs. The list and the flag go as pointers to
// members, so they are applied to the page only after it was found alive.
QCoro::Task<void> SkyvaultPage::LoadMostPopular(QPointer<SkyvaultPage> page)
{
    return LoadTab<SkyvProgramme>(
        page, &SkyvaultPage::_selectedRegionMostPopular, "BusyCountPopular",
        [](const SkyvaultServices& skyvault, CancellationToken token, SkyvRegion region) {
            return skyvault.GetMostPopularProgrammes(std::move(token), std::move(region), MOST_POPULAR_PAGE);
        },
        MOST_POPULAR_FAILED, &SkyvaultPage::_refreshMostPopular);
}

// Counts on the same busy counter as LoadChannelDays, so the channel list and a channel's days
// share one busy state.
QCoro::Task<void> SkyvaultPage::LoadChannels(QPointer<SkyvaultPage> page)
{
    return LoadTab<SkyvChannel>(
        page, &SkyvaultPage::_selectedRegionChannels, "BusyCountChannels",
        [](const SkyvaultServices& skyvault, CancellationToken token, SkyvRegion region) {
            return skyvault.GetChannelsInRegion(std::move(token), std::move(region));
        },
        CHANNELS_FAILED, &SkyvaultPage::_refreshChannels);
}

// Shared load of the first two tabs. The fetching is wrapped in a pass that LoadWithRetry can run
// more than once, so the pass keeps its own copies of token and region and checks the page when it
// begins.
template <typename T>
QCoro::Task<void> SkyvaultPage::LoadTab(QPointer<SkyvaultPage> page, ObservableCollection<T> SkyvaultPage::*list,
                                        const char* busyCounter, TabFetch<T> fetch, QString failureText,
                                        bool SkyvaultPage::*refresh)
{
    // The refresh flag stays set, so the tab still loads once a region is chosen.
    if (!page->_selectedRegion)
        co_return;
    ((*page).*list).Clear();
    const CancellationToken token = page->RegionToken();
    const SkyvRegion region = *page->_selectedRegion;
    auto pass = [page, list, busyCounter, fetch, token, region]() -> QCoro::Task<void> {
        if (!page)
            co_return;
        BusyScope busy(page, busyCounter);
        const std::shared_ptr<SkyvaultServices> skyvault = page->Skyvault();
        // Leaving the tab and returning during this wait starts a second load, since the flag is
        // still set. Each pass therefore empties the list again right before filling it, and the
        // one that ends last replaces the items instead of doubling them.
        const QList<T> items = co_await fetch(*skyvault, token, region);
        // A pass cancelled after its answer arrived adds nothing.
        token.ThrowIfCancellationRequested();
        if (!page)
            co_return;
        ((*page).*list).Clear();
        for (const T& item : items)
            ((*page).*list).Add(item);
    };
    const QList<CancellationToken> callerTokens{token};
    co_await FailureDialogs::LoadWithRetry(pass, callerTokens, failureText);
    // Filled or ignored: the tab is not asked for again until the region changes.
    if (page && !token.IsCancellationRequested())
        (*page).*refresh = false;
}

// ---- a channel's days ----

QCoro::Task<void> SkyvaultPage::gridviewByChannels_ItemClick(SkyvChannel channel)
{
    // The channel and its page are shown before the request, and the days follow when the answers
    // are in.
    SetSelectedRegionSelectedChannel(channel);
    SetPivotByChannelsSelectedIndex(1);
    co_await LoadChannelDays(this, std::move(channel));
}

// Loads one channel at a time. Choosing another cancels the earlier load, whose pass then throws
// at its token check before it can add rows under the wrong channel.
QCoro::Task<void> SkyvaultPage::LoadChannelDays(QPointer<SkyvaultPage> page, SkyvChannel channel)
{
    if (!page->_selectedRegion)
        co_return;
    if (page->_channelLoadSource)
        page->_channelLoadSource->Cancel();
    // Linked to the region's token, so changing the region or leaving the page ends this load as
    // well.
    page->_channelLoadSource = CancellationTokenSource::CreateLinkedTokenSource({page->RegionToken()});
    const CancellationToken token = page->_channelLoadSource->Token();
    const SkyvRegion region = *page->_selectedRegion;
    auto pass = [page, token, region, channel]() -> QCoro::Task<void> {
        if (!page)
            co_return;
        BusyScope busy(page, "BusyCountChannels");
        page->_selectedRegionSelectedChannelPrograms.Clear();
        const std::shared_ptr<SkyvaultServices> skyvault = page->Skyvault();
        // Throws for a channel without a start date, which then ends the pass like a failed
        // request.
        const QList<QDateTime> days = SkyvaultChannelDays::Days(channel);
        const QList<QList<SkyvProgramme>> answers =
            co_await SkyvaultChannelDays::Fetch(skyvault, token, region, channel, days);
        // A pass cancelled after its answer arrived adds nothing.
        token.ThrowIfCancellationRequested();
        if (!page)
            co_return;
        QList<std::shared_ptr<SkyvaultRow>> rows;
        // Day and answer belong together by index. Days of 1, 2 and 3 March become rows in that
        // order and are then added from the back as 3, 2 and 1.
        for (qsizetype i = 0; i < days.size(); ++i)
            rows.append(CreateDayRow(days.at(i), answers.at(i)));
        // The most recent day first.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            page->_selectedRegionSelectedChannelPrograms.Add(*it);
    };
    const QList<CancellationToken> callerTokens{token};
    co_await FailureDialogs::LoadWithRetry(pass, callerTokens, CHANNEL_PROGRAMS_FAILED);
}

// The list is taken by value, so reversing it leaves the caller's answers alone. An answer of
// 09:00, 12:00 and 18:00 is shown as 18:00, 12:00 and 09:00, matching the days, which also run
// backwards.
std::shared_ptr<SkyvaultRow> SkyvaultPage::CreateDayRow(const QDateTime& day, QList<SkyvProgramme> programmes)
{
    const QString header = Converters::Find(QStringLiteral("converterDateToString5"))
                               ->Convert(QVariant::fromValue(day), QMetaType::fromType<QString>(), {}, {})
                               .toString();
    auto row = std::make_shared<SkyvaultRow>(header);
    std::reverse(programmes.begin(), programmes.end());
    row->SetItemsSource(programmes);
    return row;
}

// Anything that is not a channel, such as the empty value of SelectedChannelValue, gives an empty
// address. A thumb that is a web address is used as it is; otherwise the converter finds a picture
// by the channel's name.
QUrl SkyvaultPage::ChannelImage(const QVariant& channel) const
{
    if (!channel.canConvert<SkyvChannel>())
        return {};
    const SkyvChannel record = channel.value<SkyvChannel>();
    if (WebAddress::IsWebAddress(record.Thumb))
        return QUrl(record.Thumb);
    return Converters::Find(QStringLiteral("converterChannelToImage"))
        ->Convert(record.Name, QMetaType::fromType<QUrl>(), {}, {})
        .toUrl();
}

// Only the view changes: a running load of the channel's days goes on and its rows are kept.
void SkyvaultPage::buttonBackToChannels_Click()
{
    SetPivotByChannelsSelectedIndex(0);
}

// ---- titles by letter ----

QCoro::Task<void> SkyvaultPage::listboxProgramsStartingWith_SelectionChanged()
{
    const int index = _listboxProgramsStartingWithSelectedIndex;
    const QStringList letters = ChannelsFirstLetters();
    // The -1 set on a region change ends here; buttonChangeRegion_Click cancels the running letter
    // itself.
    if (index < 0 || index >= letters.size())
        co_return;
    if (_programLoadingCancelTokenSource)
        _programLoadingCancelTokenSource->Cancel();
    co_await LoadLetter(this, letters.at(index));
}

QCoro::Task<void> SkyvaultPage::LoadLetter(QPointer<SkyvaultPage> page, QString letter)
{
    // Kept in the page because ExpandRow reads it too: opening a title later uses the token of the
    // letter on display, so the next letter cancels that request as well.
    page->_programLoadingCancelTokenSource = CancellationTokenSource::CreateLinkedTokenSource({page->RegionToken()});
    const CancellationToken token = page->_programLoadingCancelTokenSource->Token();
    auto pass = [page, token, letter]() -> QCoro::Task<void> {
        if (!page)
            co_return;
        BusyScope busy(page, "BusyCountPrograms");
        page->SelectedRegionSelectedLetterPrograms()->Clear();
        const QList<std::shared_ptr<SkyvaultRow>> rows = co_await page->LoadProgramTitles(letter);
        // A pass cancelled after its answer arrived adds nothing.
        token.ThrowIfCancellationRequested();
        if (!page)
            co_return;
        // Asked for again after the wait, since another list may have been set in the meantime.
        RowList* list = page->SelectedRegionSelectedLetterPrograms();
        for (const std::shared_ptr<SkyvaultRow>& row : rows)
            list->Add(row);
    };
    const QList<CancellationToken> callerTokens{token};
    co_await FailureDialogs::LoadWithRetry(pass, callerTokens, LETTER_FAILED.arg(letter));
}

QCoro::Task<QList<std::shared_ptr<SkyvaultRow>>> SkyvaultPage::LoadProgramTitles(QString letter)
{
    // This is a member coroutine, so the page may be destroyed during the wait; the pointer made
    // beforehand is what tells.
    QPointer<SkyvaultPage> page(this);
    // Read before the wait, because the field may already hold the next letter's source when the
    // answer comes.
    const CancellationToken token =
        _programLoadingCancelTokenSource ? _programLoadingCancelTokenSource->Token() : CancellationToken();
    if (!_selectedRegion)
        throw InvalidOperationException(QStringLiteral("Nullable object must have a value."));
    const SkyvRegion region = *_selectedRegion;
    const std::shared_ptr<SkyvaultServices> skyvault = Skyvault();
    QStringList titles = co_await skyvault->GetProgrammesNamesByLetter(token, region, letter);
    titles.removeIf([](const QString& title) { return title.isEmpty(); });
    // Compares by the rules of the default locale, not by character code, which would put "Éclair"
    // after "Zoo". The stable sort keeps titles that compare equal in the order of the answer.
    const QCollator collator{QLocale()};
    std::stable_sort(titles.begin(), titles.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QList<std::shared_ptr<SkyvaultRow>> rows;
    if (!page)
        co_return rows;
    for (const QString& title : titles) {
        if (std::shared_ptr<SkyvaultRow> row = page->CreateExpandableRowItem(title))
            rows.append(std::move(row));
    }
    co_return rows;
}

// Makes a row with only a header; ExpandRow fetches its programmes when it is opened. The source
// tested is the current one, which may belong to a later letter by now, so it is the token check
// in LoadLetter that keeps outdated rows out.
std::shared_ptr<SkyvaultRow> SkyvaultPage::CreateExpandableRowItem(const QString& title) const
{
    if (!_programLoadingCancelTokenSource || _programLoadingCancelTokenSource->IsCancellationRequested() ||
        title.isEmpty())
        return nullptr;
    return std::make_shared<SkyvaultRow>(title);
}

QCoro::Task<void> SkyvaultPage::ExpandableRowItem_Tapped(std::shared_ptr<SkyvaultRow> row)
{
    co_await ExpandRow(this, std::move(row));
}

QCoro::Task<void> SkyvaultPage::ExpandRow(QPointer<SkyvaultPage> page, std::shared_ptr<SkyvaultRow> row)
{
    // The row must already carry its new expanded state when the tap arrives. Closing a row,
    // opening one that has its items and tapping one that is still loading all end here.
    if (!row || !row->IsExpanded() || row->HasItemsSource() || row->IsLoading())
        co_return;
    const CancellationToken token =
        page->_programLoadingCancelTokenSource ? page->_programLoadingCancelTokenSource->Token() : CancellationToken();
    // Set before the first wait, so a second tap does not send the same request again.
    row->SetLoading(true);
    bool failed = false;
    try {
        const QList<SkyvProgramme> programmes = co_await page->LoadProgramsByTitle(row->RowHeader(), token);
        // A pass cancelled after its answer arrived adds nothing.
            token.ThrowIfCancellationRequested();
        row->SetItemsSource(programmes);
    } catch (const std::exception& error) {
        // A cancellation is expected when the letter or region changes or the page is left, so it
        // is neither logged nor shown.
        failed = !IsCallerCancellation(error, {token});
        if (failed)
            qInfo("The programmes of a title could not be loaded: %s", error.what());
    }
    // Reached after success, failure and cancellation alike. The row is held by this coroutine, so
    // it still exists even if the list was cleared or the page is gone.
    row->SetLoading(false);
    // The row keeps no items, so its next expansion asks again.
    if (failed && page && page->_isShown)
        co_await FailureDialogs::ShowFailure(TITLE_PROGRAMS_FAILED);
}

QCoro::Task<QList<SkyvProgramme>> SkyvaultPage::LoadProgramsByTitle(QString title, CancellationToken token)
{
    if (!_selectedRegion)
        throw InvalidOperationException(QStringLiteral("Nullable object must have a value."));
    // Region and services are local copies, and nothing of the page is used after the wait, so no
    // QPointer is needed here.
    const SkyvRegion region = *_selectedRegion;
    const std::shared_ptr<SkyvaultServices> skyvault = Skyvault();
    QList<SkyvProgramme> programmes = co_await skyvault->GetProgrammesByTitle(token, region, title);
    std::reverse(programmes.begin(), programmes.end());
    co_return programmes;
}

// ---- adding to the workspace ----

QCoro::Task<void> SkyvaultPage::gridviewMostPopular_ItemClick(SkyvProgramme programme)
{
    co_await ShowAddToWorkspace(this, std::move(programme));
}

QCoro::Task<void> SkyvaultPage::listviewPrograms_ItemClick(SkyvProgramme programme)
{
    co_await ShowAddToWorkspace(this, std::move(programme));
}

QCoro::Task<void> SkyvaultPage::ShowAddToWorkspace(QPointer<SkyvaultPage> page, SkyvProgramme programme)
{
    QPointer<AddToWorkspaceContentDialog> dialog = page->_contentdialogAddToWorkspace;
    if (!dialog || !page->_userLoginDetail)
        co_return;
    try {
        // The regions are passed as a pointer to the page's own list, which must stay alive while
        // the dialog uses it; the page owns the list and is the parent of the dialog.
        co_await dialog->ShowAsync(std::move(programme), &page->_regions, *page->_userLoginDetail);
    } catch (const std::exception& error) {
        // The dialog reports its own failures; one already open keeps the screen.
        qInfo("The add-to-workspace dialog could not be shown: %s", error.what());
    }
}

// The index is checked because the list may have been cleared or filled again since the click was
// made. The channel is handed over by value, so clearing the list later does not affect the load.
void SkyvaultPage::gridviewByChannels_ItemClickAt(int index)
{
    if (index >= 0 && index < _selectedRegionChannels.size())
        Start(gridviewByChannels_ItemClick(_selectedRegionChannels.at(index)), "gridviewByChannels_ItemClick");
}

void SkyvaultPage::gridviewMostPopular_ItemClickAt(int index)
{
    if (index >= 0 && index < _selectedRegionMostPopular.size())
        Start(gridviewMostPopular_ItemClick(_selectedRegionMostPopular.at(index)), "gridviewMostPopular_ItemClick");
}

// The index counts in the row's own order, in which the answer has already been reversed. A null
// row and an index outside it are ignored.
void SkyvaultPage::listviewPrograms_ItemClickAt(SkyvaultRow* row, int index)
{
    if (row && index >= 0 && index < row->Programs().size())
        Start(listviewPrograms_ItemClick(row->Programs().at(index)), "listviewPrograms_ItemClick");
}

// Finds the shared pointer that belongs to the plain one, so the coroutine keeps the row alive if
// the list is cleared during the load. A row no longer in the list is ignored.
void SkyvaultPage::ExpandableRowItem_TappedAt(SkyvaultRow* row)
{
    RowList* rows = SelectedRegionSelectedLetterPrograms();
    for (const std::shared_ptr<SkyvaultRow>& each : *rows) {
        if (each.get() == row) {
            Start(ExpandableRowItem_Tapped(each), "ExpandableRowItem_Tapped");
            return;
        }
    }
}

// ---- layout ----

void SkyvaultPage::rootGrid_Loaded()
{
    try {
        ApplyWindowWidthStates(_visualstategroupWindowWidth, [this](const VisualStateChangedEventArgs& e) {
            visualstategroupWindowWidth_CurrentStateChanged(e);
        });
    } catch (const std::exception& error) {
        // Without the application's resources the layout stays wide.
        qInfo("The width states are not applied: %s", error.what());
    }
}

void SkyvaultPage::visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e)
{
    // A repeated report of the same state would replace the panel, and with it the tile sizes, for
    // nothing.
    if (e.NewState == _lastWindowState)
        return;
    const bool narrow = e.NewState == NARROW;
    // Deleted only once control is back in the event loop, since the view may still use the old
    // panel until it is told of the new one.
    if (_mostPopularItemsPanel)
        _mostPopularItemsPanel->deleteLater();
    _mostPopularItemsPanel = (narrow ? _itemspaneltemplateMostPopularVideos_Narrow : _itemspaneltemplateMostPopularVideos)
                                 .LoadContent(this);
    OnPropertyChanged(QStringLiteral("MostPopularItemsPanel"));
    SetMostPopularItemTemplate(narrow ? TEMPLATE_NARROW : TEMPLATE_WIDE);
    _lastWindowState = e.NewState;
}

// False in the narrow state, whose template is made with false for the wrap grid.
bool SkyvaultPage::IsMostPopularPanelWrapGrid() const
{
    return _mostPopularItemsPanel && _mostPopularItemsPanel->IsWrapGrid();
}

// A grid not laid out yet (no width) keeps its tiles.
void SkyvaultPage::gridviewMostPopular_SizeChanged(double width)
{
    // The narrow list keeps its fixed row height; only the tiles of the wrap grid follow the
    // width.
    if (IsMostPopularPanelWrapGrid() && width > 0)
        UtilityFuncs::ComputeGridViewItemWidthHeight(_mostPopularItemsPanel, width, MOST_POPULAR_RATIO);
}

void SkyvaultPage::gridviewByChannels_SizeChanged(double width)
{
    // The channels keep the same panel in both width states, so the width is all there is to test.
    if (width > 0)
        UtilityFuncs::ComputeGridViewItemWidthHeight(_channelsItemsPanel, width, CHANNELS_RATIO);
}
