#pragma once
// The legal notice of recorded television in the region; the value is not read.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(RegionToScreenrightsCopyrightInfoConverter)
