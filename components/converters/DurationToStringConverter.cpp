/*
 * Rounds a number to whole seconds and splits it into hours, minutes and seconds, each padded to
 * at least two digits.
 */
#include "components/converters/DurationToStringConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

#include <cmath>
#include <limits>

QVariant DurationToStringConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    bool ok = false;
    qint64 seconds = 0;
    // QVariant would turn a bool into 1 or 0, so bools are kept out before the conversion.
    if (!ConverterValues::IsNull(value) && value.metaType() != QMetaType::fromType<bool>()) {
        const double number = value.toDouble(&ok);
        // The range is checked before the cast, since casting NaN or an oversized double to an
        // integer is undefined.
        ok = ok && std::isfinite(number) && number >= std::numeric_limits<qint32>::min() &&
             number <= std::numeric_limits<qint32>::max();
        if (ok)
            seconds = qint64(std::nearbyint(number));
    }
    // Tested after rounding, so 0.4 also gives "n/a".
    if (!ok || seconds == 0)
        return QStringLiteral("n/a");
    // Whole days are counted into the hours: 90000 seconds are 25 hours, not 1.
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    // Division keeps the sign in each part, so each prints its own: -3725 gives "-01:-02:-05".
    const auto two = [](qint64 n) {
        return (n < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(std::abs(n), 2, 10, QLatin1Char('0'));
    };
    return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(rest);
}
