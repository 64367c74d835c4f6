#pragma once
// Records what would have been opened and answers as the test says.
#include "platform/ui/Launcher.h"

#include <QList>

class FakeLauncher : public Launcher
{
public:
    FakeLauncher() { SetCurrent(this); }
    ~FakeLauncher() override { SetCurrent(nullptr); }

    QList<QUrl> Opened;
    bool Answer = true;

protected:
    bool Open(const QUrl& url) override
    {
        Opened.append(url);
        return Answer;
    }
};
