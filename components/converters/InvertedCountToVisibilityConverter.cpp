/*
 * Shows an element when there is nothing to count, as for an empty-list message; 0, negatives and
 * unreadable counts all show it.
 */
#include "components/converters/InvertedCountToVisibilityConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant InvertedCountToVisibilityConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto count = ConverterValues::AsInt32(value);
    return count && *count > 0 ? ConverterValues::Collapsed : ConverterValues::Visible;
}

QVariant InvertedCountToVisibilityConverter::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // Visible gives 0; anything else, an unreadable value included, gives 1.
    return qint32(ConverterValues::AsBool(value) == ConverterValues::Visible ? 0 : 1);
}
