#pragma once
// The user's well-known folders of the desktop (XDG user directories).
#include <QString>

class KnownFolders
{
public:
    // The user's videos folder (XDG_VIDEOS_DIR, else ~/Videos), whether or not it exists.
    static QString VideosLibrary();
};
