#pragma once
// A file extension as its icon.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(FileExtensionToImageConverter)
