#pragma once
// A date as its weekday, day with ordinal suffix and month ("Tue 22nd Mar"); "n/a" for no date.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(DateToStringConverter2)
