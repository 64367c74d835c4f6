/*
 * Looks up the file-type text for an extension through MIMEAssistant, with a fixed text when there
 * is no extension.
 */
#include "components/converters/FileExtensionToFileTypeConverter.h"

#include "components/converters/ConverterValues.h"
#include "core/MIMEAssistant.h"
#include "platform/system/Errors.h"

QVariant FileExtensionToFileTypeConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // Null is answered before the text is read, so it gets the fallback; a value that is not text
    // throws below.
    if (ConverterValues::IsNull(value))
        return QStringLiteral("<unknown> file");
    const auto extension = ConverterValues::AsText(value);
    if (!extension)
        throw NotImplementedException();
    if (extension->isEmpty())
        return QStringLiteral("<unknown> file");
    return UtilityFuncs::MIMEAssistant::GetFileTypeForFileExtension(*extension);
}
