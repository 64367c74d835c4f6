/*
 * Joins one camera to one video sink, whichever of the two is set first. Both are held as
 * QPointer, so either may be destroyed earlier and then reads as null.
 */
#include "platform/capture/CaptureElement.h"

#include "platform/capture/MediaCapture.h"

#include <QVideoFrame>
#include <QVideoSink>

CaptureElement::CaptureElement(QObject* parent) : QObject(parent) {}

CaptureElement::~CaptureElement()
{
    if (_source)
        _source->SetPreviewSink(nullptr);
}

void CaptureElement::SetSource(MediaCapture* source)
{
    if (_source == source)
        return;
    if (_source)
        _source->SetPreviewSink(nullptr);
    // Otherwise a replaced camera that lives on would still raise RotationChanged here.
    disconnect(_rotationConnection);
    _source = source;
    if (_source) {
        _source->SetPreviewSink(_sink);
        _rotationConnection = connect(_source, &MediaCapture::PreviewRotationChanged, this, &CaptureElement::RotationChanged);
    } else if (_sink) {
        // The last frame goes with the camera.
        _sink->setVideoFrame(QVideoFrame());
    }
    emit SourceChanged();
    // Rotation() reads the source, so swapping it can change the angle without any signal from the
    // camera, for example from 90 to 0 when cleared.
    emit RotationChanged();
}

void CaptureElement::SetVideoSink(QVideoSink* sink)
{
    if (_sink == sink)
        return;
    _sink = sink;
    if (_source)
        _source->SetPreviewSink(_sink);
    emit VideoSinkChanged();
}

int CaptureElement::Rotation() const
{
    return _source ? int(_source->GetPreviewRotation()) : 0;
}
