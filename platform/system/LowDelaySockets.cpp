#include "platform/system/LowDelaySockets.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

std::atomic<bool> enabled{false};
std::atomic<bool> chosen{false};

using ConnectFunction = int (*)(int, const struct sockaddr*, socklen_t);

ConnectFunction SystemConnect()
{
    static const auto next = reinterpret_cast<ConnectFunction>(dlsym(RTLD_NEXT, "connect"));
    return next;
}

void SetNoDelay(int fd, const struct sockaddr* address)
{
    if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6))
        return;
    int type = 0;
    socklen_t size = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM)
        return;
    const int on = 1;
    // A socket that refuses keeps its default: the connection works either way.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

} // namespace

// Stands in for the C library's connect() for the whole process (the executable's symbol
// comes first in the dynamic linker's search) and hands the call on unchanged. The linker
// brings this file in only with SetEnabled(), so a program that never asks keeps the
// system's own connect().
extern "C" int connect(int fd, const struct sockaddr* address, socklen_t length)
{
    if (enabled.load(std::memory_order_relaxed))
        SetNoDelay(fd, address);
    const ConnectFunction next = SystemConnect();
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, address, length);
}

namespace LowDelaySockets {

void SetEnabled(bool on)
{
    chosen.store(true);
    enabled.store(on);
}

void EnableByDefault()
{
    if (!chosen.exchange(true))
        enabled.store(true);
}

bool IsEnabled()
{
    return enabled.load();
}

} // namespace LowDelaySockets
