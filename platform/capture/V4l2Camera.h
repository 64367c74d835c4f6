#pragma once
// A camera's V4L2 node, opened for its image settings: brightness, contrast and white
// balance (the colour temperature, with automatic white balance switched off first).
#include "platform/capture/VideoDeviceController.h"

#include <QString>
#include <memory>

class V4l2Camera
{
public:
    enum class OpenResult
    {
        Opened,
        NotFound,
        AccessDenied
    };

    // The node of a camera: its id when that is a node's path, otherwise the capture node whose
    // card name is the camera's description (the `ordinal`-th of the cameras of that name);
    // failing that, the first node that refused to open, whose name cannot be read.
    static QString FindNode(const QString& cameraId, const QString& description, int ordinal);

    // Opens the node; an empty path is NotFound.
    static std::shared_ptr<V4l2Camera> Open(const QString& path, OpenResult& result);
    ~V4l2Camera();

    // The controls of the node; absent controls are unsupported.
    std::unique_ptr<VideoDeviceController> Controller(const std::shared_ptr<V4l2Camera>& self) const;

    int Descriptor() const { return _fd; }

private:
    explicit V4l2Camera(int fd) : _fd(fd) {}
    int _fd;
};
