/*
 * Hides an element when the count is exactly 1; 0, 2, negatives and unreadable counts all leave it
 * shown.
 */
#include "components/converters/InvertedSingleCountToVisibilityConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant InvertedSingleCountToVisibilityConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto count = ConverterValues::AsInt32(value);
    return count && *count == 1 ? ConverterValues::Collapsed : ConverterValues::Visible;
}
