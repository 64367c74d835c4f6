/*
 * Carries out the V4L2 calls with plain system calls and keeps the process-wide choice between
 * this kernel version and an installed replacement.
 */
#include "platform/capture/V4l2Io.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

class KernelV4l2Io : public V4l2Io
{
public:
    int Open(const QByteArray& path) override
    {
        // O_CLOEXEC keeps the camera's descriptor out of programs the process starts.
        const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        return fd < 0 ? -errno : fd;
    }
    int Ioctl(int fd, unsigned long request, void* argument) override
    {
        int result;
        // A signal can interrupt the ioctl, which is then repeated and not reported as a failure.
        do {
            result = ::ioctl(fd, request, argument);
        } while (result < 0 && errno == EINTR);
        return result < 0 ? -errno : result;
    }
    void Close(int fd) override { ::close(fd); }
    QStringList Nodes() const override
    {
        QStringList nodes;
        const QDir dev(QStringLiteral("/dev"));
        QStringList names = dev.entryList({QStringLiteral("video*")}, QDir::System | QDir::Files);
        // Sorts by the number after "video", so video2 precedes video10; text order would reverse
        // them.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.mid(5).toInt() < b.mid(5).toInt();
        });
        for (const QString& name : names)
            nodes.append(dev.filePath(name));
        return nodes;
    }
};

// Borrowed: whoever installs an object must keep it alive until it is replaced.
V4l2Io* g_current = nullptr;

} // namespace

V4l2Io& V4l2Io::Current()
{
    static KernelV4l2Io kernel;
    return g_current ? *g_current : kernel;
}

void V4l2Io::SetCurrent(V4l2Io* io)
{
    g_current = io;
}
