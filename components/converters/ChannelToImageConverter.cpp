/*
 * Builds a channel's icon address from the region setting and the channel name, or an empty QUrl
 * when there is none to show.
 */
#include "components/converters/ChannelToImageConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant ChannelToImageConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto name = ConverterValues::AsText(value);
    if (!name || name->trimmed().isEmpty())
        return QUrl();
    const QString region = ConverterValues::Region();
    static const QStringList regions{QStringLiteral("AU"), QStringLiteral("NZ"), QStringLiteral("GB")};
    if (!regions.contains(region, Qt::CaseInsensitive))
        return QUrl();
    QString file = *name;
    // For region AU, "One / Two" becomes "OneTwo" and the file AU-OneTwo-channel-icon.png.
    file.remove(QLatin1Char(' ')).remove(QLatin1Char('/'));
    return ConverterValues::PackagedImage(QStringLiteral("ms-appx:///Assets/%1-%2-channel-icon.png").arg(region, file));
}
