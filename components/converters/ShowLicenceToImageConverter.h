#pragma once
// The recording licence's logo of the region when the licence is shown.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(ShowLicenceToImageConverter)
