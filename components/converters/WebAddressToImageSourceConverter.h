#pragma once
// A picture's address from outside (a video's thumbnail from the service) as an image source:
// the text when it is a web address, else empty text, so that a tile never loads a local
// file or another scheme the service names.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(WebAddressToImageSourceConverter)
