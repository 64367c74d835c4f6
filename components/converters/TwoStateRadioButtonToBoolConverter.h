#pragma once
// A radio button of a two-state choice: checked when the value is the button's own (the parameter).
#include "components/converters/IValueConverter.h"

PX_TWO_WAY_VALUE_CONVERTER(TwoStateRadioButtonToBoolConverter)
