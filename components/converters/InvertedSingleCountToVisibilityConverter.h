#pragma once
// Collapsed for a count of exactly 1.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(InvertedSingleCountToVisibilityConverter)
