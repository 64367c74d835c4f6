#pragma once
// A byte count as "1.5 KB".
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(FileSizeToSizeSuffixConverter)
