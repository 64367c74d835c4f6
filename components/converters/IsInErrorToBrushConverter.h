#pragma once
// The error colour for true, the application's own for false.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(IsInErrorToBrushConverter)
