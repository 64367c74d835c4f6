#pragma once
// Judging playback by what was decoded: a frame's height and its colour against the colour
// the media generator gave the chapter and source.
#include "fakeservice/media/FakeMediaLibrary.h"

#include <QColor>
#include <QRegularExpression>
#include <QString>
#include <QVideoFrame>

class MediaElement;

namespace MediaCheck {

// The colour at the middle of the frame.
QColor CentreColour(const QVideoFrame& frame);
// Within what compression leaves of a flat colour.
bool IsNear(const QColor& actual, const FakeMediaLibrary::Colour& expected, int tolerance = 24);
// Runs the event loop until the element has decoded a frame of that height (none: any),
// or the time is up.
bool WaitForFrame(MediaElement& element, int height = 0, int timeoutMs = 20000);
// For QTest::failOnWarning: every warning but the audio backend's complaint that there is no
// sound server and the note that frames are converted without a GPU (offscreen, when a test
// reads a frame's pixels).
QRegularExpression AnyWarningButNoSoundServerOrRhi();
// A description for failure messages.
QString Describe(const QVideoFrame& frame);

} // namespace MediaCheck
