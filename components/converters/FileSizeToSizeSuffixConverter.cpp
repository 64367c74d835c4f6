/*
 * Reads a byte count as an unsigned 64-bit number and leaves the wording to SizeSuffix.
 */
#include "components/converters/FileSizeToSizeSuffixConverter.h"

#include "components/converters/ConverterValues.h"
#include "core/UtilityFuncs.h"
#include "platform/system/Errors.h"

QVariant FileSizeToSizeSuffixConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto size = ConverterValues::AsUInt64(value);
    // This tests for a missing number, not for zero: a size of 0 is still formatted.
    if (!size)
        throw NotImplementedException();
    return UtilityFuncs::SizeSuffix(*size);
}
