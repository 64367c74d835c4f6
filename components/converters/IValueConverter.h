#pragma once
// A value converter of the markup: record values to display values and back. Converters keep
// no state; failures are thrown as the platform's exception kinds (see ConverterValues).
#include <QMetaType>
#include <QString>
#include <QVariant>

class IValueConverter
{
public:
    virtual ~IValueConverter() = default;
    // targetType and language are accepted for the markup's sake; no converter reads them.
    virtual QVariant Convert(const QVariant& value, QMetaType targetType, const QVariant& parameter,
                             const QString& language) const = 0;
    // Throws NotImplementedException unless the converter has a way back.
    virtual QVariant ConvertBack(const QVariant& value, QMetaType targetType, const QVariant& parameter,
                                 const QString& language) const;
};

// Declares a converter class that only converts one way.
#define PX_VALUE_CONVERTER(Name)                                                                             \
    class Name : public IValueConverter                                                                      \
    {                                                                                                        \
    public:                                                                                                  \
        QVariant Convert(const QVariant& value, QMetaType targetType, const QVariant& parameter,             \
                         const QString& language) const override;                                            \
    };

// Declares a converter class with a way back.
#define PX_TWO_WAY_VALUE_CONVERTER(Name)                                                                     \
    class Name : public IValueConverter                                                                      \
    {                                                                                                        \
    public:                                                                                                  \
        QVariant Convert(const QVariant& value, QMetaType targetType, const QVariant& parameter,             \
                         const QString& language) const override;                                            \
        QVariant ConvertBack(const QVariant& value, QMetaType targetType, const QVariant& parameter,         \
                             const QString& language) const override;                                        \
    };
