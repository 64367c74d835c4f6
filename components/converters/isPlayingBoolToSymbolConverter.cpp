/*
 * Picks one of two symbol codes, returned as a qint32, from a flag, and throws when the value
 * yields no bool.
 */
#include "components/converters/isPlayingBoolToSymbolConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant isPlayingBoolToSymbolConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto playing = ConverterValues::AsBool(value);
    if (!playing)
        throw NotImplementedException();
    return qint32(*playing ? 0xE15D : 0xE102);
}
