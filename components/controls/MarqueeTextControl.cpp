/*
 * Scrolls a template's text by animating the x of its Translate. Nearly every change takes the
 * same path: GoToState stops the storyboard and puts the text at 0, then
 * StartMarqueeAnimationIfNeeded measures the text against the canvas and, if it is wider, builds a
 * new storyboard from the current settings. The font size also feeds a minimum height, which
 * depends on the screen's resolution and enters the implicit size.
 */
#include "components/controls/MarqueeTextControl.h"

#include <QGuiApplication>
#include <QQmlListReference>
#include <QQuickWindow>
#include <QScreen>

MarqueeTextControl::MarqueeTextControl(QQuickItem* parent)
    : TemplatedControl(QStringLiteral("MarqueeTextControlTemplate.qml"), parent),
      _visualStates(QStringLiteral("CommonStates"), {VISUALSTATE_STOPPED, VISUALSTATE_MARQUEE}, this)
{
    setFlag(ItemHasContents, false);
    _fontFamily = QGuiApplication::font().family();
    connect(&_visualStates, &VisualStateGroup::StateChanged, this, &MarqueeTextControl::currentStateChanged);
    connect(this, &MarqueeTextControl::fontSizeChanged, this, &MarqueeTextControl::FontSize_OnChanged);
    // Another window may be on another screen, whose resolution changes the minimum height.
    connect(this, &QQuickItem::windowChanged, this, &MarqueeTextControl::FontSize_OnChanged);
    FontSize_OnChanged();
}

MarqueeTextControl::~MarqueeTextControl() = default;

void MarqueeTextControl::SetText(const QString& text)
{
    if (_text == text)
        return;
    _text = text;
    // Goes out before Restart so that bindings on the text have run when the textblock's width is
    // measured.
    emit textChanged();
    Restart();
}

void MarqueeTextControl::SetTextStyle(const QFont& style)
{
    _textStyle = style;
    emit textStyleChanged();
    GoToState(VISUALSTATE_STOPPED, true);
    // The style's size and family become the control's own.
    if (style.pixelSize() > 0)
        SetFontSize(style.pixelSize());
    else if (style.pointSizeF() > 0)
        SetFontSize(style.pointSizeF());
    if (!style.family().isEmpty())
        SetFontFamily(style.family());
    StartMarqueeAnimationIfNeeded(true);
}

void MarqueeTextControl::SetIsStopped(bool stopped)
{
    if (_isStopped == stopped)
        return;
    _isStopped = stopped;
    emit isStoppedChanged();
    Restart();
}

// There is no test for an equal curve, so every assignment restarts the scroll.
void MarqueeTextControl::SetEasingFunction(const QEasingCurve& easing)
{
    _easingFunction = easing;
    emit easingFunctionChanged();
    Restart();
}

void MarqueeTextControl::SetAnimationDuration(int milliseconds)
{
    if (_animationDuration == milliseconds)
        return;
    _animationDuration = milliseconds;
    emit animationDurationChanged();
    Restart();
}

void MarqueeTextControl::SetAnimationSpeedRatio(double ratio)
{
    if (qFuzzyCompare(_animationSpeedRatio, ratio))
        return;
    _animationSpeedRatio = ratio;
    emit animationSpeedRatioChanged();
    Restart();
}

void MarqueeTextControl::SetIsTicker(bool ticker)
{
    if (_isTicker == ticker)
        return;
    _isTicker = ticker;
    emit isTickerChanged();
    Restart();
}

void MarqueeTextControl::SetFontSize(double size)
{
    if (qFuzzyCompare(_fontSize, size))
        return;
    _fontSize = size;
    emit fontSizeChanged();
}

void MarqueeTextControl::SetFontFamily(const QString& family)
{
    if (_fontFamily == family)
        return;
    _fontFamily = family;
    emit fontFamilyChanged();
}

// 14 points at 96 dpi and a pixel ratio of 1 give 14 / 72 * 96 = 18.67.
double MarqueeTextControl::MinHeightFor(double fontSize, double logicalDpi, double pixelRatio)
{
    return fontSize / 72.0 * logicalDpi / pixelRatio;
}

void MarqueeTextControl::FontSize_OnChanged()
{
    QScreen* screen = window() ? window()->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const double minHeight = MinHeightFor(_fontSize, dpi, ratio > 0 ? ratio : 1.0);
    // _minHeight starts at 0, so the constructor's call gets past this for any positive font size;
    // later calls end here unless the result differs.
    if (qFuzzyCompare(_minHeight, minHeight))
        return;
    _minHeight = minHeight;
    emit minHeightChanged();
    UpdateImplicitSize();
}

QSizeF MarqueeTextControl::ImplicitSizeFromTemplate(const QSizeF& templateSize) const
{
    // The minimum height is only a floor: a taller template keeps its own height, and the width is
    // taken as it is.
    return QSizeF(templateSize.width(), std::max(templateSize.height(), _minHeight));
}

void MarqueeTextControl::OnApplyTemplate()
{
    _templateApplied = true;
    GoToState(VISUALSTATE_STOPPED, false);
    StartMarqueeAnimationIfNeeded(true);
}

void MarqueeTextControl::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    TemplatedControl::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the scroll running. Before the template is applied there is nothing to
    // measure.
    if (_templateApplied && newGeometry.size() != oldGeometry.size())
        MarqueeTextControl_SizeChanged();
}

void MarqueeTextControl::MarqueeTextControl_SizeChanged()
{
    GoToState(VISUALSTATE_STOPPED, false);
    StartMarqueeAnimationIfNeeded(true);
}

void MarqueeTextControl::Restart()
{
    // Resting first is required: the next call returns without touching the state when the text
    // fits, so a text that was just shortened would otherwise go on scrolling.
    GoToState(VISUALSTATE_STOPPED, true);
    StartMarqueeAnimationIfNeeded(true);
}

void MarqueeTextControl::GoToState(const QString& state, bool useTransitions)
{
    // The storyboard stops before the offset is reset, so no later tick can move the text away
    // from 0.
    if (state == VISUALSTATE_STOPPED) {
        // The stopped state shows the text at rest.
        if (_storyboard)
            _storyboard->stop();
        _storyboard.reset();
        SetTextOffset(0);
    }
    _visualStates.GoToState(state, useTransitions);
}

QObject* MarqueeTextControl::Translate() const
{
    QObject* textblock = GetTemplateChild(TEXTBLOCK_NAME);
    if (!textblock)
        return nullptr;
    // Takes the first entry of the Text's transform list; null before the template exists or when
    // the list is empty.
    QQmlListReference transforms(textblock, "transform");
    return transforms.isValid() && transforms.count() > 0 ? transforms.at(0) : nullptr;
}

double MarqueeTextControl::TextOffset() const
{
    QObject* translate = Translate();
    return translate ? translate->property("x").toDouble() : 0;
}

void MarqueeTextControl::SetTextOffset(double x)
{
    if (QObject* translate = Translate())
        translate->setProperty("x", x);
}

void MarqueeTextControl::StartMarqueeAnimationIfNeeded(bool useTransitions)
{
    // Setters may run before the template is loaded; there is no canvas then, and OnApplyTemplate
    // calls again later.
    auto* canvas = qobject_cast<QQuickItem*>(GetTemplateChild(CANVAS_NAME));
    if (!canvas)
        return;
    if (_isStopped) {
        GoToState(VISUALSTATE_STOPPED, useTransitions);
        return;
    }
    auto* textblock = qobject_cast<QQuickItem*>(GetTemplateChild(TEXTBLOCK_NAME));
    if (!textblock || !Translate())
        return;
    const double canvasWidth = canvas->width();
    const double textWidth = textblock->width();
    if (textWidth <= canvasWidth)
        return; // the text fits

    // The speed ratio shortens the storyboard once: a ratio of 2 scrolls the whole way in half
    // the time. Back and forth plays the slide and then the same slide mirrored in time.
    const bool autoReverse = !_isTicker;
    // The length of one slide: 4000 ms at a ratio of 2 gives 2000 ms. A ticker's loop lasts that
    // long, back and forth twice as long, 4000 ms.
    const double duration = _animationDuration / std::max(_animationSpeedRatio, 1e-6);
    auto storyboard = std::make_unique<QVariantAnimation>();
    storyboard->setStartValue(0.0);
    // Back and forth runs t from 0 to 2, where 0 to 1 is the way out and 1 to 2 the way back; a
    // ticker needs only 0 to 1.
    storyboard->setEndValue(autoReverse ? 2.0 : 1.0);
    storyboard->setDuration(int((autoReverse ? 2 : 1) * duration));
    storyboard->setLoopCount(-1);
    const QEasingCurve easing = _easingFunction;
    const bool ticker = _isTicker;
    // The widths, easing and mode are captured by value and stay fixed for this storyboard's life,
    // which is why a change of size or setting has to build a new one.
    const auto place = [this, easing, ticker, canvasWidth, textWidth](const QVariant& value) {
        const double t = value.toDouble();
        // With a canvas of 100 and a text of 250, x goes from 100 to -250; at an eased progress of
        // 0.5 it is 100 - 350 * 0.5 = -75.
        if (ticker) {
            // From the right edge until the text's end has left on the left.
            SetTextOffset(canvasWidth + (-textWidth - canvasWidth) * easing.valueForProgress(t));
        } else {
            // Folding t before the easing makes the way back retrace the way out exactly. With a
            // text of 250 and linear easing, t = 0.5 and t = 1.5 both give progress 0.5 and x =
            // -125.
            const double progress = t <= 1.0 ? t : 2.0 - t;
            SetTextOffset(-textWidth * easing.valueForProgress(progress));
        }
    };
    connect(storyboard.get(), &QVariantAnimation::valueChanged, this, place);
    // Puts the text at its starting place at once; for a ticker that is the right edge, not the
    // resting 0.
    place(0.0);
    // The member owns the running scroll; assigning it destroys an earlier storyboard, so two
    // never move the text at the same time.
    _storyboard = std::move(storyboard);
    _visualStates.GoToState(VISUALSTATE_MARQUEE, useTransitions);
    _storyboard->start();
}
