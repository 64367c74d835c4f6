#pragma once
// A privacy level as the words the share dialog shows.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(PrivacyIdsToStringConverter)
