/*
 * Keeps the first result it is given and wakes whoever waits for it.
 */
#include "platform/ui/DialogCompletion.h"

#include <qcoro/qcorosignal.h>

void DialogCompletion::Finish(int result)
{
    if (_done)
        return;
    _done = true;
    _result = result;
    emit Finished();
}

QCoro::Task<int> DialogCompletion::Wait(std::shared_ptr<DialogCompletion> completion)
{
    // A dialog may end before the wait begins; no second Finished would come, so the flag is
    // tested first.
    while (!completion->IsDone())
        co_await qCoro(completion.get(), &DialogCompletion::Finished);
    co_return completion->Result();
}
