/*
 * Supplies the way back that one-way converters inherit, which throws when called.
 */
#include "components/converters/IValueConverter.h"

#include "platform/system/Errors.h"

QVariant IValueConverter::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedException();
}
