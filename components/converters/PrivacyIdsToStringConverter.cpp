/*
 * Puts a privacy level into fixed English words through a switch over the enumeration.
 */
#include "components/converters/PrivacyIdsToStringConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"
#include "services/LibrariesServices.h"

QVariant PrivacyIdsToStringConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto id = ConverterValues::AsEnumeration<LibrariesServices::PrivacyIds>(value);
    // Stops values that can't be read as a privacy level at all.
    if (!id)
        throw NotImplementedException();
    switch (*id) {
    case LibrariesServices::PrivacyIds::Private:
        return QStringLiteral("Just me");
    case LibrariesServices::PrivacyIds::School:
        return QStringLiteral("Just my school");
    case LibrariesServices::PrivacyIds::Public:
        return QStringLiteral("Public");
    }
    // Reached by a level that matches no case above: a new enumerator needs its own case or it
    // throws here.
    throw NotImplementedException(QStringLiteral("Unknown privacy Id value"));
}
