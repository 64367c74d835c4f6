/*
 * Plays a sound each time a source is set, through the system's audio output or whatever the
 * installed factory makes. SetSource() stores the address and hands it to the virtual Play(), and
 * the implementation reports the end through RaiseMediaEnded().
 */
#include "platform/media/SoundEffect.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>

namespace {

class PlayerSoundEffect : public SoundEffect
{
public:
    PlayerSoundEffect()
    {
        _player.setAudioOutput(&_output);
        connect(&_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                RaiseMediaEnded();
        });
    }

protected:
    void Play(const QUrl& source) override
    {
        // Stopping returns to the start, so setting the same source while it plays starts it
        // again.
        _player.stop();
        _player.setSource(source);
        _player.play();
    }

private:
    QMediaPlayer _player;
    QAudioOutput _output;
};

SoundEffect::Factory& CurrentFactory()
{
    // A function's static is made at first use, whatever the order in which other statics are
    // initialised.
    static SoundEffect::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<SoundEffect> SoundEffect::Create()
{
    if (CurrentFactory())
        return CurrentFactory()();
    return std::make_unique<PlayerSoundEffect>();
}

void SoundEffect::SetFactory(Factory factory)
{
    CurrentFactory() = std::move(factory);
}

void SoundEffect::SetSource(const QUrl& source)
{
    _source = source;
    Play(source);
}

void FakeSoundEffect::Play(const QUrl& source)
{
    Played.append(source.toString());
    // Queued, so the end is raised after SetSource() has returned, and not at all if the effect is
    // deleted first.
    if (!Silent)
        QTimer::singleShot(0, this, [this] { RaiseMediaEnded(); });
}
