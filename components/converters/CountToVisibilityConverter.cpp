/*
 * Shows an element for a count above 0 and collapses it otherwise, with a way back that yields 1
 * or 0.
 */
#include "components/converters/CountToVisibilityConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant CountToVisibilityConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto count = ConverterValues::AsInt32(value);
    return count && *count > 0 ? ConverterValues::Visible : ConverterValues::Collapsed;
}

QVariant CountToVisibilityConverter::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // A value without a readable flag holds nothing, so it doesn't equal Visible and gives 0.
    return qint32(ConverterValues::AsBool(value) == ConverterValues::Visible ? 1 : 0);
}
