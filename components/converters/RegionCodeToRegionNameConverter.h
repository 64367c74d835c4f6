#pragma once
// A recording region's code as its name, from the list of regions given as the parameter.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(RegionCodeToRegionNameConverter)
