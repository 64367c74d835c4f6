/*
 * Runs the camera screen: it opens a capture device on arrival, shows the preview, records MP4
 * files and, on going back, hands their paths to the upload page. Handlers for taps, window state
 * and camera events start coroutines through Run, which counts them until WorkDone. Opening goes
 * in the order device, capabilities, resolution, preview; UninitializeMediaDevice closes the
 * camera during a visit and LeaveCamera after it. Arriving and leaving both raise _visit, and a
 * coroutine that resumes compares its saved number through Left before it touches the page again.
 */
#include "pages/CameraPage.h"

#include "components/converters/ConverterValues.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "pages/FailureDialogs.h"
#include "pages/MainPage.h"
#include "platform/capture/CaptureElement.h"
#include "platform/capture/MediaCapture.h"
#include "platform/media/DisplayRequest.h"
#include "platform/media/SoundEffect.h"
#include "platform/storage/UniqueFile.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/system/Timing.h"
#include "platform/system/WaitableEvent.h"
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/DisplayInformation.h"
#include "platform/ui/Frame.h"
#include "platform/ui/SystemNavigationManager.h"
#include "platform/ui/WindowHost.h"
#include "services/UploadServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>

namespace {

const QString NO_CAMERA_TITLE = QStringLiteral("No camera device");
const QString NO_CAMERA_TEXT = QStringLiteral("No video capture device was found. Connect a webcam to use this feature");
const QString DEVICE_ERROR_TITLE = QStringLiteral("Error with video device");
const QString PERMISSION_TEXT =
    QStringLiteral("Camera device couldn't be initialized because user has revoked Webcam and/or Microphone permission "
                   "for this app.\nPlease restore these permissions for Pemberlux app to use this feature.");
const QString INITIALIZE_TEXT =
    QStringLiteral("Camera device failed to initialize.\nPlease make sure no other app is currently using this device.");
const QString RECORD_TITLE = QStringLiteral("Failed to record");
const QString RECORD_TEXT = QStringLiteral("Camera failed to start recording. Make sure no other application is using it.");
const QString WARNING_TITLE = QStringLiteral("Warning");
const QString LIMIT_TEXT =
    QStringLiteral("Recording time limit imposed by the operating system has been exceeded. Recording will stop.");
const QString FAILED_TEXT = QStringLiteral("Video capture device failed. Recording will stop.");
const QString UPLOAD_PAGE = QStringLiteral("UploadPage");

// The values also index the names array in SetControlValue, so both must keep the same order.
enum ControlKind
{
    BrightnessControl,
    ContrastControl,
    WhiteBalanceControl
};

MediaDeviceControl& ControlOf(MediaCapture& device, int which)
{
    VideoDeviceController& controller = device.VideoDeviceController();
    switch (which) {
    case BrightnessControl:
        return controller.Brightness();
    case ContrastControl:
        return controller.Contrast();
    default:
        return controller.WhiteBalance();
    }
}

// The main page's content frame: laid out as a frame host in its window, or held by the page.
// A file of a recording that never started holds nothing worth keeping.
void RemoveIfEmpty(const QString& path)
{
    // QFileInfo reports size 0 for a missing file too; QFile::remove then merely returns false.
    if (!path.isEmpty() && QFileInfo(path).size() == 0)
        QFile::remove(path);
}

} // namespace

CameraPage::CameraPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context),
      _supportedResolutions(std::make_unique<ObservableCollection<SupportedResolution*>>()),
      _recordings(std::make_unique<ObservableCollection<QString>>()),
      _captureelementCamera(std::make_unique<CaptureElement>()), _mediaelementSoundEffects(SoundEffect::Create()),
      _clock([] { return QDateTime::currentDateTime(); })
{
    SetNavigationCacheMode(NavigationCacheMode::Disabled);
    _recordTime = StartRecordTime;
    // Passes the list's count signal on, so that bindings to the page's own count follow each
    // recording added.
    connect(_recordings.get(), &ObservableCollectionBase::countChanged, this, &CameraPage::RecordingsCountChanged);
    // The window stands in for the transport controls: minimised, their sound level is muted.
    _systemMediaControls = WindowHost::Current();
}

CameraPage::~CameraPage()
{
    // The element lets go of the camera before the members are destroyed, so it is not left
    // pointing at a device that is going away.
    _captureelementCamera->SetSource(nullptr);
}

// Uses a 12-hour clock without AM or PM: 15:04:05 ends the name in _3.04.05.mp4, and 00:30:00 in
// _12.30.00.mp4. Since 03:04:05 on the same day gives the same name as 15:04:05, the name alone is
// not unique; StartCameraRecord passes it through UniqueFile::Create.
QString CameraPage::RecordingFileName(const QDateTime& localTime)
{
    // Qt's "h" without "AP" is the 24-hour hour.
    const int hour12 = localTime.time().hour() % 12 == 0 ? 12 : localTime.time().hour() % 12;
    return QStringLiteral("Pemberlux_rec_") + localTime.toString(QStringLiteral("dd.MM.yy_")) + QString::number(hour12) +
           localTime.toString(QStringLiteral(".mm.ss")) + QStringLiteral(".mp4");
}

// QCoro tasks start eagerly, so the work has already run to its first suspension when it arrives
// here. The count must go up before Counted is called, because Counted may finish, and lower it,
// within that same call.
void CameraPage::Run(QCoro::Task<void>&& work, const QString& context)
{
    ++_runningWork;
    Tasks::RunDetached(Counted(QPointer<CameraPage>(this), std::move(work)), context);
}

// The page comes as a QPointer and the work by value, because this coroutine can outlive both the
// call and the page.
QCoro::Task<void> CameraPage::Counted(QPointer<CameraPage> page, QCoro::Task<void> work)
{
    // The exception is held back until the count is lowered, so WorkDone also goes out after work
    // that failed; then it travels on to Tasks::RunDetached.
    std::exception_ptr failure;
    try {
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    if (page && --page->_runningWork == 0)
        emit page->WorkDone();
    if (failure)
        std::rethrow_exception(failure);
}

// Image settings.

double CameraPage::ControlValue(int which) const
{
    double value = 0.0;
    // 0.0 stands both for a missing camera and for a value that cannot be read.
    if (!_mediaCaptureDevice || !ControlOf(*_mediaCaptureDevice, which).TryGetValue(value))
        return 0.0;
    return value;
}

// The change is announced even without a camera or after a failed write, so bindings read back
// what the device really holds. The argument which must be 0 to 2, since it indexes names
// unchecked.
void CameraPage::SetControlValue(int which, double value)
{
    if (_mediaCaptureDevice)
        ControlOf(*_mediaCaptureDevice, which).TrySetValue(value);
    static const QString names[] = {QStringLiteral("Brightness"), QStringLiteral("Contrast"),
                                    QStringLiteral("WhiteBalance")};
    OnPropertyChanged(names[which]);
}

double CameraPage::Brightness() const
{
    return ControlValue(BrightnessControl);
}
void CameraPage::SetBrightness(double value)
{
    SetControlValue(BrightnessControl, value);
}
double CameraPage::Contrast() const
{
    return ControlValue(ContrastControl);
}
void CameraPage::SetContrast(double value)
{
    SetControlValue(ContrastControl, value);
}
double CameraPage::WhiteBalance() const
{
    return ControlValue(WhiteBalanceControl);
}
void CameraPage::SetWhiteBalance(double value)
{
    SetControlValue(WhiteBalanceControl, value);
}

// Takes one control's range into the page's properties and puts the control at mid-range. The
// camera must be open; EnumerateMediaCaptureDeviceCapabilities checks this before calling. For an
// unsupported control only the Has flag changes, and the earlier limits stay.
void CameraPage::ReadControl(int which)
{
    MediaDeviceControl& control = ControlOf(*_mediaCaptureDevice, which);
    const MediaDeviceControlCapabilities capabilities = control.Capabilities();
    const bool supported = capabilities.Supported;
    // Automatic adjustment is switched off first, as it would compete with the value set at the
    // end.
    if (supported)
        control.TrySetAuto(false);
    switch (which) {
    case BrightnessControl:
        SetHasBrightnessControl(supported);
        if (supported) {
            SetBrightnessMinimum(capabilities.Min);
            SetBrightnessMaximum(capabilities.Max);
            SetBrightnessStep(capabilities.Step);
        }
        break;
    case ContrastControl:
        SetHasContrastControl(supported);
        if (supported) {
            SetContrastMinimum(capabilities.Min);
            SetContrastMaximum(capabilities.Max);
            SetContrastStep(capabilities.Step);
        }
        break;
    default:
        SetHasWhiteBalanceControl(supported);
        if (supported) {
            SetWhiteBalanceMinimum(capabilities.Min);
            SetWhiteBalanceMaximum(capabilities.Max);
            SetWhiteBalanceStep(capabilities.Step);
        }
        break;
    }
    // Set after the limits, so the new value already lies within the range the page shows. A range
    // of -64 to 64 gives 0, and 0 to 255 gives 127.5.
    if (supported)
        SetControlValue(which, (capabilities.Max + capabilities.Min) * 0.5);
}

// Arriving and leaving.

void CameraPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    // A new number for each arrival makes a coroutine left over from an earlier visit recognise
    // that its visit is over.
    const quint64 visit = ++_visit;
    _backToken = SystemNavigationManager::GetForCurrentView().BackRequested.Subscribe(
        this, [this](SystemNavigationManager*, BackRequestedEventArgs& args) { CameraPage_BackRequested(args); });
    Run(NavigatedTo(visit), QStringLiteral("opening the camera"));
}

// Runs synchronously inside OnNavigatedTo up to the first co_await, so the orientation, full
// screen and visibility handling are in place before the device search is waited for.
QCoro::Task<void> CameraPage::NavigatedTo(quint64 visit)
{
    // The page can be destroyed during any wait. The QPointer then turns null, which is why Left
    // is asked with it before a member is used again.
    QPointer<CameraPage> page(this);
    _displayInfo = DisplayInformation::GetForCurrentView();
    if (_displayInfo) {
        // The event reports later changes only, so the handler is called once by hand. While no
        // camera is open it does nothing; InitializeMediaDevice calls it again once there is one.
        DisplayInfo_OrientationChanged(_displayInfo);
        _orientationToken = _displayInfo->OrientationChanged.Subscribe(
            this, [this](DisplayInformation* sender) { DisplayInfo_OrientationChanged(sender); });
    }
    // A desktop has no status bar to hide.
    _applicationView = WindowHost::Current();
    if (_applicationView)
        _applicationView->TryEnterFullScreenMode();
    // Kept for OnNavigatedFrom, which puts the earlier preference back.
    _previousDisplayOrientationsSettings = DisplayInformation::AutoRotationPreferences();
    DisplayInformation::SetAutoRotationPreferences(int(DisplayOrientations::Landscape) |
                                                   int(DisplayOrientations::LandscapeFlipped));
    if (_systemMediaControls)
        _systemMediaControlsConnection =
            connect(_systemMediaControls, &WindowHost::VisibilityChanged, this, [this](bool visible) {
                SystemMediaControls_PropertyChanged(MediaControlsProperty::SoundLevel,
                                                    visible ? SoundLevel::Full : SoundLevel::Muted);
            });

    const std::optional<QList<DeviceInformation>> devices = co_await DeviceInformation::FindAllAsync(DeviceClass::VideoCapture);
    if (Left(page, visit))
        co_return;
    // A search without an answer and an empty answer are treated alike: the user is told, and the
    // page closes.
    if (!devices || devices->isEmpty()) {
        co_await FailureDialogs::ShowFailure(NO_CAMERA_TEXT, NO_CAMERA_TITLE);
        // The user may have left while the dialog was open; going back once more would then leave
        // the wrong page.
        if (Left(page, visit))
            co_return;
        co_await GoBack();
        co_return;
    }
    // Paired with RequestRelease in OnNavigatedFrom, where a null pointer means that this visit
    // never got as far as the request.
    _displayRequest = std::make_unique<DisplayRequest>();
    _displayRequest->RequestActive();
    co_await EnumerateCameras();
    if (Left(page, visit))
        co_return;
    co_await InitializeMediaDeviceAndStartPreview(std::nullopt);
}

void CameraPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    Page::OnNavigatedFrom(e);
    // Whatever still waits belongs to this visit and stops when it resumes.
    ++_visit;
    SystemNavigationManager::GetForCurrentView().BackRequested.Unsubscribe(_backToken);
    _backToken = 0;
    if (_displayInfo) {
        _displayInfo->OrientationChanged.Unsubscribe(_orientationToken);
        _orientationToken = 0;
    }
    if (_applicationView)
        _applicationView->ExitFullScreenMode();
    DisplayInformation::SetAutoRotationPreferences(_previousDisplayOrientationsSettings);
    if (_displayRequest) {
        _displayRequest->RequestRelease();
        _displayRequest.reset();
    }
    disconnect(_systemMediaControlsConnection);
    // StopCamera, then UninitializeMediaDevice, with the camera in the releasing step's hands.
    SetCameraInitialized(false);
    SetIsRecording(false);
    if (_timerRecordTime) {
        _timerRecordTime->stop();
        _timerRecordTime.reset();
    }
    // The preview lets go before the camera changes hands. After the move _mediaCaptureDevice is
    // null, so late events on the page find no camera. LeaveCamera is started without Run, so
    // _runningWork does not include it.
    _captureelementCamera->SetSource(nullptr);
    Tasks::RunDetached(LeaveCamera(QPointer<CameraPage>(this), std::move(_mediaCaptureDevice)),
                       QStringLiteral("releasing the camera"));
}

QCoro::Task<void> CameraPage::LeaveCamera(QPointer<CameraPage> page, std::unique_ptr<MediaCapture> device)
{
    // The page may go before the camera has stopped: the camera is held here until its
    // recording has ended into its file.
    if (!device)
        co_return;
    // Each stop has its own try: a preview that fails to stop must not keep the recording from
    // being ended.
    try {
        co_await device->StopPreviewAsync();
    } catch (const std::exception&) {
    }
    bool stopped = false;
    try {
        co_await device->StopRecordAsync();
        stopped = true;
    } catch (const std::exception&) {
    }
    // The sound belongs to the page, so it is played only if the page still exists, and only after
    // a stop that succeeded.
    if (page && stopped && !device->MediaCaptureSettings().CameraSoundRequiredForRegion)
        page->_mediaelementSoundEffects->SetSource(ConverterValues::PackageUrl(StopRecordSoundUri));
}

void CameraPage::DisplayInfo_OrientationChanged(DisplayInformation* sender)
{
    if (!_mediaCaptureDevice || !sender)
        return;
    try {
        switch (sender->CurrentOrientation()) {
        case DisplayOrientations::Landscape:
            _mediaCaptureDevice->SetPreviewRotation(VideoRotation::None);
            _mediaCaptureDevice->SetRecordRotation(VideoRotation::None);
            break;
        case DisplayOrientations::LandscapeFlipped:
            // Preview and recording are turned alike, so the file comes out the way the screen
            // showed it.
            _mediaCaptureDevice->SetPreviewRotation(VideoRotation::Clockwise180Degrees);
            _mediaCaptureDevice->SetRecordRotation(VideoRotation::Clockwise180Degrees);
            break;
        // The page asks for the two landscape orientations only; any other report keeps the last
        // rotation.
        case DisplayOrientations::Portrait:
        case DisplayOrientations::PortraitFlipped:
        case DisplayOrientations::None:
            break;
        }
    } catch (...) {
        // The rotation stays as it was.
    }
}

void CameraPage::SystemMediaControls_PropertyChanged(MediaControlsProperty property, SoundLevel soundLevel)
{
    if (property != MediaControlsProperty::SoundLevel)
        return;
    Run(SoundLevelChanged(soundLevel, _visit), QStringLiteral("following the window's state"));
}

// Follows the window: hidden ends the recording and closes the camera, shown again opens one if
// none is there. The page itself stays, and so does its list of recordings.
QCoro::Task<void> CameraPage::SoundLevelChanged(SoundLevel soundLevel, quint64 visit)
{
    QPointer<CameraPage> page(this);
    // The empty action has no work of its own; waiting for it lets the rest continue after a turn
    // of the main dispatcher.
    co_await Dispatcher::Main()->RunAsync(CoreDispatcherPriority::Normal, [] {});
    if (Left(page, visit))
        co_return;
    if (soundLevel == SoundLevel::Muted) {
        co_await StopCamera();
        if (Left(page, visit))
            co_return;
        // This stops the camera a second time on its way; errors from a camera that has already
        // stopped are swallowed in the stop steps.
        co_await UninitializeMediaDevice();
    } else if (!_mediaCaptureDevice) {
        // Restored: the camera comes back; one that still runs is kept.
        co_await InitializeMediaDeviceAndStartPreview(std::nullopt);
    }
}

// Devices.

QCoro::Task<void> CameraPage::EnumerateCameras()
{
    QPointer<CameraPage> page(this);
    const std::optional<QList<DeviceInformation>> devices = co_await DeviceInformation::FindAllAsync(DeviceClass::VideoCapture);
    if (!page)
        co_return;
    // Switching needs at least two cameras; a search without an answer disables it as well.
    SetIsSwitchCameraEnabled(devices && devices->size() > 1);
}

// The new camera stays in a local variable until InitializeAsync has succeeded, so the page never
// holds one that is only half open. If the call throws, the local pointer releases it. Without
// settings, default ones are used.
QCoro::Task<void> CameraPage::InitializeMediaDevice(std::optional<MediaCaptureInitializationSettings> settings)
{
    QPointer<CameraPage> page(this);
    const quint64 visit = _visit;
    std::unique_ptr<MediaCapture> device = MediaCapture::Create();
    if (!device)
        throw InvalidOperationException(QStringLiteral("Failed to initialize camera"));
    co_await device->InitializeAsync(settings.value_or(MediaCaptureInitializationSettings{}));
    // Left meanwhile: the camera made here goes with this step.
    if (Left(page, visit))
        co_return;
    _failedToken = device->Failed.Subscribe(this, [this](MediaCapture* sender, const MediaCaptureFailedEventArgs& e) {
        _mediaCaptureDevice_Failed(sender, e);
    });
    _limitToken = device->RecordLimitationExceeded.Subscribe(
        this, [this](MediaCapture* sender) { _mediaCaptureDevice_RecordLimitationExceeded(sender); });
    _mediaCaptureDevice = std::move(device);
    _captureelementCamera->SetSource(_mediaCaptureDevice.get());
    // Orientation changes that came while there was no camera were ignored, so the current one is
    // applied now.
    if (_displayInfo)
        DisplayInfo_OrientationChanged(_displayInfo);
}

// Opens the camera in two stages that treat failure differently. Refused permission ends the
// attempt with its own dialog; any other error of the first stage is passed over, and the second
// stage, which cannot work without a camera, shows the general message.
QCoro::Task<void> CameraPage::InitializeMediaDeviceAndStartPreview(std::optional<MediaCaptureInitializationSettings> settings)
{
    QPointer<CameraPage> page(this);
    const quint64 visit = _visit;
    // C++ does not allow co_await inside a catch handler, so this flag carries the outcome to the
    // dialogs behind the try blocks.
    bool succeeded = true;
    try {
        co_await InitializeMediaDevice(settings);
        if (Left(page, visit))
            co_return;
        EnumerateMediaCaptureDeviceCapabilities();
    } catch (const UnauthorizedAccessException&) {
        succeeded = false;
    } catch (const std::exception&) {
        // The attempt goes on: the next step reports a camera that cannot run.
    }
    if (Left(page, visit))
        co_return;
    if (!succeeded) {
        co_await FailureDialogs::ShowFailure(PERMISSION_TEXT, DEVICE_ERROR_TITLE);
        co_return;
    }
    try {
        // Never returns null: if nothing fits, it throws, and the failure is reported below like
        // one from the camera itself.
        SupportedResolution* entry =
            FindBestResolutionMatch(_context.AppSettings().CameraRecordingQuality(), _supportedResolutions->Items());
        entry->SetIsSelected(true);
        co_await SetCameraResolution(entry->Resolution());
        if (Left(page, visit))
            co_return;
        co_await StartCameraPreview();
    } catch (const std::exception&) {
        succeeded = false;
    }
    if (Left(page, visit))
        co_return;
    if (succeeded)
        SetCameraInitialized(true);
    else
        co_await FailureDialogs::ShowFailure(INITIALIZE_TEXT, DEVICE_ERROR_TITLE);
}

// Fills the sliders' ranges and the resolution menu from the open camera. It runs again for each
// camera opened, so the old entries have to go first.
void CameraPage::EnumerateMediaCaptureDeviceCapabilities()
{
    if (!_mediaCaptureDevice)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    ReadControl(BrightnessControl);
    ReadControl(ContrastControl);
    ReadControl(WhiteBalanceControl);

    // The entries are deleted only after the list has dropped them, so no view reads a dead
    // pointer. deleteLater also lets a signal that one of them is still delivering finish first.
    const QList<SupportedResolution*> old = _supportedResolutions->Items();
    _supportedResolutions->Clear();
    for (SupportedResolution* entry : old)
        entry->deleteLater();
    const QList<VideoEncodingProperties> formats =
        _mediaCaptureDevice->GetAvailableMediaStreamProperties(MediaStreamType::VideoPreview);
    const auto offers = [&formats](int height) {
        return std::any_of(formats.begin(), formats.end(),
                           [height](const VideoEncodingProperties& format) { return format.Height == height; });
    };
    // The order here is the order of the menu, highest first. A camera that offers heights 1080
    // and 480 gets two entries, without 720p.
    const std::pair<int, RecordingResolutions> levels[] = {
        {1080, RecordingResolutions::_1080p}, {720, RecordingResolutions::_720p}, {480, RecordingResolutions::_480p}};
    for (const auto& [height, resolution] : levels)
        if (offers(height))
            AddResolution(resolution, false);
    // Keeps the list from being empty, so FindBestResolutionMatch has an entry to return. If no
    // format has that height, SetCameraResolution leaves the camera's own format in place.
    if (_supportedResolutions->isEmpty())
        AddResolution(RecordingResolutions::_480p, true);
}

void CameraPage::AddResolution(RecordingResolutions resolution, bool isSelected)
{
    // The page is the QObject parent and frees the entry at the latest with itself; the list holds
    // bare pointers and frees nothing.
    auto* entry = new SupportedResolution(resolution, isSelected, this);
    connect(entry, &SupportedResolution::Clicked, this, &CameraPage::togglemenuflyoutResolution_Click);
    _supportedResolutions->Add(entry);
}

// Looks for the preferred resolution and then steps down; a list with a single entry gives that
// entry whatever its resolution. Preferring 1080p with {720p, 480p} finds 720p on the second turn.
// Preferring 480p with {1080p, 720p} finds nothing on the way down and ends with 1080p from the
// fallback.
CameraPage::SupportedResolution* CameraPage::FindBestResolutionMatch(RecordingResolutions preferredResolution,
                                                                     const QList<SupportedResolution*>& list)
{
    RecordingResolutions wanted = preferredResolution;
    for (;;) {
        if (list.size() == 1)
            return list.first();
        for (SupportedResolution* entry : list)
            if (entry->Resolution() == wanted)
                return entry;
        if (wanted == RecordingResolutions::_1080p)
            wanted = RecordingResolutions::_720p;
        else if (wanted == RecordingResolutions::_720p)
            wanted = RecordingResolutions::_480p;
        else
            break;
    }
    // Reached when 480p is not in the list, or when the preference is none of the three levels.
    for (RecordingResolutions fallback : {RecordingResolutions::_480p, RecordingResolutions::_1080p})
        for (SupportedResolution* entry : list)
            if (entry->Resolution() == fallback)
                return entry;
    throw InvalidOperationException(QStringLiteral("Camera doesn't support any Pemberlux supported resolutions"));
}

// Takes the first format of the wanted height and sets it for the preview and then for the
// recording. If no format has that height, it returns without an error and changes nothing.
QCoro::Task<void> CameraPage::SetCameraResolution(RecordingResolutions resolution)
{
    const int height = UtilityFuncs::RecordingResolutionToVideoHeight(resolution);
    if (!_mediaCaptureDevice)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    // The camera may be closed while a call is waiting, for instance because the window was
    // minimised; the QPointer shows this before the second call.
    QPointer<MediaCapture> device = _mediaCaptureDevice.get();
    const QList<VideoEncodingProperties> formats = device->GetAvailableMediaStreamProperties(MediaStreamType::VideoPreview);
    for (const VideoEncodingProperties& format : formats) {
        if (format.Height != height)
            continue;
        co_await device->SetMediaStreamPropertiesAsync(MediaStreamType::VideoPreview, format);
        if (!device)
            throw InvalidOperationException(QStringLiteral("Camera not initialized"));
        co_await device->SetMediaStreamPropertiesAsync(MediaStreamType::VideoRecord, format);
        co_return;
    }
}

QCoro::Task<void> CameraPage::StartCameraPreview()
{
    if (!_mediaCaptureDevice)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    QPointer<MediaCapture> device = _mediaCaptureDevice.get();
    co_await device->StartPreviewAsync();
}

// Stops the preview, then the recording. A failed preview stop is swallowed and a missing camera
// is skipped, so StopCameraRecord still resets the recording state in both cases.
QCoro::Task<void> CameraPage::StopCamera()
{
    QPointer<CameraPage> page(this);
    if (QPointer<MediaCapture> device = _mediaCaptureDevice.get()) {
        try {
            co_await device->StopPreviewAsync();
        } catch (const std::exception&) {
        }
    }
    if (!page)
        co_return;
    co_await StopCameraRecord();
}

QCoro::Task<void> CameraPage::UninitializeMediaDevice()
{
    QPointer<CameraPage> page(this);
    // Cleared before the first wait, so the page no longer reports a ready camera while this one
    // is closing.
    SetCameraInitialized(false);
    if (!_mediaCaptureDevice)
        co_return;
    // The element must give up its pointer before the camera is destroyed further down.
    _captureelementCamera->SetSource(nullptr);
    co_await StopCamera();
    if (!page)
        co_return;
    // Disposing of the camera cannot fail here; its events go with it.
    _mediaCaptureDevice.reset();
    _failedToken = _limitToken = 0;
}

void CameraPage::appbarbuttonSwitchCamera_Click()
{
    Run(SwitchCamera(), QStringLiteral("switching the camera"));
}

QCoro::Task<void> CameraPage::SwitchCamera()
{
    QPointer<CameraPage> page(this);
    const quint64 visit = _visit;
    const std::optional<QList<DeviceInformation>> devices = co_await DeviceInformation::FindAllAsync(DeviceClass::VideoCapture);
    if (Left(page, visit) || !devices)
        co_return;
    if (devices->size() < 2) {
        // A camera may have been unplugged since EnumerateCameras ran, so the button is corrected
        // here.
        SetIsSwitchCameraEnabled(false);
        co_return;
    }
    const QString current = _mediaCaptureDevice ? _mediaCaptureDevice->MediaCaptureSettings().VideoDeviceId : QString();
    MediaCaptureInitializationSettings settings;
    // Switches between the first two cameras, comparing their ids without regard to case: from A
    // to B, and from B to A. With no camera open, the first one is chosen.
    settings.VideoDeviceId = current.compare(devices->at(0).Id, Qt::CaseInsensitive) == 0 ? devices->at(1).Id
                                                                                           : devices->at(0).Id;
    // The old camera is closed completely before the next is opened, as the page holds only one
    // device at a time.
    co_await UninitializeMediaDevice();
    if (Left(page, visit))
        co_return;
    co_await InitializeMediaDeviceAndStartPreview(settings);
}

// An entry that arrives selected clears the others, matched by name, and changes the camera's
// format. One that arrives unselected is only selected again, so a click never leaves its entry
// unchecked.
void CameraPage::togglemenuflyoutResolution_Click(SupportedResolution* entry)
{
    if (!entry)
        return;
    if (entry->IsSelected()) {
        for (SupportedResolution* other : _supportedResolutions->Items())
            if (other->Name() != entry->Name())
                other->SetIsSelected(false);
        Run(SetCameraResolution(entry->Resolution()), QStringLiteral("changing the resolution"));
    }
    entry->SetIsSelected(true);
}

// Recording.

bool CameraPage::CanRunSound() const
{
    // A desktop has no status bar; the region's rule comes from the camera.
    return _mediaCaptureDevice && !_mediaCaptureDevice->MediaCaptureSettings().CameraSoundRequiredForRegion;
}

void CameraPage::imageRecordButton_Tapped()
{
    // A tap while a start or a stop still runs would start a second file or stop nothing.
    if (_recordCommandRunning)
        return;
    Run(RecordButtonTapped(), QStringLiteral("recording"));
}

QCoro::Task<void> CameraPage::RecordButtonTapped()
{
    QPointer<CameraPage> page(this);
    // Set before the first wait, so the next tap already finds it. It stays set while a failure
    // dialog from StartCameraRecord is open.
    _recordCommandRunning = true;
    if (_isRecording)
        co_await StopCameraRecord();
    else
        co_await StartCameraRecord();
    if (page)
        page->_recordCommandRunning = false;
}

// Creates the file, plays the start sound, starts the recording and then the clock. Every wait can
// outlast the visit or the camera, so both are checked again after it. Any failure on the way ends
// in one dialog.
QCoro::Task<void> CameraPage::StartCameraRecord()
{
    QPointer<CameraPage> page(this);
    const quint64 visit = _visit;
    bool succeeded = true;
    QString path;
    try {
        const QString name = RecordingFileName(_clock());
        const QString folder = UploadServices::RecordingsFolderPath();
        if (!QDir().mkpath(folder))
            throw IOException(QStringLiteral("Could not create the folder %1").arg(folder));
        path = UniqueFile::Create(folder, name);

        if (CanRunSound()) {
            // The event has two holders: this coroutine waits on its own reference, and the member
            // lets the MediaEnded handler set it. Clearing the member after the wait means that a
            // sound ending late finds nothing to signal.
            auto played = std::make_shared<WaitableEvent>();
            _eventRecordSoundPlayed = played;
            // Subscribed before the source is set, so that even a very short sound cannot end
            // unnoticed.
            _soundEndedToken = _mediaelementSoundEffects->MediaEnded.Subscribe(
                this, [this](SoundEffect*) { mediaelementSoundEffects_MediaEnded(); });
            _mediaelementSoundEffects->SetSource(ConverterValues::PackageUrl(StartRecordSoundUri));
            // The wait has a limit, so a sound that never reports its end delays the recording but
            // does not block it.
            co_await WaitableEvent::WaitAsync(played, Timing::Scaled(START_SOUND_WAIT));
            if (page)
                page->_eventRecordSoundPlayed.reset();
        }
        if (!Left(page, visit)) {
            // The camera may have been closed while the sound was playing.
            if (!_mediaCaptureDevice)
                throw InvalidOperationException(QStringLiteral("Camera not initialized"));
            QPointer<MediaCapture> device = _mediaCaptureDevice.get();
            co_await device->StartRecordToStorageFileAsync(MediaEncodingProfile::CreateMp4(VideoEncodingQuality::Auto),
                                                           path);
            // The device is tested separately from the visit: once the page is left, LeaveCamera
            // owns the camera and may already have destroyed it.
            if (Left(page, visit) && device) {
                // Nobody sees the page any more: this recording ends at once.
                try {
                    co_await device->StopRecordAsync();
                } catch (const std::exception&) {
                }
            }
        }
        if (!Left(page, visit)) {
            // Listed only after the start has succeeded, so GoBack does not pass on the file of a
            // failed attempt.
            _recordings->Add(path);
            _timespanRecord = std::chrono::seconds(0);
            _timerRecordTime = std::make_unique<QTimer>();
            // The clock shows real seconds: its interval is not a delay to scale.
            _timerRecordTime->setInterval(std::chrono::seconds(1));
            connect(_timerRecordTime.get(), &QTimer::timeout, this, &CameraPage::_timerRecordTime_Tick);
            _timerRecordTime->start();
            SetRecordTime(StartRecordTime);
        }
    } catch (const std::exception&) {
        succeeded = false;
    }
    if (Left(page, visit)) {
        // Started for a visit that is over: what this start made goes, nothing else changes.
        if (!path.isEmpty())
            QFile::remove(path);
        co_return;
    }
    SetIsRecording(succeeded);
    if (!succeeded) {
        // A file that already has content is kept, even though the start is reported as failed.
        RemoveIfEmpty(path);
        co_await FailureDialogs::ShowFailure(RECORD_TEXT, RECORD_TITLE);
    }
}

void CameraPage::mediaelementSoundEffects_MediaEnded()
{
    // The same element also plays the stop sound, whose end is of no interest here, so the
    // subscription lasts for one sound.
    _mediaelementSoundEffects->MediaEnded.Unsubscribe(_soundEndedToken);
    _soundEndedToken = 0;
    // Gone when the wait already timed out.
    if (_eventRecordSoundPlayed)
        _eventRecordSoundPlayed->Set();
}

// Adds one second per tick and shows the sum as hours, minutes and seconds. 3725 seconds give 3725
// / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown as 01:02:05. After 23:59:59 the display starts
// again at 00:00:00, while _timespanRecord goes on counting.
void CameraPage::_timerRecordTime_Tick()
{
    const int interval = 1;
    _timespanRecord += std::chrono::seconds(interval);
    const qint64 total = _timespanRecord.count() % (24 * 3600);
    SetRecordTime(QStringLiteral("%1:%2:%3")
                      .arg(total / 3600, 2, 10, QLatin1Char('0'))
                      .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
                      .arg(total % 60, 2, 10, QLatin1Char('0')));
}

// Resets the page's recording state before anything can fail or wait, so the button and the clock
// are right even if the camera is gone. Errors end here and callers are not told of them.
QCoro::Task<void> CameraPage::StopCameraRecord()
{
    QPointer<CameraPage> page(this);
    SetIsRecording(false);
    try {
        if (_timerRecordTime) {
            _timerRecordTime->stop();
            _timerRecordTime.reset();
        }
        // This exception goes no further than the handler below; it skips the stop and its sound.
        if (!_mediaCaptureDevice)
            throw InvalidOperationException(QStringLiteral("Camera not initialized"));
        QPointer<MediaCapture> device = _mediaCaptureDevice.get();
        // Asked before the wait, because the answer comes from the camera, which may be closed by
        // the time the stop returns.
        const bool soundAllowed = CanRunSound();
        co_await device->StopRecordAsync();
        if (page && soundAllowed)
            _mediaelementSoundEffects->SetSource(ConverterValues::PackageUrl(StopRecordSoundUri));
    } catch (const std::exception&) {
        // Ends silently, without the stop sound.
    }
}

void CameraPage::_mediaCaptureDevice_RecordLimitationExceeded(MediaCapture*)
{
    Run(RecordingStopped(LIMIT_TEXT), QStringLiteral("the recording's limit"));
}

void CameraPage::_mediaCaptureDevice_Failed(MediaCapture*, const MediaCaptureFailedEventArgs&)
{
    // The event's details are not passed on; the user sees the same fixed text for every failure.
    Run(RecordingStopped(FAILED_TEXT), QStringLiteral("the camera's failure"));
}

// The text is taken by value, so the coroutine keeps its own copy across the waits.
QCoro::Task<void> CameraPage::RecordingStopped(QString content)
{
    QPointer<CameraPage> page(this);
    // Read before the change of thread, so a report that is overtaken by leaving the page is
    // dropped.
    const quint64 visit = _visit;
    // The camera may report from elsewhere: the page's state changes on the UI thread.
    co_await Dispatcher::Main()->RunAsync(CoreDispatcherPriority::Normal, [] {});
    if (Left(page, visit))
        co_return;
    co_await StopCameraRecord();
    if (Left(page, visit))
        co_return;
    co_await FailureDialogs::ShowFailure(content, WARNING_TITLE);
}

// Leaving with the recordings.

void CameraPage::CameraPage_BackRequested(BackRequestedEventArgs& e)
{
    Frame* frame = GetFrame();
    if (frame && frame->CanGoBack()) {
        // Set before the asynchronous work begins, since the sender can look at the flag as soon
        // as this handler returns. If the frame cannot go back, the request stays unhandled.
        e.Handled = true;
        buttonBack_Click();
    }
}

void CameraPage::buttonBack_Click()
{
    Run(BackClicked(), QStringLiteral("leaving the camera"));
}

QCoro::Task<void> CameraPage::BackClicked()
{
    QPointer<CameraPage> page(this);
    const quint64 visit = _visit;
    // The recording has to end first, so that the upload page receives paths of finished files.
    co_await StopCamera();
    if (Left(page, visit))
        co_return;
    co_await GoBack();
}

// Leaves the page and, if the main page appears, opens the upload page in its content frame.
// Without a frame or a main page it stops quietly at that point.
QCoro::Task<void> CameraPage::GoBack()
{
    QPointer<Frame> rootFrame = GetFrame();
    if (!rootFrame)
        co_return;
    // Read before the frame drops this page.
    const QStringList recordings = _recordings->Items();
    // From here on only local variables are used, because going back may destroy this page.
    rootFrame->GoBack();
    auto* mainPage = qobject_cast<MainPage*>(rootFrame->Content());
    if (!mainPage)
        co_return;
    QPointer<Frame> content = mainPage->FrameContent();
    if (!content)
        co_return;
    // The paths travel as one compact JSON array, such as ["a.mp4","b.mp4"]. Without recordings it
    // is [], and the upload page is opened all the same.
    const QString parameter =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(recordings)).toJson(QJsonDocument::Compact));
    try {
        content->Navigate(UPLOAD_PAGE, parameter);
    } catch (const std::exception&) {
        // The frame's failure handler has reported it.
        co_return;
    }
    // Navigating can run other code, so the frame is tested again. Clearing the stack means that
    // going back from the upload page does not return to what the content frame showed before.
    if (content)
        content->ClearBackStack();
}
