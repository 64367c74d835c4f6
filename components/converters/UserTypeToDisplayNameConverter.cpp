/*
 * Turns a user object into the name to show for it and throws when it gets anything else.
 */
#include "components/converters/UserTypeToDisplayNameConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"
#include "records/OnlineUser.h"

QVariant UserTypeToDisplayNameConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // qobject_cast gives null for a null pointer or another QObject, so both end in the exception
    // below.
    const auto* user = value.metaType().flags().testFlag(QMetaType::PointerToQObject)
                           ? qobject_cast<OnlineUser*>(value.value<QObject*>())
                           : nullptr;
    if (!user)
        throw ArgumentException(QStringLiteral("Invalid argument"));
    return user->IsGuestUser() ? user->SchoolName() : user->DisplayName();
}
