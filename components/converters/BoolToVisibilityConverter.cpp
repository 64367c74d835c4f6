/*
 * Converts between a bool and the bool that stands for visibility, without throwing in either
 * direction.
 */
#include "components/converters/BoolToVisibilityConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant BoolToVisibilityConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return ConverterValues::AsBool(value).value_or(false) ? ConverterValues::Visible : ConverterValues::Collapsed;
}

QVariant BoolToVisibilityConverter::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // An empty optional is unequal to Visible, so a value that is not a bool gives false.
    return ConverterValues::AsBool(value) == ConverterValues::Visible;
}
