/*
 * Binds one flag to two radio buttons, each naming the flag it stands for in its parameter.
 */
#include "components/converters/TwoStateRadioButtonToBoolConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant TwoStateRadioButtonToBoolConverter::Convert(const QVariant& value, QMetaType, const QVariant& parameter, const QString&) const
{
    const auto flag = ConverterValues::AsBool(value);
    if (!flag)
        throw NotImplementedException();
    const auto own = ConverterValues::AsBool(parameter);
    if (!own)
        throw InvalidCastException();
    // With the parameter false, a false flag checks the button and a true one clears it.
    return *flag == *own;
}

QVariant TwoStateRadioButtonToBoolConverter::ConvertBack(const QVariant& value, QMetaType, const QVariant& parameter, const QString&) const
{
    // The value must be readable as a flag, but its state doesn't affect the result: the button's
    // own flag is returned.
    if (!ConverterValues::AsBool(value))
        throw NotImplementedException();
    const auto own = ConverterValues::AsBool(parameter);
    if (!own)
        throw InvalidCastException();
    return *own;
}
