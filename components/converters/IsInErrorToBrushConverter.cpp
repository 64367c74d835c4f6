/*
 * Picks a brush by an error flag and fetches it by name from the application's resources.
 */
#include "components/converters/IsInErrorToBrushConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"
#include "platform/ui/ApplicationResources.h"

QVariant IsInErrorToBrushConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto inError = ConverterValues::AsBool(value);
    if (!inError)
        throw NotImplementedException();
    const QString key = *inError ? QStringLiteral("RoseBrush") : QStringLiteral("PemberluxBrush");
    const QVariant brush = ApplicationResources::Lookup(key);
    // A missing resource throws with its key in the message, so a renamed brush shows up here and
    // not as an unpainted element.
    if (!brush.isValid())
        throw InvalidOperationException(QStringLiteral("No resource named '%1'.").arg(key));
    return brush;
}
