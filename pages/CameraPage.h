#pragma once
// The camera page of the root frame: the live preview over the whole window, the recording
// resolution, brightness, contrast and white balance, switching between the first two
// cameras, and recording into time-stamped MP4 files in the recordings folder. Leaving it by
// its back button (or the system back request) returns to the main page and opens the upload
// page with the files recorded during the visit.
//
// While shown it takes the window full screen, asks for landscape rotation, keeps the screen
// on, and releases the camera while the window is minimised. Every step that waits checks on resuming that the
// visit it belongs to still goes on; otherwise it releases what it made and stops.
#include "foundation/ObservableCollection.h"
#include "pages/SupportedResolution.h"
#include "platform/capture/CaptureTypes.h"
#include "platform/ui/Event.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppContext;
class BackRequestedEventArgs;
class CaptureElement;
Q_MOC_INCLUDE("platform/capture/CaptureElement.h")
class DisplayInformation;
class DisplayRequest;
class MediaCapture;
struct MediaCaptureFailedEventArgs;
class SoundEffect;
class WaitableEvent;
class WindowHost;

class CameraPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(bool, CameraInitialized, _cameraInitialized)
    PEMBERLUX_PAGE_PROPERTY(bool, IsSwitchCameraEnabled, _isSwitchCameraEnabled)
    PEMBERLUX_PAGE_PROPERTY(bool, IsRecording, _isRecording)
    PEMBERLUX_PAGE_PROPERTY(QString, RecordTime, _recordTime)
    PEMBERLUX_PAGE_PROPERTY(bool, HasBrightnessControl, _hasBrightnessControl)
    PEMBERLUX_PAGE_PROPERTY(bool, HasContrastControl, _hasContrastControl)
    PEMBERLUX_PAGE_PROPERTY(bool, HasWhiteBalanceControl, _hasWhiteBalanceControl)
    PEMBERLUX_PAGE_PROPERTY(double, BrightnessMinimum, _brightnessMinimum)
    PEMBERLUX_PAGE_PROPERTY(double, BrightnessMaximum, _brightnessMaximum)
    PEMBERLUX_PAGE_PROPERTY(double, BrightnessStep, _brightnessStep)
    PEMBERLUX_PAGE_PROPERTY(double, ContrastMinimum, _contrastMinimum)
    PEMBERLUX_PAGE_PROPERTY(double, ContrastMaximum, _contrastMaximum)
    PEMBERLUX_PAGE_PROPERTY(double, ContrastStep, _contrastStep)
    PEMBERLUX_PAGE_PROPERTY(double, WhiteBalanceMinimum, _whiteBalanceMinimum)
    PEMBERLUX_PAGE_PROPERTY(double, WhiteBalanceMaximum, _whiteBalanceMaximum)
    PEMBERLUX_PAGE_PROPERTY(double, WhiteBalanceStep, _whiteBalanceStep)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    Q_PROPERTY(double Brightness READ Brightness WRITE SetBrightness NOTIFY BrightnessChanged)
    Q_PROPERTY(double Contrast READ Contrast WRITE SetContrast NOTIFY ContrastChanged)
    Q_PROPERTY(double WhiteBalance READ WhiteBalance WRITE SetWhiteBalance NOTIFY WhiteBalanceChanged)
    Q_PROPERTY(QAbstractListModel* SupportedResolutions READ SupportedResolutionsModel CONSTANT)
    Q_PROPERTY(QAbstractListModel* Recordings READ RecordingsModel CONSTANT)
    // The number of Recordings, for the recorded-count text.
    Q_PROPERTY(int RecordingsCount READ RecordingsCount NOTIFY RecordingsCountChanged)
    Q_PROPERTY(CaptureElement* captureelementCamera READ captureelementCamera CONSTANT)

public:
    using SupportedResolution = ::SupportedResolution;

    static inline const QString StartRecordSoundUri = QStringLiteral("ms-appx:///Assets/StartRecord.wav");
    static inline const QString StopRecordSoundUri = QStringLiteral("ms-appx:///Assets/StopRecord.wav");
    static inline const QString StartRecordTime = QStringLiteral("00:00:00");
    // The longest wait for the start sound (scaled by Timing).
    static constexpr std::chrono::milliseconds START_SOUND_WAIT{1500};

    // The transport controls' properties and sound levels that reach the page.
    enum class MediaControlsProperty
    {
        SoundLevel,
        PlaybackStatus
    };
    enum class SoundLevel
    {
        Muted,
        Low,
        Full
    };

    explicit CameraPage(AppContext& context, QObject* parent = nullptr);
    ~CameraPage() override;

    // The local time recordings are named by; tests set their own.
    void SetClock(std::function<QDateTime()> clock) { _clock = std::move(clock); }
    // "Pemberlux_rec_dd.MM.yy_h.mm.ss.mp4", the hour on the 12-hour clock without a marker.
    static QString RecordingFileName(const QDateTime& localTime);

    ObservableCollection<SupportedResolution*>& SupportedResolutions() { return *_supportedResolutions; }
    ObservableCollectionBase* SupportedResolutionsModel() const { return _supportedResolutions.get(); }
    ObservableCollection<QString>& Recordings() { return *_recordings; }
    ObservableCollectionBase* RecordingsModel() const { return _recordings.get(); }
    int RecordingsCount() const { return int(_recordings->size()); }
    CaptureElement* captureelementCamera() const { return _captureelementCamera.get(); }
    MediaCapture* MediaCaptureDevice() const { return _mediaCaptureDevice.get(); }
    SoundEffect& mediaelementSoundEffects() const { return *_mediaelementSoundEffects; }

    double Brightness() const;
    void SetBrightness(double value);
    double Contrast() const;
    void SetContrast(double value);
    double WhiteBalance() const;
    void SetWhiteBalance(double value);

    // Device operations.
    QCoro::Task<void> EnumerateCameras();
    QCoro::Task<void> InitializeMediaDevice(std::optional<MediaCaptureInitializationSettings> settings);
    QCoro::Task<void> InitializeMediaDeviceAndStartPreview(std::optional<MediaCaptureInitializationSettings> settings);
    void EnumerateMediaCaptureDeviceCapabilities();
    static SupportedResolution* FindBestResolutionMatch(RecordingResolutions preferredResolution,
                                                        const QList<SupportedResolution*>& list);
    QCoro::Task<void> SetCameraResolution(RecordingResolutions resolution);
    QCoro::Task<void> StartCameraPreview();
    QCoro::Task<void> StopCamera();
    QCoro::Task<void> UninitializeMediaDevice();

    // Recording.
    QCoro::Task<void> StartCameraRecord();
    QCoro::Task<void> StopCameraRecord();
    // True while a start or a stop of a recording runs; record taps are ignored then.
    bool IsRecordCommandRunning() const { return _recordCommandRunning; }

    // Handlers.
    Q_INVOKABLE void imageRecordButton_Tapped();
    Q_INVOKABLE void buttonBack_Click();
    Q_INVOKABLE void togglemenuflyoutResolution_Click(SupportedResolution* entry);
    Q_INVOKABLE void appbarbuttonSwitchCamera_Click();
    Q_INVOKABLE void sliderBrightness_ValueChanged(double newValue) { SetBrightness(newValue); }
    Q_INVOKABLE void sliderContrast_ValueChanged(double newValue) { SetContrast(newValue); }
    Q_INVOKABLE void sliderWhiteBalance_ValueChanged(double newValue) { SetWhiteBalance(newValue); }
    void CameraPage_BackRequested(BackRequestedEventArgs& e);
    void DisplayInfo_OrientationChanged(DisplayInformation* sender);
    void SystemMediaControls_PropertyChanged(MediaControlsProperty property, SoundLevel soundLevel);
    void _timerRecordTime_Tick();
    void mediaelementSoundEffects_MediaEnded();
    void _mediaCaptureDevice_RecordLimitationExceeded(MediaCapture* sender);
    void _mediaCaptureDevice_Failed(MediaCapture* sender, const MediaCaptureFailedEventArgs& e);
    QCoro::Task<void> GoBack();

    // How many of the page's own steps (arrival, switch, record start or stop, leaving by the
    // back button, the camera's events) are running; WorkDone is raised when none is left.
    int RunningWork() const { return _runningWork; }

signals:
    void BrightnessChanged();
    void ContrastChanged();
    void WhiteBalanceChanged();
    void RecordingsCountChanged();
    void WorkDone();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    // Runs a step of the page's own work, counted in RunningWork.
    void Run(QCoro::Task<void>&& work, const QString& context);
    static QCoro::Task<void> Counted(QPointer<CameraPage> page, QCoro::Task<void> work);
    QCoro::Task<void> SwitchCamera();
    QCoro::Task<void> RecordButtonTapped();
    QCoro::Task<void> BackClicked();
    QCoro::Task<void> NavigatedTo(quint64 visit);
    static QCoro::Task<void> LeaveCamera(QPointer<CameraPage> page, std::unique_ptr<MediaCapture> device);
    QCoro::Task<void> ShowMessage(QString content, QString title, quint64 visit);
    QCoro::Task<void> RecordingStopped(QString content);
    QCoro::Task<void> SoundLevelChanged(SoundLevel soundLevel, quint64 visit);
    // Whether the visit is over or the page gone.
    static bool Left(const QPointer<CameraPage>& page, quint64 visit) { return !page || page->_visit != visit; }
    bool CanRunSound() const;
    void AddResolution(RecordingResolutions resolution, bool isSelected);
    void ReadControl(int which);
    double ControlValue(int which) const;
    void SetControlValue(int which, double value);

    AppContext& _context;
    bool _cameraInitialized = false;
    bool _isSwitchCameraEnabled = false;
    bool _isRecording = false;
    QString _recordTime;
    bool _hasBrightnessControl = false;
    bool _hasContrastControl = false;
    bool _hasWhiteBalanceControl = false;
    double _brightnessMinimum = 0;
    double _brightnessMaximum = 0;
    double _brightnessStep = 0;
    double _contrastMinimum = 0;
    double _contrastMaximum = 0;
    double _contrastStep = 0;
    double _whiteBalanceMinimum = 0;
    double _whiteBalanceMaximum = 0;
    double _whiteBalanceStep = 0;
    int _busyCount = 0;

    std::unique_ptr<ObservableCollection<SupportedResolution*>> _supportedResolutions;
    std::unique_ptr<ObservableCollection<QString>> _recordings;
    std::unique_ptr<CaptureElement> _captureelementCamera;
    std::unique_ptr<SoundEffect> _mediaelementSoundEffects;
    std::unique_ptr<MediaCapture> _mediaCaptureDevice;
    std::unique_ptr<DisplayRequest> _displayRequest;
    DisplayInformation* _displayInfo = nullptr;
    QPointer<WindowHost> _applicationView;
    int _previousDisplayOrientationsSettings = 0;
    QPointer<WindowHost> _systemMediaControls;
    QMetaObject::Connection _systemMediaControlsConnection;
    std::unique_ptr<QTimer> _timerRecordTime;
    std::chrono::seconds _timespanRecord{0};
    // Set by the end of the start sound; the start waits for it.
    std::shared_ptr<WaitableEvent> _eventRecordSoundPlayed;
    EventToken _soundEndedToken = 0;
    EventToken _backToken = 0;
    EventToken _orientationToken = 0;
    EventToken _failedToken = 0;
    EventToken _limitToken = 0;
    std::function<QDateTime()> _clock;
    // Counts arrivals and departures: a step that started in another visit stops on resuming.
    quint64 _visit = 0;
    bool _recordCommandRunning = false;
    // The page's own work that runs; a test awaits it through the accessors above.
    int _runningWork = 0;
};
