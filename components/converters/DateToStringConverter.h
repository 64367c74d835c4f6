#pragma once
// A date as "dd MMM yyyy" in the current locale; "n/a" for no date.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(DateToStringConverter)
