#pragma once
// True for a count above 0.
#include "components/converters/IValueConverter.h"

PX_TWO_WAY_VALUE_CONVERTER(CountToBoolConverter)
