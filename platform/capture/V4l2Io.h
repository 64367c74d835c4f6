#pragma once
// The calls the image settings make on a camera's V4L2 node: open, ioctl, close and the list
// of nodes. The real one goes to the kernel; a test installs its own to answer them.
// Failures come back as -errno.
#include <QByteArray>
#include <QStringList>

class V4l2Io
{
public:
    virtual ~V4l2Io() = default;

    virtual int Open(const QByteArray& path) = 0;
    virtual int Ioctl(int fd, unsigned long request, void* argument) = 0;
    virtual void Close(int fd) = 0;
    // The capture nodes' paths ("/dev/video0", ...), in number order.
    virtual QStringList Nodes() const = 0;

    // The kernel's, unless a test installed another.
    static V4l2Io& Current();
    // Null restores the kernel's.
    static void SetCurrent(V4l2Io* io);
};
