#pragma once
// A notification's alert kind as its icon.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(AlertTypeToImageConverter)
