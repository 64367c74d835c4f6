#pragma once
// A date as a relative text ("about 3 days ago"); the empty text for no date or a future one.
// Now is the device's local time, from a clock that tests may replace.
#include "components/converters/IValueConverter.h"

#include <QDateTime>
#include <functional>

class DateToStringConverter7 : public IValueConverter
{
public:
    using Clock = std::function<QDateTime()>;
    // The device's local time.
    static QDateTime CurrentLocalTime();

    explicit DateToStringConverter7(Clock clock = &CurrentLocalTime) : _clock(std::move(clock)) {}
    QVariant Convert(const QVariant& value, QMetaType targetType, const QVariant& parameter,
                     const QString& language) const override;

private:
    QDateTime Now() const { return _clock(); }
    Clock _clock;
};
