/*
 * Reduces decoded frames to values a test can assert on: a centre colour, a per-channel comparison
 * and a text for failure messages. WaitForFrame polls the element's last frame and lets events run
 * in between.
 */
#include "tests/support/MediaCheck.h"

#include "platform/media/MediaElement.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QTest>

QColor MediaCheck::CentreColour(const QVideoFrame& frame)
{
    const QImage image = frame.toImage();
    // A frame that cannot be converted gives an invalid colour, which IsNear rejects at any
    // tolerance.
    if (image.isNull())
        return {};
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool MediaCheck::IsNear(const QColor& actual, const FakeMediaLibrary::Colour& expected, int tolerance)
{
    // Channels are judged separately: an expected red of 200 with tolerance 24 accepts 176 to 224.
    return actual.isValid() && qAbs(actual.red() - expected.Red) <= tolerance &&
           qAbs(actual.green() - expected.Green) <= tolerance && qAbs(actual.blue() - expected.Blue) <= tolerance;
}

bool MediaCheck::WaitForFrame(MediaElement& element, int height, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QVideoFrame frame = element.LastFrame();
        if (frame.isValid() && (height == 0 || frame.height() == height))
            return true;
        QTest::qWait(20);
    }
    return false;
}

QString MediaCheck::Describe(const QVideoFrame& frame)
{
    const QColor colour = CentreColour(frame);
    return QStringLiteral("%1x%2 %3").arg(frame.width()).arg(frame.height()).arg(colour.name());
}

QRegularExpression MediaCheck::AnyWarningButNoSoundServerOrRhi()
{
    // The lookahead at the start rejects these three prefixes.
    return QRegularExpression(
        QStringLiteral("^(?!PulseAudioService: |Warning: \"Failed to connect: |QRhi\\* initializeRHI).*"));
}
