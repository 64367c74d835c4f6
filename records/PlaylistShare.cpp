#include "records/PlaylistShare.h"

PlaylistShare::PlaylistShare() = default;
PlaylistShare::~PlaylistShare() = default;
