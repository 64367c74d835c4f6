#pragma once
// One line of text that scrolls when it is wider than its place: back and forth (the text
// slides left until its end has shown, then back) or as a ticker (it enters from the right
// edge and leaves on the left, again and again). The template (MarqueeTextControlTemplate.qml)
// holds "canvas", the clipped visible area, and in it "textblock", a Text whose one transform
// is a Translate; the control animates the translate's x.
#include "components/controls/TemplatedControl.h"
#include "platform/ui/VisualStateGroup.h"

#include <QEasingCurve>
#include <QFont>
#include <QPointer>
#include <QVariantAnimation>
#include <memory>

class MarqueeTextControl : public TemplatedControl
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY textChanged)
    Q_PROPERTY(QFont textStyle READ TextStyle WRITE SetTextStyle NOTIFY textStyleChanged)
    Q_PROPERTY(bool isStopped READ IsStopped WRITE SetIsStopped NOTIFY isStoppedChanged)
    Q_PROPERTY(QEasingCurve easingFunction READ EasingFunction WRITE SetEasingFunction NOTIFY easingFunctionChanged)
    Q_PROPERTY(int animationDuration READ AnimationDuration WRITE SetAnimationDuration NOTIFY
                   animationDurationChanged)
    Q_PROPERTY(double animationSpeedRatio READ AnimationSpeedRatio WRITE SetAnimationSpeedRatio NOTIFY
                   animationSpeedRatioChanged)
    Q_PROPERTY(bool isTicker READ IsTicker WRITE SetIsTicker NOTIFY isTickerChanged)
    Q_PROPERTY(double fontSize READ FontSize WRITE SetFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QString fontFamily READ FontFamily WRITE SetFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(double minHeight READ MinHeight NOTIFY minHeightChanged)
    Q_PROPERTY(QString currentState READ CurrentState NOTIFY currentStateChanged)

public:
    static inline const QString CANVAS_NAME = QStringLiteral("canvas");
    static inline const QString TEXTBLOCK_NAME = QStringLiteral("textblock");
    static inline const QString VISUALSTATE_STOPPED = QStringLiteral("visualstateStopped");
    static inline const QString VISUALSTATE_MARQUEE = QStringLiteral("visualstateMarquee");
    static constexpr int DEFAULT_ANIMATION_DURATION_MS = 4000;
    static constexpr double DEFAULT_FONT_SIZE = 14;

    explicit MarqueeTextControl(QQuickItem* parent = nullptr);
    ~MarqueeTextControl() override;

    QString Text() const { return _text; }
    void SetText(const QString& text);
    QFont TextStyle() const { return _textStyle; }
    void SetTextStyle(const QFont& style);
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);
    QEasingCurve EasingFunction() const { return _easingFunction; }
    void SetEasingFunction(const QEasingCurve& easing);
    int AnimationDuration() const { return _animationDuration; }
    void SetAnimationDuration(int milliseconds);
    double AnimationSpeedRatio() const { return _animationSpeedRatio; }
    void SetAnimationSpeedRatio(double ratio);
    bool IsTicker() const { return _isTicker; }
    void SetIsTicker(bool ticker);
    double FontSize() const { return _fontSize; }
    void SetFontSize(double size);
    QString FontFamily() const { return _fontFamily; }
    void SetFontFamily(const QString& family);
    double MinHeight() const { return _minHeight; }
    QString CurrentState() const { return _visualStates.CurrentState(); }

    // Builds and starts the scroll when the text is wider than the canvas.
    void StartMarqueeAnimationIfNeeded(bool useTransitions);

    // The running scroll, or none; its current time can be set to see the text's place.
    QVariantAnimation* Storyboard() const { return _storyboard.get(); }
    // The translate's x: where the text is.
    double TextOffset() const;

    // One line of a font size in points as view pixels.
    static double MinHeightFor(double fontSize, double logicalDpi, double pixelRatio);

signals:
    void textChanged();
    void textStyleChanged();
    void isStoppedChanged();
    void easingFunctionChanged();
    void animationDurationChanged();
    void animationSpeedRatioChanged();
    void isTickerChanged();
    void fontSizeChanged();
    void fontFamilyChanged();
    void minHeightChanged();
    void currentStateChanged();

protected:
    void OnApplyTemplate() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSizeF ImplicitSizeFromTemplate(const QSizeF& templateSize) const override;

private:
    void Restart();
    void GoToState(const QString& state, bool useTransitions);
    void MarqueeTextControl_SizeChanged();
    void FontSize_OnChanged();
    QObject* Translate() const;
    void SetTextOffset(double x);

    QString _text;
    QFont _textStyle;
    bool _isStopped = false;
    QEasingCurve _easingFunction;
    int _animationDuration = DEFAULT_ANIMATION_DURATION_MS;
    double _animationSpeedRatio = 1.0;
    bool _isTicker = false;
    double _fontSize = DEFAULT_FONT_SIZE;
    QString _fontFamily;
    double _minHeight = 0;
    bool _templateApplied = false;
    VisualStateGroup _visualStates;
    std::unique_ptr<QVariantAnimation> _storyboard;
};
