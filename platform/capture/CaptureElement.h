#pragma once
// Shows a camera's preview: the page sets the camera as the source, and its QML hands over
// the sink of its VideoOutput. The rotation follows the camera's preview rotation.
#include "platform/capture/MediaCapture.h"

#include <QObject>
#include <QPointer>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

class CaptureElement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page that shows a camera")
    Q_PROPERTY(QVideoSink* videoSink READ VideoSink WRITE SetVideoSink NOTIFY VideoSinkChanged)
    Q_PROPERTY(int rotation READ Rotation NOTIFY RotationChanged)
    Q_PROPERTY(bool hasSource READ HasSource NOTIFY SourceChanged)
public:
    explicit CaptureElement(QObject* parent = nullptr);
    ~CaptureElement() override;

    MediaCapture* Source() const { return _source; }
    // None clears the preview.
    void SetSource(MediaCapture* source);
    bool HasSource() const { return _source != nullptr; }

    QVideoSink* VideoSink() const { return _sink; }
    void SetVideoSink(QVideoSink* sink);

    // Degrees clockwise.
    int Rotation() const;

signals:
    void VideoSinkChanged();
    void RotationChanged();
    void SourceChanged();

private:
    QPointer<MediaCapture> _source;
    QPointer<QVideoSink> _sink;
    QMetaObject::Connection _rotationConnection;
};
