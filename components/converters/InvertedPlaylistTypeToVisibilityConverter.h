#pragma once
// Shown for the favourites list, collapsed for a playlist.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(InvertedPlaylistTypeToVisibilityConverter)
