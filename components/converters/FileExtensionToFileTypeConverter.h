#pragma once
// A file extension as its file-type text.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(FileExtensionToFileTypeConverter)
