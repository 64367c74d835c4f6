#pragma once
// The school's name for a guest, else the user's display name.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(UserTypeToDisplayNameConverter)
