/*
 * Picks the stream to play for a wanted quality. Slot maps a quality level to its stored entry,
 * and FindBestResolutionMatch probes the slots by level, returning the chosen entry and reporting
 * its level through the reference argument.
 */
#include "records/WebPlayerResolutions.h"

#include "platform/system/Errors.h"

std::shared_ptr<WebPlayerResolution> WebPlayerResolutions::Slot(PlaybackResolutions resolution) const
{
    switch (resolution) {
    case PlaybackResolutions::_240p:
        return _p_240p;
    case PlaybackResolutions::_360p:
        return _p_360p;
    case PlaybackResolutions::_480p:
        return _p_480p;
    case PlaybackResolutions::_720p:
        return _p_720p;
    case PlaybackResolutions::_1080p:
        return _p_1080p;
    }
    // Reached for a value outside the five levels; the search treats a null slot as not usable.
    return nullptr;
}

std::shared_ptr<WebPlayerResolution>
WebPlayerResolutions::FindBestResolutionMatch(const WebPlayerResolutions& resolutions,
                                              PlaybackResolutions& preferredResolution)
{
    // The search counts in integers, so it relies on the enumerators rising from _240p to _1080p.
    const int preferred = int(preferredResolution);
    if (preferred < int(PlaybackResolutions::_240p) || preferred > int(PlaybackResolutions::_1080p))
        throw NotSupportedException(QStringLiteral("Unimplemented playback resolution"));
    const auto usable = [&](int level) {
        const auto slot = resolutions.Slot(PlaybackResolutions(level));
        // The address alone decides; the entry's Available flag is not consulted.
        return slot && !slot->Url().trimmed().isEmpty();
    };
    // Lower levels win over higher ones: with 720p wanted and only 480p and 1080p filled, the
    // result is 480p.
    for (int level = preferred; level >= int(PlaybackResolutions::_240p); --level) {
        if (usable(level)) {
            preferredResolution = PlaybackResolutions(level);
            return resolutions.Slot(preferredResolution);
        }
    }
    // Runs only when nothing at or below the wanted level has an address, and takes the nearest
    // level above: 360p wanted with 720p and 1080p filled gives 720p.
    for (int level = preferred + 1; level <= int(PlaybackResolutions::_1080p); ++level) {
        if (usable(level)) {
            preferredResolution = PlaybackResolutions(level);
            return resolutions.Slot(preferredResolution);
        }
    }
    // On this path preferredResolution still holds the caller's value, since it is written only on
    // a match.
    throw NullReferenceException(QStringLiteral("All video resolution have null/empty video urls"));
}
