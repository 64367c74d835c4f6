#pragma once
// Opens addresses and files with the desktop's default applications. Only web and mail
// addresses are opened: an address can come from outside (a notification's link), and
// other schemes would hand it to whatever handler the desktop has registered.
#include <QObject>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

class Launcher
{
public:
    virtual ~Launcher() = default;

    // The launcher in use: the desktop's unless a test installed another.
    static Launcher& Current();
    static void SetCurrent(Launcher* launcher);

    // False for a relative or unsupported address, or when the desktop could not open it.
    QCoro::Task<bool> LaunchUriAsync(const QUrl& uri);
    // False when the file does not exist or the desktop could not open it.
    QCoro::Task<bool> LaunchFileAsync(const QString& path);

    static bool IsLaunchableUri(const QUrl& uri);

protected:
    virtual bool Open(const QUrl& url) = 0;
};
