/*
 * Lets the user open a downloaded copy of one video resource, or hands its address to the desktop.
 * The page index and the held resource together decide the buttons, which one selection handler
 * works out again after a change to either. Open copies the resource, moves to page 1 and starts a
 * detached coroutine that ends the previous open, downloads the file and launches it. Closing
 * clears the resource but leaves that download running; a newer open or the dialog's destruction
 * cancels it. Ordinary download failures come back as an empty path and a cancellation as an
 * exception, so a cancelled open ends without a message.
 */
#include "components/dialogs/OpenOrSaveVideoResourceContentDialog.h"

#include "core/MIMEAssistant.h"
#include "platform/storage/ApplicationData.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/system/Timing.h"
#include "platform/system/WebAddress.h"
#include "platform/ui/Launcher.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTimer>
#include <QUuid>
#include <qcoro/qcoronetworkreply.h>

namespace {

// What the reply keeps unread at most: the body goes to the file as it arrives.
constexpr qint64 READ_BUFFER_SIZE = 256 * 1024;

// A type that matches nothing here is refused. For example, image/png passes by its prefix and
// text/html matches nothing, while image/svg+xml is turned away although it is an image, since SVG
// can carry script.
bool IsOpenableType(const QString& mimeType)
{
    static const QStringList exact{
        QStringLiteral("application/pdf"),          QStringLiteral("application/msword"),
        QStringLiteral("application/vnd.ms-excel"), QStringLiteral("application/vnd.ms-powerpoint"),
        QStringLiteral("text/plain"),               QStringLiteral("text/rtf"),
    };
    if (exact.contains(mimeType))
        return true;
    if (mimeType.startsWith(QLatin1String("application/vnd.openxmlformats-officedocument.")))
        return true;
    if (mimeType.startsWith(QLatin1String("image/")))
        return mimeType != QLatin1String("image/svg+xml");
    return mimeType.startsWith(QLatin1String("audio/")) || mimeType.startsWith(QLatin1String("video/"));
}

bool IsSuccessStatus(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200 && status.toInt() <= 299;
}

} // namespace

OpenOrSaveVideoResourceContentDialog::OpenOrSaveVideoResourceContentDialog(QObject* parent) : ContentDialog(parent)
{
    SetDefaultStyleKey(QString::fromLatin1(staticMetaObject.className()));
}

OpenOrSaveVideoResourceContentDialog::~OpenOrSaveVideoResourceContentDialog()
{
    // The page that held the dialog is gone: so is the reason to open its download.
    if (_cancelTokenSourceOpenOrSaveResource && !_cancelTokenSourceOpenOrSaveResource->IsDisposed())
        _cancelTokenSourceOpenOrSaveResource->Cancel();
}

// Returns the lower-cased key itself, because the download appends it to the file name as it is,
// without adding a dot.
QString OpenOrSaveVideoResourceContentDialog::OpenableExtension(const QString& ext)
{
    const QString key = ext.toLower();
    const auto& types = UtilityFuncs::MIMEAssistant::MIMETypesDictionary();
    const auto found = types.constFind(key);
    return found != types.constEnd() && IsOpenableType(found.value()) ? key : QString();
}

void OpenOrSaveVideoResourceContentDialog::SetContentsSelectedIndex(int index)
{
    DialogSupport::SetContentsSelectedIndex(*this, _ContentsSelectedIndex, index,
                                            &OpenOrSaveVideoResourceContentDialog::pivotOpenOrSaveResource_SelectionChanged);
}

void OpenOrSaveVideoResourceContentDialog::SetVideoResource(std::optional<::VideoResource> videoResource)
{
    _VideoResource = std::move(videoResource);
    OnPropertyChanged(QStringLiteral("VideoResource"));
    // Open follows the resource on the resource page.
    pivotOpenOrSaveResource_SelectionChanged();
}

// Uses the same type test as the download, so Open is not offered for a type refused there. The
// address is not looked at until the download starts.
bool OpenOrSaveVideoResourceContentDialog::CanOpen() const
{
    return _VideoResource && !OpenableExtension(_VideoResource->Ext).isEmpty();
}

void OpenOrSaveVideoResourceContentDialog::OnApplyTemplate()
{
    ContentDialog::OnApplyTemplate();
    DialogSupport::SubscribeOwnEvents(this, &OpenOrSaveVideoResourceContentDialog::OpenOrSaveVideoResourceContentDialog_Closed,
                                      &OpenOrSaveVideoResourceContentDialog::OpenOrSaveVideoResourceContentDialog_PrimaryButtonClick);
    pivotOpenOrSaveResource_SelectionChanged();
}

// Page 1 is where a click on Open leaves the dialog, with the primary button disabled. An index
// outside the two pages, such as the initial -1, leaves the buttons as they are.
void OpenOrSaveVideoResourceContentDialog::pivotOpenOrSaveResource_SelectionChanged()
{
    switch (_ContentsSelectedIndex) {
    case 0:
        SetIsPrimaryButtonEnabled(CanOpen());
        SetPrimaryButtonText(QStringLiteral("Open"));
        SetIsSecondaryButtonEnabled(true);
        SetSecondaryButtonText(QStringLiteral("Cancel"));
        break;
    case 1:
        SetIsPrimaryButtonEnabled(false);
        SetPrimaryButtonText(QString());
        SetIsSecondaryButtonEnabled(true);
        SetSecondaryButtonText(QStringLiteral("Cancel"));
        break;
    default:
        break;
    }
}

QCoro::Task<void> OpenOrSaveVideoResourceContentDialog::ShowAsync(::VideoResource videoResource)
{
    SetContentsSelectedIndex(0);
    SetVideoResource(std::move(videoResource));
    co_await ContentDialog::ShowAsync();
}

void OpenOrSaveVideoResourceContentDialog::OpenOrSaveVideoResourceContentDialog_PrimaryButtonClick(
    ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs>)
{
    // Taken now: the closing that follows this handler clears the resource.
    if (!_VideoResource)
        return;
    const ::VideoResource resource = *_VideoResource;
    SetContentsSelectedIndex(1);
    // The newest open holds the field at once, so each one is cancelled by the one after it.
    DialogSupport::Source previous = std::move(_cancelTokenSourceOpenOrSaveResource);
    _cancelTokenSourceOpenOrSaveResource = std::make_shared<CancellationTokenSource2>();
    Tasks::RunDetached(Open(resource, std::move(previous),
                            _cancelTokenSourceOpenOrSaveResource),
                       QStringLiteral("opening a video resource"));
}

QCoro::Task<void> OpenOrSaveVideoResourceContentDialog::Open(::VideoResource resource,
                                                             DialogSupport::Source previous,
                                                             DialogSupport::Source source)
{
    const CancellationToken token = source->Token();
    // Goes on once the click has closed the dialog, so that a message can be shown.
    co_await Tasks::Delay(std::chrono::milliseconds(0));
    // The earlier open is ended before this one downloads. If this one is cancelled during the
    // wait, the first statement of DownloadFileToTemporary throws before a file is made.
    co_await DialogSupport::CancelWaitAndDispose(std::move(previous));
    // A co_await is not allowed inside a catch block, so the outcome is kept here and the message
    // shown afterwards. It stays false for an empty path, a failed launch or an exception other
    // than the cancellation.
    bool success = false;
    try {
        const QString path = co_await source->AttachTask(DownloadFileToTemporary(std::move(resource), token));
        if (!path.trimmed().isEmpty())
            success = co_await Launcher::Current().LaunchFileAsync(path);
    } catch (const std::exception& error) {
        if (IsCallerCancellation(error, {token}))
            co_return;
        qInfo("A video resource could not be opened: %s", error.what());
    }
    if (!success)
        co_await DialogSupport::ShowMessageAsync(OPEN_FAILED_TEXT, OPEN_FAILED_TITLE);
}

QCoro::Task<QString> OpenOrSaveVideoResourceContentDialog::DownloadFileToTemporary(::VideoResource videoResource,
                                                                                   CancellationToken cancelToken)
{
    cancelToken.ThrowIfCancellationRequested();
    const QString extension = OpenableExtension(videoResource.Ext);
    // Strict parsing makes a malformed address invalid instead of repairing it.
    const QUrl address(videoResource.FileUrl.trimmed(), QUrl::StrictMode);
    if (extension.isEmpty() || !WebAddress::IsWebAddress(address)) {
        qInfo("A video resource of type '%s' at a %s address is not downloaded", qPrintable(videoResource.Ext),
              address.scheme().isEmpty() ? "relative" : qPrintable(address.scheme()));
        co_return QString();
    }

    QFile file;
    try {
        file.setFileName(QDir(ApplicationData::TemporaryFolder())
                             .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + extension));
    } catch (const std::exception& error) {
        qWarning("A video resource has nowhere to go: %s", error.what());
        co_return QString();
    }
    // NewOnly makes the open fail if the name is already taken, so an existing file is not written
    // over.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qWarning("A temporary file could not be made: %s", qPrintable(file.errorString()));
        co_return QString();
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool complete = false;
    // Covers each early co_return below as well as the thrown cancellation. It is declared after
    // the file, so it runs while the file object still exists.
    const auto removeUnlessComplete = qScopeGuard([&file, &complete] {
        if (!complete)
            file.remove();
    });

    // A client of its own: none of the service's headers, no cookies, no cache.
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // Redirects may go from http to https or stay on the same scheme, but not from https down to
    // http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = manager.get(request);
    reply->setReadBufferSize(READ_BUFFER_SIZE);

    // The three kinds of stop all end in abort(), which leaves the same error on the reply, so
    // these flags tell them apart.
    bool cancelled = false;
    bool timedOut = false;
    bool failed = false;
    // A failure stops the transfer once the reply has finished this signal (aborting inside
    // it confuses the reply); what still arrives is dropped.
    const auto writeAvailable = [reply, &file, &failed] {
        const QByteArray bytes = reply->readAll();
        if (failed)
            return;
        // Checked before each write, so the body of an error page does not reach the file: a 404
        // sets the flag on its first chunk.
        if (!IsSuccessStatus(reply)) {
            failed = true;
        } else if (file.write(bytes) != bytes.size()) {
            qWarning("A video resource could not be written: %s", qPrintable(file.errorString()));
            failed = true;
        }
        if (failed)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, writeAvailable);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [reply, &timedOut] {
        timedOut = true;
        reply->abort();
    });
    // Runs once for the whole transfer and is not restarted by arriving data, so a slow but steady
    // download is stopped too.
    deadline.start(Timing::Scaled(DOWNLOAD_TIMEOUT));
    const auto registration = cancelToken.Register([reply, &cancelled] {
        cancelled = true;
        reply->abort();
    });

    // The wait has no limit of its own (-1); the timer and the token end it by aborting the reply,
    // which makes it finish.
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    // Takes what is left unread after the last readyRead. An answer without a body also gets its
    // status checked here, and a successful one yields an empty file.
    if (reply->isOpen() && reply->error() == QNetworkReply::NoError)
        writeAvailable();
    // Tested first, because an aborted reply also carries an error and would otherwise return an
    // empty path, for which Open shows a message.
    if (cancelled)
        throw OperationCanceledException();
    if (timedOut || failed || reply->error() != QNetworkReply::NoError || !IsSuccessStatus(reply)) {
        qInfo("A video resource could not be downloaded: %s", qPrintable(reply->errorString()));
        co_return QString();
    }
    // QFile buffers its writes, so a full disk may show only here, although write() reported all
    // its bytes.
    if (!file.flush()) {
        qWarning("A video resource could not be written: %s", qPrintable(file.errorString()));
        co_return QString();
    }
    file.close();
    complete = true;
    co_return file.fileName();
}

void OpenOrSaveVideoResourceContentDialog::hyperlinkbuttonSaveVideoResource_Click()
{
    // Copied before Hide(), since closing the dialog clears the resource.
    const QString fileUrl = VideoResource().FileUrl;
    Hide();
    Tasks::RunDetached(Save(fileUrl), QStringLiteral("saving a video resource"));
}

QCoro::Task<void> OpenOrSaveVideoResourceContentDialog::Save(QString fileUrl)
{
    // An address that is not a web address skips the launch and goes straight to the message.
    const QUrl address(fileUrl.trimmed(), QUrl::StrictMode);
    bool success = false;
    if (WebAddress::IsWebAddress(address))
        success = co_await Launcher::Current().LaunchUriAsync(address);
    if (!success)
        co_await DialogSupport::ShowMessageAsync(SAVE_FAILED_TEXT, OPEN_FAILED_TITLE);
}

void OpenOrSaveVideoResourceContentDialog::OpenOrSaveVideoResourceContentDialog_Closed()
{
    // The setter also runs the selection handler, so on page 0 Open is disabled along with the
    // clearing. A running download has its own copy of the resource.
    SetVideoResource(std::nullopt);
}
