#pragma once
// Texts joined by ", ".
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(StringEnumerableToCommaSeparatedStringConverter)
