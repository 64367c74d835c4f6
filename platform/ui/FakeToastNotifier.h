/*
 * Show() records a toast and answers true without suspending, Click() replays a recorded launch
 * argument through Activated, and ClearHistory() empties the list while counting its calls.
 */
#pragma once
// Keeps the notifications a test's code shows; Click() plays the user's click.
#include "platform/ui/ToastNotifier.h"

#include <QList>

class FakeToastNotifier : public ToastNotifier
{
    Q_OBJECT
public:
    struct Toast
    {
        QString Title;
        QString Body;
        QString LaunchArgument;
    };

    explicit FakeToastNotifier(QObject* parent = nullptr) : ToastNotifier(parent) {}

    QCoro::Task<bool> Show(const QString& title, const QString& body, const QString& launchArgument) override
    {
        Shown.append(Toast{title, body, launchArgument});
        co_return true;
    }
    QCoro::Task<void> ClearHistory() override
    {
        Shown.clear();
        ++HistoryClears;
        co_return;
    }

    // The index counts from 0 in Shown and must be in range, so nothing can be clicked after
    // ClearHistory().
    void Click(int index) { emit Activated(Shown.at(index).LaunchArgument); }

    QList<Toast> Shown;
    int HistoryClears = 0;
};
