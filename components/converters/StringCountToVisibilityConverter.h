#pragma once
// Shown for a text that is not empty.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(StringCountToVisibilityConverter)
