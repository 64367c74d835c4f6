#pragma once
// A number of seconds as total hours, minutes and seconds ("25:00:00"); "n/a" for null, 0 and
// a value that is not a number.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(DurationToStringConverter)
