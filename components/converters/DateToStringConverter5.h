#pragma once
// A date as "ddd dd/MM/yyyy"; "n/a" for no date.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(DateToStringConverter5)
