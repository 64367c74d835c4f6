/*
 * Decodes a GIF with giflib and plays it into a QImage. Decode reads and checks the whole file
 * into a shared object, Initialize takes that object once and prepares the frame list and two
 * images, and StartAnimation drives AdvanceFrame from a timer. Each tick composes a frame onto the
 * accumulation image, which carries over what earlier frames left, then copies the changed
 * rectangle to the canvas image and emits ImageUpdated with it. Frames must be composed in order
 * from 0, since later ones build on what is already there.
 */
#include "components/controls/GifPresenter.h"

#include "platform/system/Errors.h"
#include "platform/ui/WindowHost.h"

#include <gif_lib.h>

#include <cstring>

namespace {

// The cursor that giflib's read callback moves through the bytes. It does not own them, so the
// array must outlive the reading.
struct MemoryReader
{
    const QByteArray* data;
    qsizetype position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const qsizetype available = reader->data->size() - reader->position;
    // At the end of the data fewer bytes are given than asked for: with 100 bytes, position 96 and
    // length 10, 4 are copied and 4 returned, then 0 from there on. giflib takes a short count as
    // a read failure.
    const int count = int(std::min<qsizetype>(available, length));
    if (count > 0)
        std::memcpy(buffer, reader->data->constData() + reader->position, size_t(count));
    reader->position += count;
    return count;
}

QString GifError(int code)
{
    const char* text = GifErrorString(code);
    return QStringLiteral("Not a readable GIF: %1").arg(QString::fromLatin1(text ? text : "unknown error"));
}

// The application extension's data as the container metadata gives it: every sub-block with
// its length byte, so byte 1 is the first sub-block's id.
QByteArray ApplicationData(const ExtensionBlock* blocks, int count, QByteArray* application)
{
    // The first application extension found decides the result; later ones are not looked at.
    for (int i = 0; i < count; ++i) {
        if (blocks[i].Function != APPLICATION_EXT_FUNC_CODE)
            continue;
        *application = QByteArray(reinterpret_cast<const char*>(blocks[i].Bytes), blocks[i].ByteCount);
        QByteArray data;
        // giflib stores the sub-blocks that follow as continuation blocks, so the run ends at the
        // first block of another kind.
        for (int j = i + 1; j < count && blocks[j].Function == CONTINUE_EXT_FUNC_CODE; ++j) {
            data.append(char(blocks[j].ByteCount));
            data.append(reinterpret_cast<const char*>(blocks[j].Bytes), blocks[j].ByteCount);
        }
        return data;
    }
    return {};
}

} // namespace

// Owns the giflib handle and a copy of the file's bytes. It cannot be copied, since two owners
// would close the same handle twice.
class GifPresenter::Decoded
{
public:
    explicit Decoded(const QByteArray& data) : _data(data) {}
    ~Decoded()
    {
        if (gif)
            DGifCloseFile(gif, nullptr);
    }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;

    GifFileType* gif = nullptr;

private:
    friend std::shared_ptr<const Decoded> GifPresenter::Decode(const QByteArray& data);
    QByteArray _data;
};

GifPresenter::GifPresenter(QObject* parent) : QObject(parent)
{
    connect(&_animationTimer, &QTimer::timeout, this, &GifPresenter::AnimationTimer_Tick);
}

GifPresenter::~GifPresenter() = default;

std::shared_ptr<const GifPresenter::Decoded> GifPresenter::Decode(const QByteArray& data)
{
    auto decoded = std::make_shared<Decoded>(data);
    // The reader lives on this stack frame, while giflib keeps a pointer to it in UserData; all
    // reading has to finish before this method returns.
    MemoryReader reader{&decoded->_data};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, &ReadFromMemory, &error);
    if (!gif)
        throw FormatException(GifError(error));
    // Stored before the checks, so that a throw from any of them closes the handle through the
    // destructor.
    decoded->gif = gif;
    // Tested before the frames are read, so an unsupported size is refused without decoding any
    // pixels.
    if (gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > MAX_SCREEN_SIDE || gif->SHeight > MAX_SCREEN_SIDE)
        throw FormatException(QStringLiteral("Unsupported GIF screen size %1x%2.").arg(gif->SWidth).arg(gif->SHeight));
    if (DGifSlurp(gif) != GIF_OK)
        throw FormatException(GifError(gif->Error));
    // Without frames the timer would spin at a zero interval.
    if (gif->ImageCount <= 0)
        throw FormatException(QStringLiteral("The GIF has no frames."));
    // A frame uses its own colour table or else the global one. PrepareFrame reads the chosen
    // table without a null test and relies on this check.
    for (int i = 0; i < gif->ImageCount; ++i)
        if (!gif->SavedImages[i].ImageDesc.ColorMap && !gif->SColorMap)
            throw FormatException(QStringLiteral("Frame %1 of the GIF has no colour table.").arg(i));
    gif->UserData = nullptr; // the reader is gone; everything is read
    return decoded;
}

// Works once per presenter and needs a non-null argument. The returned reference is to a member,
// so it is valid as long as the presenter is, and its pixels change as frames are drawn.
const QImage& GifPresenter::Initialize(std::shared_ptr<const Decoded> decoded)
{
    if (_decoded)
        throw InvalidOperationException(QStringLiteral("The presenter is already initialized."));
    _decoded = std::move(decoded);
    // A borrowed pointer; holding _decoded keeps the handle open.
    _bitmapDecoder = _decoded->gif;
    // Comes before CreateCanvasResources, which takes the canvas size from these properties.
    RetrieveImageProperties();
    _frameProperties.clear();
    for (int i = 0; i < _bitmapDecoder->ImageCount; ++i)
        _frameProperties.append(RetrieveFrameProperties(i));
    CreateCanvasResources();
    _isInitialized = true;
    return _canvasImageSource;
}

void GifPresenter::RetrieveImageProperties()
{
    _imageProperties = ImageProperties{_bitmapDecoder->SWidth, _bitmapDecoder->SHeight, true, 0};
    // The loop block usually precedes the first frame; a trailing one is read too.
    QByteArray application;
    QByteArray data;
    if (_bitmapDecoder->ImageCount > 0)
        data = ApplicationData(_bitmapDecoder->SavedImages[0].ExtensionBlocks,
                               _bitmapDecoder->SavedImages[0].ExtensionBlockCount, &application);
    // Looks at the blocks after the last frame if the first frame carried no application
    // extension.
    if (application.isEmpty())
        data = ApplicationData(_bitmapDecoder->ExtensionBlocks, _bitmapDecoder->ExtensionBlockCount, &application);
    // Four bytes are needed: length, id and a two-byte loop count, low byte first. The bytes 3, 1,
    // 5, 0 give a count of 5, and 3, 1, 44, 1 give 44 + 256 = 300. A count of 0 means looping
    // without end, as AdvanceFrame treats it.
    if ((application == "NETSCAPE2.0" || application == "ANIMEXTS1.0") && data.size() >= 4) {
        const auto byte = [&](int i) { return int(quint8(data.at(i))); };
        _imageProperties.LoopCount = byte(2) + 256 * byte(3);
        _imageProperties.IsAnimated = byte(1) == 1;
    }
}

GifPresenter::FrameProperties GifPresenter::RetrieveFrameProperties(int index) const
{
    const GifImageDesc& desc = _bitmapDecoder->SavedImages[index].ImageDesc;
    FrameProperties frame;
    frame.Rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(_bitmapDecoder, index, &control) == GIF_OK) {
        // The delay is in hundredths of a second, so 10 becomes 100 ms. Values of 0 to 2 keep the
        // default of FrameProperties.
        if (control.DelayTime >= 3)
            frame.DelayMilliseconds = 10.0 * control.DelayTime;
        frame.ShouldDispose = control.DisposalMode == DISPOSE_BACKGROUND;
    }
    return frame;
}

void GifPresenter::CreateCanvasResources()
{
    const QSize size(_imageProperties.PixelWidth, _imageProperties.PixelHeight);
    _canvasImageSource = QImage(size, QImage::Format_ARGB32_Premultiplied);
    _accumulationRenderTarget = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // QImage reports a failed allocation by being null rather than by throwing.
    if (_canvasImageSource.isNull() || _accumulationRenderTarget.isNull())
        throw FormatException(QStringLiteral("No memory for a %1x%2 GIF.").arg(size.width()).arg(size.height()));
    // A new QImage has undefined pixels, and frames may leave parts of the screen untouched.
    _canvasImageSource.fill(Qt::transparent);
    _accumulationRenderTarget.fill(Qt::transparent);
    _hasCanvasResources = true;
}

void GifPresenter::StartAnimation()
{
    if (!_isInitialized)
        return;
    _currentFrameIndex = 0;
    _completedLoops = 0;
    _animationTimer.stop();
    // The first frame is due on the next turn of the event loop; AdvanceFrame then sets the real
    // delay.
    _animationTimer.setInterval(0);
    _animationTimer.start();
    _isAnimating = true;
}

void GifPresenter::StopAnimation()
{
    _animationTimer.stop();
    _isAnimating = false;
}

const QImage* GifPresenter::RecreateSurfaces()
{
    if (!_hasCanvasResources)
        return nullptr;
    // Both images come back blank, so a running animation has to begin again at frame 0 instead of
    // drawing a later frame onto nothing.
    CreateCanvasResources();
    if (_isAnimating)
        StartAnimation();
    emit ImageUpdated(_canvasImageSource.rect());
    return &_canvasImageSource;
}

void GifPresenter::AnimationTimer_Tick()
{
    // Exceptions must not pass from a slot into Qt's event loop, so a failed frame is logged here.
    try {
        AdvanceFrame();
    } catch (const std::exception& error) {
        qWarning().noquote() << "GIF frame failed:" << error.what();
    }
}

void GifPresenter::AdvanceFrame()
{
    if (!_bitmapDecoder || _frameProperties.isEmpty())
        return;
    const int count = int(_frameProperties.size());
    const int index = _currentFrameIndex;
    const FrameProperties& frame = _frameProperties.at(index);
    // The index moves on before drawing, and a loop counts as completed at its last frame. With 3
    // frames and a loop count of 2, the sixth tick raises _completedLoops to 2 and stops the
    // timer, yet still draws frame 2 below, which then stays in view.
    if (++_currentFrameIndex >= count) {
        _currentFrameIndex = 0;
        ++_completedLoops;
    }
    if (!_imageProperties.IsAnimated
        || (_imageProperties.LoopCount != 0 && _completedLoops >= _imageProperties.LoopCount)) {
        _animationTimer.stop();
    } else {
        // The timer waits for the delay of the frame being drawn now, so that frame stays up for
        // its own time.
        _animationTimer.setInterval(int(frame.DelayMilliseconds));
    }
    // Frame 0 never clears: a wrap does not apply the last frame's disposal.
    const QRect clearRect = index > 0 && _frameProperties.at(index - 1).ShouldDispose
                                ? _frameProperties.at(index - 1).Rect
                                : QRect();
    PrepareFrame(index, clearRect);
    // What changed is the frame's rectangle and the one cleared for it: the shown picture
    // must lose the disposed frame too.
    UpdateImageSource(clearRect.isEmpty() ? frame.Rect : frame.Rect.united(clearRect));
}

void GifPresenter::PrepareFrame(int index, const QRect& clearRect)
{
    QImage& target = _accumulationRenderTarget;
    const QRect screen = target.rect();
    // Limited to the screen, because a frame's rectangle may reach past it and the fill writes
    // straight into the row.
    const QRect cleared = clearRect & screen;
    for (int y = cleared.top(); y <= cleared.bottom() && !cleared.isEmpty(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        std::fill(row + cleared.left(), row + cleared.left() + cleared.width(), QRgb(0));
    }

    const SavedImage& image = _bitmapDecoder->SavedImages[index];
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : _bitmapDecoder->SColorMap;
    // All 256 entries exist because a pixel is one byte and indexes the palette unchecked. Those
    // past the end of the colour table stay 0, which is transparent.
    QRgb palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = 0;
    for (int i = 0; i < colours->ColorCount && i < 256; ++i) {
        const GifColorType& c = colours->Colors[i];
        palette[i] = qRgb(c.Red, c.Green, c.Blue);
    }
    GraphicsControlBlock control;
    // qRgb gives full alpha, so the frame's transparent index is the one table entry made
    // see-through. With alpha just 0 or 255, plain and premultiplied values are the same.
    if (DGifSavedExtensionToGCB(_bitmapDecoder, index, &control) == GIF_OK && control.TransparentColor >= 0
        && control.TransparentColor < 256)
        palette[control.TransparentColor] = 0;

    // Source-over with all-or-nothing alpha: opaque pixels replace, transparent ones keep
    // what is below. Whatever lies past the screen is clipped.
    const QRect frameRect(desc.Left, desc.Top, desc.Width, desc.Height);
    const QRect drawn = frameRect & screen;
    if (drawn.isEmpty())
        return;
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        // The raster holds the frame alone, row by row, so screen coordinates are shifted by its
        // corner. For a frame at top 20, screen row 22 begins 2 * Width bytes in.
        const GifByteType* source = image.RasterBits + qsizetype(y - desc.Top) * desc.Width + (drawn.left() - desc.Left);
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(y)) + drawn.left();
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb colour = palette[source[x]];
            if (qAlpha(colour))
                row[x] = colour;
        }
    }
}

void GifPresenter::UpdateImageSource(const QRect& rect)
{
    // While the window is hidden nothing is copied or announced, though frames are still composed
    // on the accumulation image.
    if (!WindowIsVisible())
        return;
    const QRect changed = rect & _canvasImageSource.rect();
    if (changed.isEmpty())
        return;
    const qsizetype bytes = qsizetype(changed.width()) * sizeof(QRgb);
    // Copied row by row, as just a part of each row changes. Both images have the same size and
    // format, so the same offsets fit both.
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(_canvasImageSource.scanLine(y)) + changed.left(),
                    reinterpret_cast<const QRgb*>(_accumulationRenderTarget.constScanLine(y)) + changed.left(),
                    size_t(bytes));
    emit ImageUpdated(changed);
}

bool GifPresenter::WindowIsVisible() const
{
    // A visibility callback, if set, takes the place of the window's own state. With neither a
    // callback nor a window, the picture counts as visible.
    if (_isVisible)
        return _isVisible();
    WindowHost* window = WindowHost::Current();
    return !window || window->Visible();
}
