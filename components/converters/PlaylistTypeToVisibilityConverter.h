#pragma once
// Collapsed for the favourites list, shown for a playlist.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(PlaylistTypeToVisibilityConverter)
