#pragma once
// An event that is set once and waited for with a time-out, without blocking the event loop.
#include <QObject>
#include <chrono>
#include <qcoro/qcorotask.h>

class WaitableEvent : public QObject
{
    Q_OBJECT
public:
    bool IsSet() const { return _set; }
    void Set();
    // True when the event was set before the time-out passed.
    static QCoro::Task<bool> WaitAsync(std::shared_ptr<WaitableEvent> event, std::chrono::milliseconds timeout);

signals:
    void WasSet();

private:
    bool _set = false;
};
