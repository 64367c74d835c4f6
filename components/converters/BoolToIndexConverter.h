#pragma once
// True is index 1, anything else 0.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(BoolToIndexConverter)
