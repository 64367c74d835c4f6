/*
 * Turns a bool into an int32 index; the number 1 is not a bool and gives 0.
 */
#include "components/converters/BoolToIndexConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant BoolToIndexConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return qint32(ConverterValues::AsBool(value).value_or(false) ? 1 : 0);
}
