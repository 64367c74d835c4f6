/*
 * Shows an element when its text has characters; spaces count as text, while empty or unreadable
 * values collapse it.
 */
#include "components/converters/StringCountToVisibilityConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant StringCountToVisibilityConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto text = ConverterValues::AsText(value);
    return text && !text->isEmpty() ? ConverterValues::Visible : ConverterValues::Collapsed;
}
