#include "components/converters/RegionToScreenrightsCopyrightInfoConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant RegionToScreenrightsCopyrightInfoConverter::Convert(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    if (ConverterValues::Region() == QLatin1String("GB"))
        return QStringLiteral("ERA Recordings may only be used for educational and non commercial purposes under the "
                              "terms of the ERA Licence 2014.");
    return QString();
}
