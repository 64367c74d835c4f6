#pragma once
// A channel name as the region's channel icon; nothing outside AU, NZ and GB.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(ChannelToImageConverter)
