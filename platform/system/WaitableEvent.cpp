#include "platform/system/WaitableEvent.h"

#include <qcoro/qcorosignal.h>

void WaitableEvent::Set()
{
    if (_set)
        return;
    _set = true;
    emit WasSet();
}

QCoro::Task<bool> WaitableEvent::WaitAsync(std::shared_ptr<WaitableEvent> event, std::chrono::milliseconds timeout)
{
    if (!event->IsSet())
        co_await qCoro(event.get(), &WaitableEvent::WasSet, timeout);
    co_return event->IsSet();
}
