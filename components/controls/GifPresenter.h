#pragma once
// One loaded GIF: its decoded frames and metadata, the accumulated picture and the shown copy,
// and the timer that steps through the frames. Frames are drawn over what the earlier frames
// left (transparent pixels keep it), except where the previous frame asked to be disposed.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>

struct GifFileType;

class GifPresenter : public QObject
{
    Q_OBJECT
public:
    // A logical screen larger than this on either side is refused.
    static constexpr int MAX_SCREEN_SIDE = 8192;
    static constexpr double DEFAULT_DELAY_MILLISECONDS = 30;

    struct ImageProperties
    {
        int PixelWidth = 0;
        int PixelHeight = 0;
        bool IsAnimated = true;
        int LoopCount = 0; // 0: loop without end
    };

    struct FrameProperties
    {
        QRect Rect;
        double DelayMilliseconds = DEFAULT_DELAY_MILLISECONDS;
        bool ShouldDispose = false;
    };

    // A decoded file: its frames' colour indices and metadata. Made on any thread.
    class Decoded;

    explicit GifPresenter(QObject* parent = nullptr);
    ~GifPresenter() override;

    // Decodes the file's bytes; the slow part of a load, so it may run off the UI thread.
    // Throws FormatException for a truncated or corrupt file, one without frames or colour
    // table, or a screen that is empty or too large.
    static std::shared_ptr<const Decoded> Decode(const QByteArray& data);
    // Reads the image and frame properties and makes both surfaces; gives back the shown image.
    const QImage& Initialize(std::shared_ptr<const Decoded> decoded);
    const QImage& Initialize(const QByteArray& data) { return Initialize(Decode(data)); }

    // From the first frame, with no completed loop; the first frame is drawn at once (on the
    // timer's first, zero-interval tick). Only once initialized.
    void StartAnimation();
    void StopAnimation();
    // New, empty surfaces of the same size (the old ones were lost); restarts a running
    // animation. Null without surfaces.
    const QImage* RecreateSurfaces();

    // Draws the next frame and sets the timer for the one after (or stops it at the loop
    // limit). Runs to its end within one tick, so ticks never overlap.
    void AdvanceFrame();

    // Whether the shown image is to be redrawn; by default, while the current window is
    // visible (or when there is no window host).
    void SetVisibilityTest(std::function<bool()> isVisible) { _isVisible = std::move(isVisible); }

    bool IsInitialized() const { return _isInitialized; }
    bool IsAnimating() const { return _isAnimating; }
    const ImageProperties& Properties() const { return _imageProperties; }
    const QVector<FrameProperties>& Frames() const { return _frameProperties; }
    int CurrentFrameIndex() const { return _currentFrameIndex; }
    int CompletedLoops() const { return _completedLoops; }
    const QTimer& AnimationTimer() const { return _animationTimer; }
    const QImage& ShownImage() const { return _canvasImageSource; }
    const QImage& AccumulatedImage() const { return _accumulationRenderTarget; }

signals:
    // The shown image changed inside the rectangle (screen pixels).
    void ImageUpdated(const QRect& rect);

private:
    void AnimationTimer_Tick();
    void PrepareFrame(int index, const QRect& clearRect);
    void UpdateImageSource(const QRect& rect);
    void CreateCanvasResources();
    void RetrieveImageProperties();
    FrameProperties RetrieveFrameProperties(int index) const;
    bool WindowIsVisible() const;

    QTimer _animationTimer;
    int _currentFrameIndex = 0;
    int _completedLoops = 0;
    std::shared_ptr<const Decoded> _decoded;
    GifFileType* _bitmapDecoder = nullptr;
    ImageProperties _imageProperties;
    QVector<FrameProperties> _frameProperties;
    QImage _canvasImageSource;
    QImage _accumulationRenderTarget;
    bool _isInitialized = false;
    bool _isAnimating = false;
    bool _hasCanvasResources = false;
    std::function<bool()> _isVisible;
};
