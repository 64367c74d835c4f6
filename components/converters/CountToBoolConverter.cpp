/*
 * Turns a count into a flag and back; a count that can't be read is false, just like 0 or a
 * negative one.
 */
#include "components/converters/CountToBoolConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant CountToBoolConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto count = ConverterValues::AsInt32(value);
    return count && *count > 0;
}

QVariant CountToBoolConverter::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // The size of the count is lost on the way back: 7 becomes true and returns as 1.
    return qint32(ConverterValues::AsBool(value).value_or(false) ? 1 : 0);
}
