#pragma once
// A 12-hour time ("hh:mm Ap" with the locale's AM/PM text); "n/a" for no date.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(DateToStringConverter4)
