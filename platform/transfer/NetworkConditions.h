#pragma once
// Whether the device is online and whether its connection is metered, as the background
// downloader needs them to hold transfers back. Read from the system's network
// information when it has a backend; without one the device counts as online and not
// metered. Tests and benchmarks fix the conditions with Override.
#include <QObject>
#include <optional>

class NetworkConditions : public QObject
{
    Q_OBJECT
public:
    // The instance of the calling (UI) thread's application, made on first use.
    static NetworkConditions& Instance();

    bool IsOnline() const;
    bool IsMetered() const;

    void Override(bool online, bool metered);
    void ClearOverride();

signals:
    void Changed();

private:
    NetworkConditions();

    struct Fixed
    {
        bool online;
        bool metered;
    };
    std::optional<Fixed> _override;
};
