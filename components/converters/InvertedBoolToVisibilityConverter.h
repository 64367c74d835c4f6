#pragma once
// True collapses, anything else shows.
#include "components/converters/IValueConverter.h"

PX_TWO_WAY_VALUE_CONVERTER(InvertedBoolToVisibilityConverter)
