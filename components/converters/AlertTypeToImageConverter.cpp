/*
 * Picks an icon file for a notification's kind and returns its qrc address. The kind may come as
 * the typed enumeration or as a whole number, as QML passes it.
 */
#include "components/converters/AlertTypeToImageConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"
#include "records/RecordEnums.h"

QVariant AlertTypeToImageConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto kind = ConverterValues::AsEnumeration<NotificationAlertType>(value);
    // A null, a text or a fraction such as 1.5 is not a kind and throws.
    if (!kind)
        throw NotImplementedException();
    QString file;
    switch (*kind) {
    case NotificationAlertType::Alert:
        file = QStringLiteral("notificaiton_alert.png");
        break;
    case NotificationAlertType::Warning:
        file = QStringLiteral("notification_warning.png");
        break;
    case NotificationAlertType::Info:
        file = QStringLiteral("notification_info.png");
        break;
    case NotificationAlertType::Success:
        file = QStringLiteral("notification_success.png");
        break;
    // A number that matches none of the kinds above ends here instead of throwing.
    default:
        file = QStringLiteral("notification_other.png");
        break;
    }
    return ConverterValues::PackageUrl(QStringLiteral("ms-appx:///Assets/") + file);
}
