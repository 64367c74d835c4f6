/*
 * Maps a flag to the opposite visibility and back.
 */
#include "components/converters/InvertedBoolToVisibilityConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant InvertedBoolToVisibilityConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // No readable flag counts as false, so the element shows; on the way back such a value gives
    // false, too.
    return ConverterValues::AsBool(value).value_or(false) ? ConverterValues::Collapsed : ConverterValues::Visible;
}

QVariant InvertedBoolToVisibilityConverter::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return ConverterValues::AsBool(value) == ConverterValues::Collapsed;
}
