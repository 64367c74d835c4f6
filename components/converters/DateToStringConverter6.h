#pragma once
// A day with ordinal suffix and month ("22nd Mar"); "n/a" for no date.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(DateToStringConverter6)
