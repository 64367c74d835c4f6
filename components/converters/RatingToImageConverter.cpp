/*
 * Builds an icon's file name from the region and the rating code, or gives an empty address when
 * either is missing or the region has no icons.
 */
#include "components/converters/RatingToImageConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant RatingToImageConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto code = ConverterValues::AsText(value);
    const QString region = ConverterValues::Region();
    if (!code || code->isEmpty() || region.isEmpty())
        return QUrl();
    static const QStringList regions{QStringLiteral("AU"), QStringLiteral("NZ"), QStringLiteral("GB")};
    // Case is ignored here, but the region goes into the file name as it was written.
    if (!regions.contains(region, Qt::CaseInsensitive))
        return QUrl();
    return ConverterValues::PackagedImage(QStringLiteral("ms-appx:///Assets/%1-%2-rating-icon.png").arg(region, *code));
}
