/*
 * Picks one of two glyph codes by the pane's state; each fits a single QChar, and an unreadable
 * state throws.
 */
#include "components/converters/PaneIsOpenToGlyphConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant PaneIsOpenToGlyphConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto open = ConverterValues::AsBool(value);
    if (!open)
        throw NotImplementedException();
    return QString(QChar(*open ? 0xE00E : 0xE700));
}
