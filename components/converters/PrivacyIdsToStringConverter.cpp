#include "components/converters/PrivacyIdsToStringConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"
#include "services/LibrariesServices.h"

QVariant PrivacyIdsToStringConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    std::optional<qint32> id;
    if (value.metaType() == QMetaType::fromType<LibrariesServices::PrivacyIds>())
        id = qint32(value.value<LibrariesServices::PrivacyIds>());
    else if (!value.metaType().flags().testFlag(QMetaType::IsEnumeration))
        id = ConverterValues::AsInt32(value);
    if (!id)
        throw NotImplementedException();
    switch (LibrariesServices::PrivacyIds(*id)) {
    case LibrariesServices::PrivacyIds::Private:
        return QStringLiteral("Just me");
    case LibrariesServices::PrivacyIds::School:
        return QStringLiteral("Just my school");
    case LibrariesServices::PrivacyIds::Public:
        return QStringLiteral("Public");
    }
    throw NotImplementedException(QStringLiteral("Unknown privacy Id value"));
}
