#include "components/converters/AlertTypeToImageConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"
#include "records/RecordEnums.h"

QVariant AlertTypeToImageConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    std::optional<qint32> kind;
    if (value.metaType() == QMetaType::fromType<NotificationAlertType>())
        kind = qint32(value.value<NotificationAlertType>());
    else if (!value.metaType().flags().testFlag(QMetaType::IsEnumeration))
        kind = ConverterValues::AsInt32(value);
    if (!kind)
        throw NotImplementedException();
    QString file;
    switch (NotificationAlertType(*kind)) {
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
    default:
        file = QStringLiteral("notification_other.png");
        break;
    }
    return ConverterValues::PackageUrl(QStringLiteral("ms-appx:///Assets/") + file);
}
