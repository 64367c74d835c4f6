#pragma once
// True shows, anything else collapses.
#include "components/converters/IValueConverter.h"

PX_TWO_WAY_VALUE_CONVERTER(BoolToVisibilityConverter)
