/*
 * Holds the defaulted constructor and destructor of Playlist, with no other logic.
 */
#include "records/Playlist.h"

Playlist::Playlist() = default;
Playlist::~Playlist() = default;
