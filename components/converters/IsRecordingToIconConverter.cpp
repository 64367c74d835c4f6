/*
 * Chooses between two packaged icons by the recording flag; the icon shows what a press would do,
 * not the present state.
 */
#include "components/converters/IsRecordingToIconConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QVariant IsRecordingToIconConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto recording = ConverterValues::AsBool(value);
    // Without a readable flag neither icon would be right, so it throws.
    if (!recording)
        throw NotImplementedException();
    return ConverterValues::PackageUrl(*recording ? QStringLiteral("ms-appx:///Assets/stop-record-icon.png")
                                                  : QStringLiteral("ms-appx:///Assets/record-icon.png"));
}
