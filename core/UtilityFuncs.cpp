/*
 * Gathers helpers that keep no state of their own between calls: rating codes and resolutions are
 * translated through fixed tables, byte counts are formatted, e-mail addresses and domain names
 * are screened, a web address is probed, and Qt Quick views are refreshed and sized. The rating
 * functions first choose a table by region code and give an empty result for a region without one.
 * Text conversions of resolutions fall back to 720, whereas conversions to and from a pixel height
 * throw. Only the probe is asynchronous: it is a coroutine that resumes through the event loop, so
 * its thread must run one.
 */
#include "core/UtilityFuncs.h"

#include "platform/system/Errors.h"
#include "platform/system/Timing.h"

#include <QHostInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlComponent>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace {

// Codes must be given in upper case, because RatingToRatingId upper-cases its input before the
// lookup; a key such as "Exempt" would never be found.
UtilityFuncs::RatingMap Ratings(std::initializer_list<std::pair<const char*, qint16>> entries)
{
    UtilityFuncs::RatingMap map;
    for (const auto& [code, id] : entries)
        map.insert(QString::fromLatin1(code), id);
    return map;
}

// The pointer stays valid because each table is a static that is built on first use.
const UtilityFuncs::RatingMap* RatingsForRegion(const QString& region)
{
    if (region.compare(QLatin1String("AU"), Qt::CaseInsensitive) == 0)
        return &UtilityFuncs::RATINGS_TO_RATINGSID_MAP_AU();
    if (region.compare(QLatin1String("NZ"), Qt::CaseInsensitive) == 0)
        return &UtilityFuncs::RATINGS_TO_RATINGSID_MAP_NZ();
    if (region.compare(QLatin1String("GB"), Qt::CaseInsensitive) == 0)
        return &UtilityFuncs::RATINGS_TO_RATINGSID_MAP_UK();
    if (region.compare(QLatin1String("ZA"), Qt::CaseInsensitive) == 0)
        return &UtilityFuncs::RATINGS_TO_RATINGSID_MAP_ZA();
    return nullptr;
}

// The codes a region shows from each allowed-rating threshold on.
struct RatingStep
{
    // Inclusive: a level equal to the threshold already shows the codes.
    int threshold;
    QStringList codes;
};

// These codes are for display, so "Exempt" keeps its mixed case here while the id table holds
// "EXEMPT". The order of steps and codes is the order of the resulting list.
const QList<RatingStep>* RatingStepsForRegion(const QString& region)
{
    static const QList<RatingStep> au{{1, {"Exempt"}}, {3, {"G"}}, {7, {"PG", "M"}}, {31, {"MA15+", "R18+"}}};
    static const QList<RatingStep> nz{
        {3, {"G"}}, {7, {"PG", "R13", "M"}}, {31, {"R15"}}, {63, {"R16", "R18"}}};
    static const QList<RatingStep> gb{{3, {"U"}}, {7, {"PG", "12A"}}, {31, {"15", "18"}}};
    static const QList<RatingStep> za{
        {3, {"A"}}, {7, {"PG"}}, {15, {"7-9PG", "10", "10-12PG", "13"}}, {31, {"16", "18"}}};
    if (region.compare(QLatin1String("AU"), Qt::CaseInsensitive) == 0)
        return &au;
    if (region.compare(QLatin1String("NZ"), Qt::CaseInsensitive) == 0)
        return &nz;
    if (region.compare(QLatin1String("GB"), Qt::CaseInsensitive) == 0)
        return &gb;
    if (region.compare(QLatin1String("ZA"), Qt::CaseInsensitive) == 0)
        return &za;
    return nullptr;
}

// Lies above every threshold in the tables, so a level that reaches it shows all codes of the
// region as well.
constexpr int UNRATED_FROM_LEVEL = 255;

} // namespace

// The index is the power of 1024. SizeSuffix goes no further than index 6, "EB", since a 64-bit
// count ends below 16 EB.
const QStringList& UtilityFuncs::SizeSuffixes()
{
    static const QStringList suffixes{"bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    return suffixes;
}

const UtilityFuncs::RatingMap& UtilityFuncs::RATINGS_TO_RATINGSID_MAP_AU()
{
    static const RatingMap map =
        Ratings({{"EXEMPT", 1}, {"G", 2}, {"PG", 3}, {"M", 4}, {"MA15+", 5}, {"R18+", 6}});
    return map;
}

// Ids are not a ranking: R16 has 9 while R18 has 6, so they must not be compared to find the
// stricter rating.
const UtilityFuncs::RatingMap& UtilityFuncs::RATINGS_TO_RATINGSID_MAP_NZ()
{
    static const RatingMap map =
        Ratings({{"G", 2}, {"PG", 3}, {"R13", 8}, {"M", 4}, {"R15", 5}, {"R16", 9}, {"R18", 6}});
    return map;
}

const UtilityFuncs::RatingMap& UtilityFuncs::RATINGS_TO_RATINGSID_MAP_UK()
{
    static const RatingMap map = Ratings({{"U", 2}, {"PG", 3}, {"12A", 4}, {"15", 5}, {"18", 6}});
    return map;
}

// An id has a meaning only together with its region: "PG" is 2 here and 3 in the other tables.
const UtilityFuncs::RatingMap& UtilityFuncs::RATINGS_TO_RATINGSID_MAP_ZA()
{
    static const RatingMap map = Ratings(
        {{"A", 1}, {"PG", 2}, {"7-9PG", 3}, {"10", 4}, {"10-12PG", 5}, {"13", 6}, {"16", 7}, {"18", 8}});
    return map;
}

// Gives 0 for an unknown region and for an unknown code alike; no table uses 0 as an id. "au" with
// "ma15+" gives 5. The text is not trimmed, so a code with a space around it is unknown.
qint16 UtilityFuncs::RatingToRatingId(const QString& region, const QString& rating)
{
    const RatingMap* map = RatingsForRegion(region);
    if (!map)
        return 0;
    // Invariant case folding: a locale's own rules (the Turkish dotless i) must not change a code.
    return map->value(rating.toUpper(), 0);
}

// Steps add up: in "NZ" a level of 40 passes 3, 7 and 31 but not 63, giving G, PG, R13, M and R15.
QStringList UtilityFuncs::EnumerateRatingsForRegionAndUserAllowedRatingLevel(const QString& region,
                                                                             int userallowedrating)
{
    const QList<RatingStep>* steps = RatingStepsForRegion(region);
    // A region without a table gets an empty list, without even "Unrated".
    if (!steps)
        return {};
    QStringList ratings;
    for (const RatingStep& step : *steps) {
        if (userallowedrating >= step.threshold)
            ratings += step.codes;
    }
    // Level 0 is below every threshold, so its list holds "Unrated" alone.
    if (userallowedrating == 0 || userallowedrating >= UNRATED_FROM_LEVEL)
        ratings.append(QStringLiteral("Unrated"));
    return ratings;
}

// The match is exact. "720" has no branch of its own and takes the fallback, as do "1080p" and the
// empty text.
PlaybackResolutions UtilityFuncs::StringToPlaybackResolution(const QString& resolution)
{
    if (resolution == QLatin1String("240"))
        return PlaybackResolutions::_240p;
    if (resolution == QLatin1String("360"))
        return PlaybackResolutions::_360p;
    if (resolution == QLatin1String("480"))
        return PlaybackResolutions::_480p;
    if (resolution == QLatin1String("1080"))
        return PlaybackResolutions::_1080p;
    return PlaybackResolutions::_720p;
}

QString UtilityFuncs::PlaybackResolutionToString(PlaybackResolutions resolution)
{
    switch (resolution) {
    case PlaybackResolutions::_240p:
        return QStringLiteral("240");
    case PlaybackResolutions::_360p:
        return QStringLiteral("360");
    case PlaybackResolutions::_480p:
        return QStringLiteral("480");
    case PlaybackResolutions::_720p:
        return QStringLiteral("720");
    case PlaybackResolutions::_1080p:
        return QStringLiteral("1080");
    }
    // Reached only by a value outside the enumeration, for example one cast from a stored number.
    return QStringLiteral("720");
}

// Only three sizes exist for recording, so "240" and "360" read as 720p here, unlike for playback.
RecordingResolutions UtilityFuncs::StringToRecordingResolution(const QString& resolution)
{
    if (resolution == QLatin1String("480"))
        return RecordingResolutions::_480p;
    if (resolution == QLatin1String("1080"))
        return RecordingResolutions::_1080p;
    return RecordingResolutions::_720p;
}

QString UtilityFuncs::RecordingResolutionToString(RecordingResolutions resolution)
{
    switch (resolution) {
    case RecordingResolutions::_480p:
        return QStringLiteral("480");
    case RecordingResolutions::_720p:
        return QStringLiteral("720");
    case RecordingResolutions::_1080p:
        return QStringLiteral("1080");
    }
    return QStringLiteral("720");
}

// A height has no fallback: a value outside the enumeration throws instead of passing for 720.
int UtilityFuncs::RecordingResolutionToVideoHeight(RecordingResolutions resolution)
{
    switch (resolution) {
    case RecordingResolutions::_480p:
        return 480;
    case RecordingResolutions::_720p:
        return 720;
    case RecordingResolutions::_1080p:
        return 1080;
    }
    throw NotSupportedException(QStringLiteral("State error: Unknown resolution"));
}

// Accepts exactly the heights that RecordingResolutionToVideoHeight gives; a height in between,
// such as 600, throws rather than being rounded.
RecordingResolutions UtilityFuncs::VideoHeightToRecordingResolution(int height)
{
    switch (height) {
    case 480:
        return RecordingResolutions::_480p;
    case 720:
        return RecordingResolutions::_720p;
    case 1080:
        return RecordingResolutions::_1080p;
    default:
        throw NotSupportedException(QStringLiteral("State error: Unknown resolution height"));
    }
}

std::shared_ptr<WebPlayerResolution>
UtilityFuncs::FindBestResolutionMatch(const WebPlayerResolutions& chapterResolutions,
                                      PlaybackResolutions* preferredResolution)
{
    // Tested before the dereference; apart from this refusal both overloads give the same match.
    if (!preferredResolution)
        throw ArgumentNullException(QStringLiteral("preferredResolution"));
    return WebPlayerResolutions::FindBestResolutionMatch(chapterResolutions, *preferredResolution);
}

std::shared_ptr<WebPlayerResolution>
UtilityFuncs::FindBestResolutionMatch(const WebPlayerResolutions& chapterResolutions,
                                      PlaybackResolutions preferredResolution)
{
    return WebPlayerResolutions::FindBestResolutionMatch(chapterResolutions, preferredResolution);
}

QString UtilityFuncs::SizeSuffix(quint64 value)
{
    // Zero skips the locale, so it is written with a point even where the decimal sign is a comma.
    if (value == 0)
        return QStringLiteral("0.0 bytes");
    // The power of 1024 counted exactly: a floating-point logarithm can land just below a
    // whole power and name the smaller unit.
    int power = 0;
    // The limit of 6 keeps the shift at 60 bits at most; the next step would shift a 64-bit value
    // by 70, which is undefined.
    while (power + 1 < SizeSuffixes().size() && power < 6 && value >= (quint64(1) << (10 * (power + 1))))
        ++power;
    // Tenths, rounded half away from zero, in integers wide enough for the largest count.
    const unsigned __int128 divisor = static_cast<unsigned __int128>(1) << (10 * power);
    // 1536 has power 1: (15360 + 512) / 1024 is 15, shown as 1.5 KB. The unit is chosen before
    // rounding, so 1048575 stays in KB and gives 10240 tenths, that is 1024.0 KB with the locale's
    // grouping.
    const unsigned __int128 tenths = (static_cast<unsigned __int128>(value) * 10 + divisor / 2) / divisor;
    const QLocale locale;
    return QStringLiteral("%1%2%3 %4")
        .arg(locale.toString(static_cast<qulonglong>(tenths / 10)), locale.decimalPoint(),
             locale.toString(static_cast<int>(tenths % 10)), SizeSuffixes().at(power));
}

// A quick screen of the form only: exactly one '@', no white space inside, and a first character
// that is not an ASCII digit, underscore, hyphen or dot. White space around the address is
// tolerated.
bool UtilityFuncs::IsLikelyAnEmailAddress(const QString& email)
{
    // Null is a caller's error, while an empty text is merely false, as it holds no '@'.
    if (email.isNull())
        throw ArgumentNullException(QStringLiteral("email"));
    const QString trimmed = email.trimmed();
    if (trimmed.count(QLatin1Char('@')) != 1)
        return false;
    for (const QChar c : trimmed) {
        if (c.isSpace())
            return false;
    }
    // at(0) is valid because the text holds at least the '@'.
    const QChar first = trimmed.at(0);
    return first != QLatin1Char('_') && first != QLatin1Char('-') && first != QLatin1Char('.') &&
           !(first >= QLatin1Char('0') && first <= QLatin1Char('9'));
}

bool UtilityFuncs::IsDomainJoined()
{
    return IsDomainJoined([] { return QHostInfo::localDomainName(); });
}

// Judges by the DNS domain name alone. The source is passed in so that a caller can supply another
// one; an empty function object counts as not joined.
bool UtilityFuncs::IsDomainJoined(const std::function<QString()>& localDomainName)
{
    try {
        if (!localDomainName)
            return false;
        QString domain = localDomainName().trimmed().toLower();
        // A fully qualified name may end in a dot. Without this "localdomain." would miss the
        // comparison with the placeholder below; a lone "." becomes empty and gives false.
        while (domain.endsWith(QLatin1Char('.')))
            domain.chop(1);
        // Placeholders that resolvers carry without any network naming the machine.
        return !domain.isEmpty() && domain != QLatin1String("localdomain") &&
               domain != QLatin1String("local");
    } catch (...) {
        // A source that throws counts as not joined, so no exception reaches the caller.
        return false;
    }
}

namespace {

// Resumes the probe once: headers arrived, the reply ended, the time-out or the caller's token.
class ProbeWaiter : public QObject
{
    Q_OBJECT
signals:
    // May be posted more than once, for example by the time-out and by the answer; the first one
    // resumes the probe. Q_OBJECT in a source file is also why the .moc file is included at the
    // end.
    void Done();
};

// The status of the answer once its headers are in: nullopt while a redirect is still being
// followed, or while nothing arrived yet.
std::optional<int> SettledStatus(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    // A redirect that the manager follows is not the answer yet; one it refuses ends the
    // reply with an error.
    const int code = status.toInt();
    if (code >= 300 && code < 400 && reply->hasRawHeader("Location"))
        return std::nullopt;
    // A 3xx without a Location header, such as 304, cannot be followed and so counts as the
    // answer.
    return code;
}

// Lets unique_ptr own network objects whose signals may still be on the stack: deletion waits for
// the event loop.
struct DeleteLater
{
    void operator()(QObject* object) const
    {
        if (object)
            object->deleteLater();
    }
};

} // namespace

// Asks for the first bytes of the file and waits for whichever comes first: settled headers, the
// end of the reply, the time-out or cancellation. Only a 2xx status gives true; a network failure
// or a time-out gives false, and cancellation throws OperationCanceledException. The arguments are
// taken by value because the coroutine can outlive the caller's own.
QCoro::Task<bool> UtilityFuncs::DoesRemoteFileExists(CancellationToken cancelToken, QString fileurl)
{
    cancelToken.ThrowIfCancellationRequested();
    const QUrl url(fileurl, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // The manager would also serve schemes such as file: and data:, which are no remote files.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return false;

    // A manager of its own: no cookies, cache or connections shared with other calls.
    std::unique_ptr<QNetworkAccessManager, DeleteLater> manager(new QNetworkAccessManager);
    manager->setCookieJar(nullptr);
    QNetworkRequest request(url);
    // Five bytes are enough to get a status. A server that honours the range answers 206, one that
    // ignores it answers 200; both count as present.
    request.setRawHeader("Range", "bytes=0-4");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    // Every wake-up goes through the event loop: the probe never resumes inside the reply's,
    // the timer's or the token's own call, and so never deletes them under their feet.
    ProbeWaiter waiter;
    // The waiter lives in the coroutine's frame while copies of wake are held elsewhere; the
    // pointer turns null when the frame goes.
    QPointer<ProbeWaiter> guard(&waiter);
    const auto wake = [guard] {
        QMetaObject::invokeMethod(
            guard,
            [guard] {
                if (guard)
                    emit guard->Done();
            },
            Qt::QueuedConnection);
    };
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    // The flag is set before the wake-up is posted, so the resumed probe can tell a time-out from
    // an answer.
    QObject::connect(&timer, &QTimer::timeout, &waiter, [&timedOut, wake] {
        timedOut = true;
        wake();
    });
    // Cancel() may run on another thread; wake() only posts.
    auto registration = cancelToken.Register(wake);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(manager->get(request));
    QNetworkReply* raw = reply.get();
    // The status is read while the reply emits: its headers change with every redirect.
    bool settled = false;
    // Once settled, an empty status means that the reply ended without any HTTP answer, as when
    // the host is not found.
    std::optional<int> answerStatus;
    // The first result stands: after headers with 206, a connection that breaks in the body no
    // longer changes the outcome.
    const auto settle = [&settled, &answerStatus, wake](std::optional<int> status) {
        if (settled)
            return;
        settled = true;
        answerStatus = status;
        wake();
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &waiter, [raw, settle] {
        if (const auto status = SettledStatus(raw))
            settle(status);
    });
    // Takes whatever status there is, including a 3xx that the manager refused to follow, which
    // then gives false.
    QObject::connect(raw, &QNetworkReply::finished, &waiter, [raw, settle] {
        const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        settle(status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt);
    });
    // Started once, so the limit spans all redirects together and not each hop.
    timer.start(Timing::Scaled(REMOTE_FILE_PROBE_TIMEOUT));

    // Done cannot be missed between the request and this line, because wake only posts and the
    // event loop does not run in between.
    co_await qCoro(&waiter, &ProbeWaiter::Done);

    timer.stop();
    registration.Dispose();
    // Must come before abort(), which emits finished() at once and would otherwise run the handler
    // and record a result after a time-out.
    QObject::disconnect(raw, nullptr, &waiter, nullptr);
    // The body is not wanted, whatever the server chose to send.
    if (!raw->isFinished())
        raw->abort();

    // Cancellation takes precedence over an answer or a time-out that arrived before the probe
    // resumed.
    if (cancelToken.IsCancellationRequested())
        throw OperationCanceledException();
    // A time-out also wins over a status that came in after the timer fired but before the probe
    // resumed.
    if (timedOut || !settled || !answerStatus)
        co_return false;
    co_return *answerStatus >= 200 && *answerStatus <= 299;
}

// Makes the view build its items anew by taking its delegate away and giving it back, with the
// view hidden meanwhile and, on request, the scroll position put back afterwards.
void UtilityFuncs::ReevaluateItemTemplateSelector(QQuickItem* view, bool restoreScrollPos)
{
    if (!view)
        throw ArgumentNullException(QStringLiteral("view"));
    const qreal opacity = view->opacity();
    view->setOpacity(0);

    // Qt Quick views are their own scroll viewers; a ScrollView holds one inside.
    QObject* scroller = nullptr;
    if (restoreScrollPos) {
        // Searches depth first, the view itself before its children, and stops at the first item
        // that has a contentY property.
        QList<QQuickItem*> pending{view};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->property("contentY").isValid()) {
                scroller = item;
                break;
            }
            pending = item->childItems() + pending;
        }
    }
    // Read before the delegate changes, since removing the items can move the content.
    const QVariant contentX = scroller ? scroller->property("contentX") : QVariant();
    const QVariant contentY = scroller ? scroller->property("contentY") : QVariant();

    const QVariant delegate = view->property("delegate");
    // Assigning the same component again would be no change, so null has to come in between.
    view->setProperty("delegate", QVariant::fromValue<QQmlComponent*>(nullptr));
    view->setProperty("delegate", delegate);

    if (scroller) {
        // Going through zero makes the saved position a real change even if the view still reports
        // the old one.
        scroller->setProperty("contentX", 0.0);
        scroller->setProperty("contentY", 0.0);
        scroller->setProperty("contentX", contentX);
        scroller->setProperty("contentY", contentY);
    }
    view->setOpacity(opacity);
}

// Fits as many whole columns as the tile width allows and stretches them to fill the row. With a
// current width of 300, a desired 200, 1100 available and a ratio of 2, there are 5 columns of 220
// by 110.
UtilityFuncs::GridItemSize UtilityFuncs::ComputeGridViewItemWidthHeight(double currentItemWidth,
                                                                        double desiredItemWidth,
                                                                        double newItemWidth,
                                                                        double ratioWidthToHeight)
{
    GridItemSize size;
    if (std::isnan(currentItemWidth))
        return size;
    // Without a desired width the current one is all there is to go by.
    const double tileWidth =
        std::isnan(desiredItemWidth) ? currentItemWidth : std::min(currentItemWidth, desiredItemWidth);
    // Written as negated comparisons so that NaN is caught too; "value <= 0" would let it pass.
    if (!(tileWidth > 0) || !(ratioWidthToHeight > 0) || !(newItemWidth > 0))
        return size;
    const double columns = std::floor(newItemWidth / tileWidth);
    // A row narrower than one tile gives 0 columns, which must not reach the division.
    if (columns < 1)
        return size;
    size.ItemWidth = newItemWidth / columns;
    size.ItemHeight = size.ItemWidth / ratioWidthToHeight;
    return size;
}

// The width written here is read back as the current one next time. The desired width in Tag keeps
// tiles from growing: after 220 is stored, the smaller 200 is used again.
void UtilityFuncs::ComputeGridViewItemWidthHeight(QObject* control, double newItemWidth,
                                                  double ratioWidthToHeight)
{
    if (!control)
        throw ArgumentNullException(QStringLiteral("control"));
    // A missing property or a text that is no number becomes NaN, which the calculation takes as
    // no width given.
    const auto number = [](const QVariant& value) {
        bool ok = false;
        const double result = value.toDouble(&ok);
        return ok ? result : std::numeric_limits<double>::quiet_NaN();
    };
    const GridItemSize size =
        ComputeGridViewItemWidthHeight(number(control->property("ItemWidth")),
                                       number(control->property("Tag")), newItemWidth, ratioWidthToHeight);
    // Written even when no size could be computed; the control then gets the initial values of
    // GridItemSize.
    control->setProperty("ItemWidth", size.ItemWidth);
    control->setProperty("ItemHeight", size.ItemHeight);
}

#include "UtilityFuncs.moc"
