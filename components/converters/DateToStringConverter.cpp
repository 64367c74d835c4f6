/*
 * Formats a date with a fixed pattern, taking the month name from the default locale: 5 March 2024
 * is "05 Mar 2024" in English.
 */
#include "components/converters/DateToStringConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

#include <QLocale>

QVariant DateToStringConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto date = ConverterValues::AsDate(value);
    if (!date)
        return QStringLiteral("n/a");
    return QLocale().toString(*date, QStringLiteral("dd MMM yyyy"));
}
