#pragma once
// "Programmes" in the United Kingdom, "Programs" elsewhere; the value is not read.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(RegionToProgramsTextConverter)
