#pragma once
// For start-up timings: when PEMBERLUX_STARTUP_PROBE is set, the first frame that the window
// renders while a page of the root frame is laid out is reported on standard output as
// "first-frame <wall clock in ns> <page type>", and the program then quits.
#include <QObject>
#include <QPointer>
#include <atomic>

class QuickWindowHost;

class StartupProbe : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* VARIABLE = "PEMBERLUX_STARTUP_PROBE";

    // Does nothing unless the variable is set.
    static void AttachIfRequested(QuickWindowHost& window);

private:
    explicit StartupProbe(QuickWindowHost& window);
    void WatchPage();
    void OnFrameSwapped();

    QPointer<QuickWindowHost> _window;
    std::atomic<bool> _pageShown{false};
    std::atomic<bool> _reported{false};
    QByteArray _pageType;
};
