#pragma once
// The menu button's symbol-font glyph: the menu when the pane is closed, back when open.
// SymbolIcon maps the code to our own picture.
#include "components/converters/IValueConverter.h"

PX_VALUE_CONVERTER(PaneIsOpenToGlyphConverter)
