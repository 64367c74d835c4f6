#pragma once
// A short sound played once: setting the source plays it, and MediaEnded is raised when it
// has finished. A sound that cannot play raises nothing. Made through Create(), so a test can
// put its own in place (FakeSoundEffect).
#include "platform/ui/Event.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class SoundEffect : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<SoundEffect>()>;
    static std::unique_ptr<SoundEffect> Create();
    // None restores the system's sound output.
    static void SetFactory(Factory factory);

    QUrl Source() const { return _source; }
    void SetSource(const QUrl& source);

    Event<SoundEffect*> MediaEnded;

protected:
    virtual void Play(const QUrl& source) = 0;
    void RaiseMediaEnded() { MediaEnded.Invoke(this); }

private:
    QUrl _source;
};

// For tests: keeps what it was asked to play; a sound ends at once unless it is silent.
class FakeSoundEffect : public SoundEffect
{
    Q_OBJECT
public:
    bool Silent = false;
    QStringList Played;

protected:
    void Play(const QUrl& source) override;
};
