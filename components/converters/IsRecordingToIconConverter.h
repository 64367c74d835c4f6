#pragma once
// The record button's icon: record, or stop while recording.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(IsRecordingToIconConverter)
