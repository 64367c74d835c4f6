#pragma once
// The end of one showing of a dialog, awaitable by the coroutine that showed it. Shared by
// the dialog and the awaiting coroutine, so neither outlives what it needs.
#include <QObject>
#include <memory>
#include <qcoro/qcorotask.h>

class DialogCompletion : public QObject
{
    Q_OBJECT
public:
    bool IsDone() const { return _done; }
    int Result() const { return _result; }
    // Only the first call counts.
    void Finish(int result);

    static QCoro::Task<int> Wait(std::shared_ptr<DialogCompletion> completion);

signals:
    void Finished();

private:
    bool _done = false;
    int _result = -1;
};
