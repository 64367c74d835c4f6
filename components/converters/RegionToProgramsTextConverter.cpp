/*
 * Chooses the British or the general spelling by the current region alone; the comparison is
 * exact, so "gb" gives "Programs".
 */
#include "components/converters/RegionToProgramsTextConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant RegionToProgramsTextConverter::Convert(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    return ConverterValues::Region() == QLatin1String("GB") ? QStringLiteral("Programmes") : QStringLiteral("Programs");
}
