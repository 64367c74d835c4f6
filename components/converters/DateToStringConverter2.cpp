/*
 * Builds a short date from three pieces, because the format pattern has no code for an ordinal
 * suffix.
 */
#include "components/converters/DateToStringConverter2.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

#include <QLocale>

QVariant DateToStringConverter2::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto date = ConverterValues::AsDate(value);
    if (!date)
        return QStringLiteral("n/a");
    const QLocale locale;
    const int day = date->date().day();
    // The spaces sit inside the two patterns. The day goes through QString::number, so it has no
    // leading zero.
    return locale.toString(*date, QStringLiteral("ddd ")) + QString::number(day) + ConverterValues::OrdinalSuffix(day) +
           locale.toString(*date, QStringLiteral(" MMM"));
}
