/*
 * Turns an address into a playing GIF on a QML painted item. A change of address drops the current
 * presenter and any load under way; UpdateSource then gets the bytes from disk, resources or the
 * network, ShowLoaded has them decoded on a worker thread, and ShowDecoded installs a new
 * GifPresenter whose updates become partial repaints. The _load counter ties the asynchronous
 * steps together: delayed calls carry the number they began with and give up once the counter has
 * moved on.
 */
#include "components/controls/GifViewControl.h"

#include "components/controls/Stretch.h"
#include "core/App.h"
#include "platform/diagnostics/TelemetryClient.h"
#include "platform/system/Errors.h"
#include "platform/ui/WindowHost.h"

#include <QFile>
#include <QFutureWatcher>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QQuickWindow>
#include <QTimer>
#include <QtConcurrent>

namespace {

// The file behind a local or packaged address, or empty for another scheme.
QString LocalPath(const QUrl& source)
{
    if (source.isLocalFile())
        return source.toLocalFile();
    const QString scheme = source.scheme().toLower();
    if (scheme == QLatin1String("qrc"))
        return QLatin1Char(':') + source.path();
    if (scheme == QLatin1String("ms-appx"))
        return QLatin1Char(':') + source.path();
    return {};
}

bool IsGif(QString contentType)
{
    // Parameters and letter case don't count: "Image/GIF; q=1" is reduced to "image/gif".
    contentType = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return contentType == QLatin1String("image/gif");
}

QString UnsupportedContentType(const QString& contentType)
{
    return QStringLiteral("Unsupported content type: ") + contentType;
}

} // namespace

GifViewControl::GifViewControl(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    if (WindowHost* window = WindowHost::Current())
        connect(window, &WindowHost::VisibilityChanged, this, &GifViewControl::Window_VisibilityChanged);
}

GifViewControl::~GifViewControl()
{
    // Cuts off a running reply while the members its handler uses are still alive.
    CancelLoad();
}

void GifViewControl::SetStretch(int stretch)
{
    if (_stretch == stretch)
        return;
    _stretch = stretch;
    emit stretchChanged();
    update();
}

void GifViewControl::SetUriSource(const QUrl& source)
{
    if (_uriSource == source)
        return;
    _uriSource = source;
    emit uriSourceChanged();
    OnSourcePropertyChanged();
}

void GifViewControl::SetAutoPlay(bool autoPlay)
{
    if (_autoPlay == autoPlay)
        return;
    // Only the flag changes here; GifImage_Loaded reads it when the item enters a window.
    _autoPlay = autoPlay;
    emit autoPlayChanged();
}

void GifViewControl::StartAnimation()
{
    if (_gifPresenter)
        _gifPresenter->StartAnimation();
}

void GifViewControl::StopAnimation()
{
    if (_gifPresenter)
        _gifPresenter->StopAnimation();
}

void GifViewControl::CancelLoad()
{
    // Queued starts and running decodings can't be recalled; moving the counter makes them stale,
    // and they return when they compare their number.
    ++_load;
    if (_reply) {
        // abort() emits finished synchronously. Clearing _reply and disconnecting first keeps
        // OnReplyFinished from running inside this call, so the reply has to be released here
        // instead.
        QNetworkReply* reply = _reply;
        _reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void GifViewControl::OnSourcePropertyChanged()
{
    if (_gifPresenter)
        _gifPresenter->StopAnimation();
    // Must come before _load is captured below: the delayed call then carries the new number, and
    // of two quick changes only the second passes the test in UpdateSource.
    CancelLoad();
    _gifPresenter.reset();
    setImplicitSize(0, 0);
    update();
    if (_uriSource.isEmpty())
        return;
    // Loads begin on the next turn, so gifImageLoaded always comes after the setter returned.
    const quint64 load = _load;
    QTimer::singleShot(0, this, [this, load] { UpdateSource(load); });
}

void GifViewControl::UpdateSource(quint64 load)
{
    if (load != _load)
        return;
    const QString scheme = _uriSource.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (!_network)
            _network = new QNetworkAccessManager(this);
        QNetworkRequest request(_uriSource);
        // Bypasses the cache, so each web load asks the server.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        _reply = _network->get(request);
        QNetworkReply* reply = _reply;
        connect(reply, &QNetworkReply::finished, this, [this, load, reply] { OnReplyFinished(load, reply); });
        return;
    }
    const QString path = LocalPath(_uriSource);
    if (path.isEmpty()) {
        ReportLoadFailure(QStringLiteral("Unsupported address scheme: ") + scheme);
        return;
    }
    QFile file(path);
    if (!file.exists())
        return; // a missing file ends quietly
    // A local file's type is judged by its name alone; its bytes are first examined by the
    // decoder.
    const QString contentType = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    if (!IsGif(contentType)) {
        ReportLoadFailure(UnsupportedContentType(contentType));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ReportLoadFailure(file.errorString());
        return;
    }
    ShowLoaded(load, file.readAll());
}

void GifViewControl::OnReplyFinished(quint64 load, QNetworkReply* reply)
{
    // Stands before every return so that stale, missing and failed replies are freed too. The
    // deletion is deferred, so the reply stays readable below.
    reply->deleteLater();
    if (_reply == reply)
        _reply = nullptr;
    if (load != _load)
        return;
    // Without an HTTP answer the attribute is invalid and status becomes 0; such failures are
    // caught by the error test further down.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 404 || reply->error() == QNetworkReply::ContentNotFoundError)
        return; // a missing file ends quietly
    if (reply->error() != QNetworkReply::NoError) {
        ReportLoadFailure(reply->errorString());
        return;
    }
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (!IsGif(contentType)) {
        ReportLoadFailure(UnsupportedContentType(contentType));
        return;
    }
    ShowLoaded(load, reply->readAll());
}

void GifViewControl::ShowLoaded(quint64 load, const QByteArray& data)
{
    if (load != _load)
        return;
    // Decoding every frame may take a while: it runs off the UI thread.
    struct Outcome
    {
        // Null means that decoding failed and error holds the reason.
        std::shared_ptr<const GifPresenter::Decoded> decoded;
        QString error;
    };
    // A child of this item, so a result that comes after the item's destruction is delivered to no
    // one. The handler is connected before setFuture so that a quickly finished decoding isn't
    // missed.
    auto* decoding = new QFutureWatcher<Outcome>(this);
    connect(decoding, &QFutureWatcherBase::finished, this, [this, load, decoding] {
        decoding->deleteLater();
        const Outcome outcome = decoding->result();
        // The address may have changed while the worker ran.
        if (load != _load)
            return;
        if (!outcome.decoded) {
            ReportLoadFailure(outcome.error);
            return;
        }
        ShowDecoded(outcome.decoded);
    });
    // The worker holds its own QByteArray and touches no member, so it needs no lock and may
    // outlive the item. Exceptions become text here, which gives the finished handler an ordinary
    // result.
    decoding->setFuture(QtConcurrent::run([data]() -> Outcome {
        try {
            return {GifPresenter::Decode(data), {}};
        } catch (const Exception& error) {
            return {nullptr, error.Message()};
        }
    }));
}

void GifViewControl::ShowDecoded(std::shared_ptr<const GifPresenter::Decoded> decoded)
{
    auto presenter = std::make_unique<GifPresenter>();
    try {
        // The presenter is still local: if this throws, _gifPresenter stays null and HasImage()
        // false.
        presenter->Initialize(std::move(decoded));
    } catch (const Exception& error) {
        ReportLoadFailure(error.Message());
        return;
    }
    _gifPresenter = std::move(presenter);
    connect(_gifPresenter.get(), &GifPresenter::ImageUpdated, this, &GifViewControl::OnImageUpdated);
    setImplicitSize(_gifPresenter->Properties().PixelWidth, _gifPresenter->Properties().PixelHeight);
    // Outside a window the start is left to GifImage_Loaded.
    if (_isLoaded)
        _gifPresenter->StartAnimation();
    update();
    // Sent last, when image, size and playback are in place, because it is also the change signal
    // of hasImage.
    emit gifImageLoaded(this);
}

void GifViewControl::ReportLoadFailure(const QString& reason) const
{
    qInfo().noquote() << "GIF not shown:" << reason;
    if (App* app = App::Current())
        app->Telemetry().TrackEvent(QStringLiteral("GifLoadFailed"), {{QStringLiteral("Reason"), reason}});
}

void GifViewControl::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // The previous window must be let go first, or the loss of its scene graph would still
    // recreate the surfaces here. Disconnecting the initial, empty connection does nothing.
    disconnect(_sceneGraphConnection);
    if (value.window) {
        _sceneGraphConnection = connect(value.window, &QQuickWindow::sceneGraphInvalidated, this,
                                        &GifViewControl::CompositionTarget_SurfaceContentsLost);
        GifImage_Loaded();
    } else {
        GifImage_Unloaded();
    }
}

void GifViewControl::GifImage_Loaded()
{
    _isLoaded = true;
    if (_autoPlay)
        StartAnimation();
}

void GifViewControl::GifImage_Unloaded()
{
    _isLoaded = false;
    StopAnimation();
}

void GifViewControl::Window_VisibilityChanged(bool visible)
{
    if (visible)
        StartAnimation();
    else
        StopAnimation();
}

// Qt emits the signal on the render thread when there is one; as this item lives on the UI thread,
// the call is then queued there.
void GifViewControl::CompositionTarget_SurfaceContentsLost()
{
    if (_gifPresenter)
        _gifPresenter->RecreateSurfaces();
    update();
}

// Centres the scaled image in the item. A 200x100 image in a 400x400 item gives 400x200 at (0,
// 100) for Uniform and 800x400 at (-200, 0) for UniformToFill; unscaled it lies at (100, 150).
QRectF GifViewControl::TargetRect() const
{
    if (!_gifPresenter)
        return {};
    const QSizeF image(_gifPresenter->Properties().PixelWidth, _gifPresenter->Properties().PixelHeight);
    const QSizeF box = size();
    QSizeF shown = image;
    switch (_stretch) {
    case ::Stretch::Fill:
        shown = box;
        break;
    case ::Stretch::Uniform:
        shown = image.scaled(box, Qt::KeepAspectRatio);
        break;
    case ::Stretch::UniformToFill:
        shown = image.scaled(box, Qt::KeepAspectRatioByExpanding);
        break;
    default:
        break;
    }
    return QRectF(QPointF((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2), shown);
}

void GifViewControl::OnImageUpdated(const QRect& rect)
{
    const QRectF target = TargetRect();
    if (!_gifPresenter || target.isEmpty())
        return;
    const double sx = target.width() / _gifPresenter->Properties().PixelWidth;
    const double sy = target.height() / _gifPresenter->Properties().PixelHeight;
    // Maps image pixels to item coordinates. With the 200x100 image shown Uniform in 400x400, both
    // factors are 2 and the rectangle (10, 20, 30x40) becomes (20, 140, 60x80).
    const QRectF changed(target.x() + rect.x() * sx, target.y() + rect.y() * sy, rect.width() * sx, rect.height() * sy);
    // Rounded outwards and grown by one pixel per side, since smooth scaling blends neighbouring
    // pixels across the edge.
    update(changed.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void GifViewControl::paint(QPainter* painter)
{
    if (!_gifPresenter)
        return;
    // A UniformToFill target can be larger than the item and must be cut at its edges.
    painter->setClipRect(boundingRect());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, _stretch != ::Stretch::None);
    painter->drawImage(TargetRect(), _gifPresenter->ShownImage());
}
