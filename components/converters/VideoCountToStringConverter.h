#pragma once
// A count as "1 video" or "N videos".
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(VideoCountToStringConverter)
