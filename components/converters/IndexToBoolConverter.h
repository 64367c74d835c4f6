#pragma once
// True for an index of 0 or more.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(IndexToBoolConverter)
