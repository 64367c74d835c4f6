/*
 * Negates a bool; any other value, the number 0 included, throws instead of counting as false.
 */
#include "components/converters/BoolToInvertedBoolConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant BoolToInvertedBoolConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto flag = ConverterValues::AsBool(value);
    if (!flag)
        throw NotImplementedException();
    return !*flag;
}
