#pragma once
// A playlist's kind as its icon's address.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(PlaylistTypeToImageConverter)
