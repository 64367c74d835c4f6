/*
 * Finds the icon for a file extension and returns its package address; null and empty text share
 * the generic icon.
 */
#include "components/converters/FileExtensionToImageConverter.h"

#include "components/converters/ConverterValues.h"
#include "core/MIMEAssistant.h"
#include "platform/system/Errors.h"

QVariant FileExtensionToImageConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    if (ConverterValues::IsNull(value))
        return ConverterValues::PackageUrl(QStringLiteral("ms-appx:///Assets/genericfile-icon.png"));
    const auto extension = ConverterValues::AsText(value);
    // A value of the wrong type is an error, not a reason to show the generic icon.
    if (!extension)
        throw NotImplementedException();
    if (extension->isEmpty())
        return ConverterValues::PackageUrl(QStringLiteral("ms-appx:///Assets/genericfile-icon.png"));
    // MIMEAssistant's result is appended directly to the scheme, so it has to be a path relative
    // to the package root.
    return ConverterValues::PackageUrl(QStringLiteral("ms-appx:///") +
                                       UtilityFuncs::MIMEAssistant::GetImageForFileExtension(*extension));
}
