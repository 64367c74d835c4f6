/*
 * Words a count with its noun, so 1 gives "1 video" and 0 gives "0 videos"; a value that yields no
 * integer throws.
 */
#include "components/converters/VideoCountToStringConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant VideoCountToStringConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto count = ConverterValues::AsInt32(value);
    if (!count)
        throw NotImplementedException();
    return QString::number(*count) + (*count == 1 ? QStringLiteral(" video") : QStringLiteral(" videos"));
}
