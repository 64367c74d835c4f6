/*
 * Declares the QML singleton through which bindings reach the converters. A method generated for
 * each key forwards to Convert with its own name, so a binding can call a converter like a
 * function, while C++ code can take the converter itself from the static Find.
 */
#pragma once
// The value converters of the markup, one instance each, under their resource keys: QML calls
// Converters.converterBoolToVisibility(value) where the markup would name the resource. A
// failing conversion becomes a JavaScript error of the calling binding, which the engine logs;
// no C++ exception reaches QML.
#include "components/converters/IValueConverter.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The object holds no converters or other state of its own; the table behind Find is shared by
// every instance, so a second QML engine with its own singleton uses the same converters.
class Converters : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The default argument lets the QML engine construct the singleton without arguments.
    explicit Converters(QObject* parent = nullptr);

    // The converter under a resource key, or none.
    static const IValueConverter* Find(const QString& key);
    static QStringList Keys();

    // Conversions by key; an unknown key and a converter's failure are JavaScript errors.
    Q_INVOKABLE QVariant Convert(const QString& key, const QVariant& value, const QVariant& parameter = QVariant());
    // The generated methods below cover Convert alone, so the reverse direction has to be called
    // with the key as a text.
    Q_INVOKABLE QVariant ConvertBack(const QString& key, const QVariant& value,
                                     const QVariant& parameter = QVariant());

// The argument serves as the method name and, through #Key, as the lookup text, so the two cannot
// differ. PX_CONVERTER_KEY(converterBoolToIndex) makes a method converterBoolToIndex(value,
// parameter) that calls Convert with "converterBoolToIndex".
#define PX_CONVERTER_KEY(Key)                                                                                \
    Q_INVOKABLE QVariant Key(const QVariant& value, const QVariant& parameter = QVariant())                  \
    {                                                                                                        \
        return Convert(QStringLiteral(#Key), value, parameter);                                              \
    }
    // Each name here needs an entry with the same spelling in the table in Converters.cpp. The
    // compiler does not check this: a mismatch shows up as a TypeError when the method is called.
    PX_CONVERTER_KEY(converterAlertTypeToImage)
    PX_CONVERTER_KEY(converterBoolToIndex)
    PX_CONVERTER_KEY(converterBoolToInvertedBool)
    PX_CONVERTER_KEY(converterBoolToVisibility)
    PX_CONVERTER_KEY(converterChannelToImage)
    PX_CONVERTER_KEY(converterCountToBool)
    PX_CONVERTER_KEY(converterCountToVisibility)
    PX_CONVERTER_KEY(converterDateToString)
    PX_CONVERTER_KEY(converterDateToString2)
    PX_CONVERTER_KEY(converterDateToString3)
    PX_CONVERTER_KEY(converterDateToString4)
    PX_CONVERTER_KEY(converterDateToString5)
    PX_CONVERTER_KEY(converterDateToString6)
    PX_CONVERTER_KEY(converterDateToString7)
    PX_CONVERTER_KEY(converterDurationToString)
    PX_CONVERTER_KEY(converterFileExtensionToFileType)
    PX_CONVERTER_KEY(converterFileExtensionToImage)
    PX_CONVERTER_KEY(converterFileSizeToSizeSuffix)
    PX_CONVERTER_KEY(converterIndexToBool)
    PX_CONVERTER_KEY(converterInvertedBoolToVisibility)
    PX_CONVERTER_KEY(converterInvertedCountToVisibility)
    PX_CONVERTER_KEY(converterInvertedPlaylistTypeToVisibility)
    PX_CONVERTER_KEY(converterInvertedSingleCountToVisibility)
    PX_CONVERTER_KEY(converterIsInErrorToBrush)
    PX_CONVERTER_KEY(converterisPlayingBoolToSymbol)
    PX_CONVERTER_KEY(converterIsRecordingToIcon)
    PX_CONVERTER_KEY(converterPaneIsOpenToGlyph)
    PX_CONVERTER_KEY(converterPlaylistTypeToImage)
    PX_CONVERTER_KEY(converterPlaylistTypeToVisibility)
    PX_CONVERTER_KEY(converterPrivacyIdsToString)
    PX_CONVERTER_KEY(converterRatingToImage)
    PX_CONVERTER_KEY(converterRegionCodeToRegionName)
    PX_CONVERTER_KEY(converterRegionToProgramsText)
    PX_CONVERTER_KEY(converterRegionToScreenrightsCopyrightInfo)
    PX_CONVERTER_KEY(converterShowLicenceToImage)
    PX_CONVERTER_KEY(converterSingleCountToVisibility)
    PX_CONVERTER_KEY(converterStringCountToVisibility)
    PX_CONVERTER_KEY(converterStringEnumerableToCommaSeparatedString)
    PX_CONVERTER_KEY(converterTwoStateRadioButtonToBool)
    PX_CONVERTER_KEY(converterUserTypeToDisplayName)
    PX_CONVERTER_KEY(converterVideoCountToString)
    PX_CONVERTER_KEY(converterWebAddressToImageSource)
#undef PX_CONVERTER_KEY

private:
    // The body is in Converters.cpp, so the template can be used from that file alone.
    template <typename Call> QVariant Run(const QString& key, Call call);
    // Raises a JavaScript error, not a C++ exception: control comes back to the caller, which must
    // still return a value.
    void Throw(const QString& message);
};
