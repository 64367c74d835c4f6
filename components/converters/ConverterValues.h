#pragma once
// How converters read their inputs. QML hands numbers over as doubles or ints and enumerations
// as numbers, so a whole number stands for any integer type or enumeration the converter
// expects; C++ callers may pass the typed value itself.
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

namespace ConverterValues {

// Visibility is a bool in QML: visible is true, collapsed false.
constexpr bool Visible = true;
constexpr bool Collapsed = false;

// A bool, and nothing else (no number, no text).
std::optional<bool> AsBool(const QVariant& value);
// A whole number within int32 (an int, a whole double, or an enumeration value).
std::optional<qint32> AsInt32(const QVariant& value);
// An enumeration value of type E: the typed value itself, or a whole number within int32 (QML
// passes enumerations as numbers); std::nullopt for anything else, another enumeration included.
template <typename E> std::optional<E> AsEnumeration(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<E>())
        return value.value<E>();
    if (value.metaType().flags().testFlag(QMetaType::IsEnumeration))
        return std::nullopt;
    const std::optional<qint32> number = AsInt32(value);
    return number ? std::optional<E>(E(*number)) : std::nullopt;
}
// A whole number within uint64.
std::optional<quint64> AsUInt64(const QVariant& value);
// A text (a null QString counts as absent: std::nullopt only for a non-text).
std::optional<QString> AsText(const QVariant& value);
bool IsNull(const QVariant& value);

// A date-and-time, an optional one that holds a value, or a date; std::nullopt for anything
// else, for an invalid value and for the service's smallest and largest dates
// (0001-01-01T00:00:00 and 9999-12-31T23:59:59.999).
std::optional<QDateTime> AsDate(const QVariant& value);
// The value's clock as it is: its date and time fields, without its zone.
QDateTime WallClock(const QDateTime& value);

// "ms-appx:///x" as the address of our packaged file "qrc:/x".
QUrl PackageUrl(const QString& path);
// The same when the file is packaged; an empty QUrl when it is not, so no picture shows.
QUrl PackagedImage(const QString& path);

// The region of the settings, read at each conversion.
QString Region();

// "st", "nd", "rd" or "th" for a day of month.
QString OrdinalSuffix(int day);

} // namespace ConverterValues
