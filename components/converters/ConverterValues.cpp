/*
 * Reads loosely typed QVariants for the converters and builds the addresses of packaged files. The
 * readers report an unsuitable value as std::nullopt instead of throwing, so each converter
 * chooses its own fallback or error. AsInt32 and AsUInt64 share AsWholeNumber and add their own
 * range tests.
 */
#include "components/converters/ConverterValues.h"

#include "core/App.h"
#include "core/Settings.h"

#include <QFile>
#include <cmath>
#include <limits>

namespace ConverterValues {

namespace {

// Gives integers, enumerations and whole floating-point values as a double. A bool or a text is
// not a number here: true gives std::nullopt, not 1.
std::optional<double> AsWholeNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QMetaType type = value.metaType();
    // Enumerations have type ids of their own, so the switch below would turn them away.
    if (type.flags().testFlag(QMetaType::IsEnumeration))
        return double(value.toLongLong());
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return double(value.toLongLong());
    case QMetaType::ULongLong:
        return double(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // 3.0 passes and 3.5 does not; infinity and NaN are stopped by the first test.
        if (!std::isfinite(number) || std::trunc(number) != number)
            return std::nullopt;
        return number;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

bool IsNull(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return true;
    // A variant can hold a typed QObject pointer that is itself null.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return value.value<QObject*>() == nullptr;
    return false;
}

std::optional<bool> AsBool(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool();
    return std::nullopt;
}

std::optional<qint32> AsInt32(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<quint64>() ||
        value.metaType() == QMetaType::fromType<qint64>()) {
        // A 64-bit value is not an int32, whatever it holds.
        return std::nullopt;
    }
    const auto number = AsWholeNumber(value);
    // The range is tested before the cast, since casting a double outside int32 is undefined:
    // 2147483648.0 gives std::nullopt.
    if (!number || *number < std::numeric_limits<qint32>::min() || *number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*number);
}

std::optional<quint64> AsUInt64(const QVariant& value)
{
    // Returned without passing through double, which is exact only up to 2^53: 9007199254740993
    // would lose its last digit.
    if (value.metaType() == QMetaType::fromType<quint64>())
        return value.toULongLong();
    const auto number = AsWholeNumber(value);
    // 2^64 is the first double past the range.
    if (!number || *number < 0 || *number >= 18446744073709551616.0)
        return std::nullopt;
    // The double served for the range test; the result is read again from the integer to keep all
    // its digits.
    if (value.metaType() == QMetaType::fromType<qint64>())
        return quint64(value.toLongLong());
    return quint64(*number);
}

std::optional<QString> AsText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    return std::nullopt;
}

std::optional<QDateTime> AsDate(const QVariant& value)
{
    QDateTime date;
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        date = value.toDateTime();
    else if (value.metaType() == QMetaType::fromType<std::optional<QDateTime>>()) {
        const auto optional = value.value<std::optional<QDateTime>>();
        if (!optional)
            return std::nullopt;
        // From here the optional's date goes through the same checks as a plain one.
        date = *optional;
    } else if (value.metaType() == QMetaType::fromType<QDate>())
        date = value.toDate().startOfDay();
    else
        return std::nullopt;
    if (!date.isValid())
        return std::nullopt;
    const QDate day = date.date();
    const QTime time = date.time();
    // The limits are compared by clock fields, whatever the zone, and must match exactly: one
    // minute past midnight on 0001-01-01 is an ordinary date.
    if (day == QDate(1, 1, 1) && time == QTime(0, 0))
        return std::nullopt;
    if (day == QDate(9999, 12, 31) && time == QTime(23, 59, 59, 999))
        return std::nullopt;
    return date;
}

QDateTime WallClock(const QDateTime& value)
{
    // The fields are relabelled, not converted: 10:30 at +10:00 becomes 10:30 UTC, not 00:30.
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

QUrl PackageUrl(const QString& path)
{
    QString local = path;
    if (local.startsWith(QLatin1String("ms-appx:///")))
        local = local.mid(11);
    while (local.startsWith(QLatin1Char('/')))
        local = local.mid(1);
    return QUrl(QStringLiteral("qrc:/") + local);
}

QUrl PackagedImage(const QString& path)
{
    const QUrl url = PackageUrl(path);
    // QFile names resources with ":/", so "qrc:/Assets/a.png" is looked up as ":/Assets/a.png".
    if (!QFile::exists(QLatin1Char(':') + url.path()))
        return {};
    return url;
}

QString Region()
{
    return App::AppSettings().Region();
}

QString OrdinalSuffix(int day)
{
    switch (day) {
    case 1:
    case 21:
    case 31:
        return QStringLiteral("st");
    case 2:
    case 22:
        return QStringLiteral("nd");
    case 3:
    case 23:
        return QStringLiteral("rd");
    // 11, 12 and 13 belong here too: 11th, not 11st.
    default:
        return QStringLiteral("th");
    }
}

} // namespace ConverterValues
