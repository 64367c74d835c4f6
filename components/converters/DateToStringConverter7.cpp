/*
 * Measures how long ago a date was and words it in the largest unit that fits. The current time
 * comes through the replaceable clock, with the device's time as its default. The tests run from
 * years down to seconds, and the first that holds decides the text.
 */
#include "components/converters/DateToStringConverter7.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

QDateTime DateToStringConverter7::CurrentLocalTime()
{
    return QDateTime::currentDateTime();
}

QVariant DateToStringConverter7::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto date = ConverterValues::AsDate(value);
    if (!date)
        return QString();
    // Both clocks are read as they are: the value's zone is not converted.
    const qint64 span = ConverterValues::WallClock(*date).msecsTo(ConverterValues::WallClock(Now()));
    // Tested in milliseconds, before the division: -500 ms would otherwise truncate to 0 and read
    // as "just now".
    if (span < 0)
        return QString();
    const qint64 totalSeconds = span / 1000;
    const qint64 days = totalSeconds / 86400;
    const qint64 hours = (totalSeconds / 3600) % 24;
    const qint64 minutes = (totalSeconds / 60) % 60;
    const qint64 seconds = totalSeconds % 60;
    const auto about = [](qint64 n, const char* one, const char* many) {
        return QStringLiteral("about %1 %2 ago").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // Years and months round up: 400 days are 1 year and a remainder, so "about 2 years ago", and
    // 31 days give 2 months.
    if (days > 365)
        return about(days / 365 + (days % 365 != 0 ? 1 : 0), "year", "years");
    if (days > 30)
        return about(days / 30 + (days % 30 != 0 ? 1 : 0), "month", "months");
    // From days down the remainder is dropped: 90000 seconds are "about 1 day ago".
    if (days > 0)
        return about(days, "day", "days");
    if (hours > 0)
        return about(hours, "hour", "hours");
    if (minutes > 0)
        return about(minutes, "minute", "minutes");
    if (seconds > 5)
        return QStringLiteral("about %1 seconds ago").arg(seconds);
    return QStringLiteral("just now");
}
