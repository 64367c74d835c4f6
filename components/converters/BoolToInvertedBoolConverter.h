#pragma once
// The negation of a bool.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(BoolToInvertedBoolConverter)
