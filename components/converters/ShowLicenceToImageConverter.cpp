/*
 * Gives the address of a licence logo when the flag is true, choosing the picture by the current
 * region.
 */
#include "components/converters/ShowLicenceToImageConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant ShowLicenceToImageConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // False and unreadable flags both give an empty address; the region is not looked at then.
    if (!ConverterValues::AsBool(value).value_or(false))
        return QUrl();
    // Exact comparison: "gb" gets the other logo.
    const bool uk = ConverterValues::Region() == QLatin1String("GB");
    return ConverterValues::PackageUrl(QStringLiteral("ms-appx:///Assets/") +
                                       (uk ? QStringLiteral("screenrights-logo-uk.png")
                                           : QStringLiteral("screenrights-logo-au-nz.png")));
}
