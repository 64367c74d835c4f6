#pragma once
// A symbol code: play while stopped, volume while playing. SymbolIcon maps it to our own picture.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(isPlayingBoolToSymbolConverter)
