#pragma once
// A rating code as the region's rating icon; nothing outside AU, NZ and GB.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(RatingToImageConverter)
