/*
 * Tells whether an index points at an item: -1 gives false, and so does a value with no readable
 * index.
 */
#include "components/converters/IndexToBoolConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant IndexToBoolConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto index = ConverterValues::AsInt32(value);
    return index && *index >= 0;
}
