#pragma once
// A date as day, month and 12-hour time ("dd MMM hh:mm Ap"); "n/a" for no date.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(DateToStringConverter3)
