/*
 * Searches the region list passed as the parameter for a code and gives the first match's name.
 */
#include "components/converters/RegionCodeToRegionNameConverter.h"

#include "components/converters/ConverterValues.h"
#include "foundation/ObservableCollection.h"
#include "platform/system/Errors.h"
#include "records/SkyvRegion.h"

QVariant RegionCodeToRegionNameConverter::Convert(const QVariant& value, QMetaType, const QVariant& parameter, const QString&) const
{
    const auto code = ConverterValues::AsText(value);
    // The pointer flag is checked first; a QObject that is not this collection then casts to null
    // and throws below.
    const auto* regions = parameter.metaType().flags().testFlag(QMetaType::PointerToQObject)
                              ? dynamic_cast<ObservableCollection<SkyvRegion>*>(parameter.value<QObject*>())
                              : nullptr;
    if (!code || !regions)
        throw ArgumentException(QStringLiteral("Invalid arguments"));
    // A blank code or an empty list gives empty text.
    if (code->trimmed().isEmpty() || regions->isEmpty())
        return QString();
    for (const SkyvRegion& region : *regions)
        if (region.Code.compare(*code, Qt::CaseInsensitive) == 0)
            return region.Name;
    // A code the list doesn't hold is shown as it is.
    return *code;
}
