/*
 * Passes a value's text on only when it is a web address; a value with no text form comes out
 * empty.
 */
#include "components/converters/WebAddressToImageSourceConverter.h"

#include "platform/system/WebAddress.h"

QVariant WebAddressToImageSourceConverter::Convert(const QVariant& value, QMetaType, const QVariant&,
                                                   const QString&) const
{
    const QString text = value.toString();
    return WebAddress::IsWebAddress(text) ? text : QString();
}
