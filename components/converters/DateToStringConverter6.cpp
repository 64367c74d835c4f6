/*
 * Writes the day number and its suffix by hand and leaves just the month to the locale, as
 * DateToStringConverter2 does with a weekday in front.
 */
#include "components/converters/DateToStringConverter6.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

#include <QLocale>

QVariant DateToStringConverter6::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto date = ConverterValues::AsDate(value);
    if (!date)
        return QStringLiteral("n/a");
    const int day = date->date().day();
    return QString::number(day) + ConverterValues::OrdinalSuffix(day) + QLocale().toString(*date, QStringLiteral(" MMM"));
}
