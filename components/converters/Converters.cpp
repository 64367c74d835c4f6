/*
 * Keeps one shared instance of each converter in a table and runs conversions by key on behalf of
 * QML. Convert and ConvertBack both go through Run, which finds the converter, makes the call and
 * passes a failure to Throw. Throw reports to the JavaScript engine, or to the log when the object
 * has no engine. The table is built on first use and does not change afterwards, so the converters
 * in it are shared by all callers and are reached through const pointers.
 */
#include "components/converters/Converters.h"

#include "components/converters/AlertTypeToImageConverter.h"
#include "components/converters/BoolToIndexConverter.h"
#include "components/converters/BoolToInvertedBoolConverter.h"
#include "components/converters/BoolToVisibilityConverter.h"
#include "components/converters/ChannelToImageConverter.h"
#include "components/converters/CountToBoolConverter.h"
#include "components/converters/CountToVisibilityConverter.h"
#include "components/converters/DateToStringConverter.h"
#include "components/converters/DateToStringConverter2.h"
#include "components/converters/DateToStringConverter3.h"
#include "components/converters/DateToStringConverter4.h"
#include "components/converters/DateToStringConverter5.h"
#include "components/converters/DateToStringConverter6.h"
#include "components/converters/DateToStringConverter7.h"
#include "components/converters/DurationToStringConverter.h"
#include "components/converters/FileExtensionToFileTypeConverter.h"
#include "components/converters/FileExtensionToImageConverter.h"
#include "components/converters/FileSizeToSizeSuffixConverter.h"
#include "components/converters/IndexToBoolConverter.h"
#include "components/converters/InvertedBoolToVisibilityConverter.h"
#include "components/converters/InvertedCountToVisibilityConverter.h"
#include "components/converters/InvertedPlaylistTypeToVisibilityConverter.h"
#include "components/converters/InvertedSingleCountToVisibilityConverter.h"
#include "components/converters/IsInErrorToBrushConverter.h"
#include "components/converters/IsRecordingToIconConverter.h"
#include "components/converters/PaneIsOpenToGlyphConverter.h"
#include "components/converters/PlaylistTypeToImageConverter.h"
#include "components/converters/PlaylistTypeToVisibilityConverter.h"
#include "components/converters/PrivacyIdsToStringConverter.h"
#include "components/converters/RatingToImageConverter.h"
#include "components/converters/RegionCodeToRegionNameConverter.h"
#include "components/converters/RegionToProgramsTextConverter.h"
#include "components/converters/RegionToScreenrightsCopyrightInfoConverter.h"
#include "components/converters/ShowLicenceToImageConverter.h"
#include "components/converters/SingleCountToVisibilityConverter.h"
#include "components/converters/StringCountToVisibilityConverter.h"
#include "components/converters/StringEnumerableToCommaSeparatedStringConverter.h"
#include "components/converters/TwoStateRadioButtonToBoolConverter.h"
#include "components/converters/UserTypeToDisplayNameConverter.h"
#include "components/converters/VideoCountToStringConverter.h"
#include "components/converters/WebAddressToImageSourceConverter.h"
#include "components/converters/isPlayingBoolToSymbolConverter.h"
#include "platform/system/Errors.h"

#include <QJSEngine>
#include <QLoggingCategory>

namespace {

using Table = QHash<QString, std::shared_ptr<const IValueConverter>>;

// Makes the instance and stores it under the key. QHash::insert replaces an existing entry, so a
// key used twice would silently keep the later converter.
template <typename T> void Add(Table& table, const char* key)
{
    table.insert(QString::fromLatin1(key), std::make_shared<const T>());
}

// The table is a function-local static: it is filled by the first call, whichever of Find or Keys
// makes it, and C++ guarantees that this happens once even with several threads.
const Table& All()
{
    static const Table table = [] {
        Table table;
        // Each key must be spelled exactly like its PX_CONVERTER_KEY entry in the header, because
        // that method passes its own name as the key. A converter added here alone can still be
        // reached through Convert by key, but has no method of its own; one added there alone
        // fails at run time with "No converter named".
        Add<AlertTypeToImageConverter>(table, "converterAlertTypeToImage");
        Add<BoolToIndexConverter>(table, "converterBoolToIndex");
        Add<BoolToInvertedBoolConverter>(table, "converterBoolToInvertedBool");
        Add<BoolToVisibilityConverter>(table, "converterBoolToVisibility");
        Add<ChannelToImageConverter>(table, "converterChannelToImage");
        Add<CountToBoolConverter>(table, "converterCountToBool");
        Add<CountToVisibilityConverter>(table, "converterCountToVisibility");
        Add<DateToStringConverter>(table, "converterDateToString");
        Add<DateToStringConverter2>(table, "converterDateToString2");
        Add<DateToStringConverter3>(table, "converterDateToString3");
        Add<DateToStringConverter4>(table, "converterDateToString4");
        Add<DateToStringConverter5>(table, "converterDateToString5");
        Add<DateToStringConverter6>(table, "converterDateToString6");
        Add<DateToStringConverter7>(table, "converterDateToString7");
        Add<DurationToStringConverter>(table, "converterDurationToString");
        Add<FileExtensionToFileTypeConverter>(table, "converterFileExtensionToFileType");
        Add<FileExtensionToImageConverter>(table, "converterFileExtensionToImage");
        Add<FileSizeToSizeSuffixConverter>(table, "converterFileSizeToSizeSuffix");
        Add<IndexToBoolConverter>(table, "converterIndexToBool");
        Add<InvertedBoolToVisibilityConverter>(table, "converterInvertedBoolToVisibility");
        Add<InvertedCountToVisibilityConverter>(table, "converterInvertedCountToVisibility");
        Add<InvertedPlaylistTypeToVisibilityConverter>(table, "converterInvertedPlaylistTypeToVisibility");
        Add<InvertedSingleCountToVisibilityConverter>(table, "converterInvertedSingleCountToVisibility");
        Add<IsInErrorToBrushConverter>(table, "converterIsInErrorToBrush");
        // The key follows the class name's lower-case "is"; lookup is case-sensitive, so
        // "converterIsPlayingBoolToSymbol" finds nothing.
        Add<isPlayingBoolToSymbolConverter>(table, "converterisPlayingBoolToSymbol");
        Add<IsRecordingToIconConverter>(table, "converterIsRecordingToIcon");
        Add<PaneIsOpenToGlyphConverter>(table, "converterPaneIsOpenToGlyph");
        Add<PlaylistTypeToImageConverter>(table, "converterPlaylistTypeToImage");
        Add<PlaylistTypeToVisibilityConverter>(table, "converterPlaylistTypeToVisibility");
        Add<PrivacyIdsToStringConverter>(table, "converterPrivacyIdsToString");
        Add<RatingToImageConverter>(table, "converterRatingToImage");
        Add<RegionCodeToRegionNameConverter>(table, "converterRegionCodeToRegionName");
        Add<RegionToProgramsTextConverter>(table, "converterRegionToProgramsText");
        Add<RegionToScreenrightsCopyrightInfoConverter>(table, "converterRegionToScreenrightsCopyrightInfo");
        Add<ShowLicenceToImageConverter>(table, "converterShowLicenceToImage");
        Add<SingleCountToVisibilityConverter>(table, "converterSingleCountToVisibility");
        Add<StringCountToVisibilityConverter>(table, "converterStringCountToVisibility");
        Add<StringEnumerableToCommaSeparatedStringConverter>(table, "converterStringEnumerableToCommaSeparatedString");
        Add<TwoStateRadioButtonToBoolConverter>(table, "converterTwoStateRadioButtonToBool");
        Add<UserTypeToDisplayNameConverter>(table, "converterUserTypeToDisplayName");
        Add<VideoCountToStringConverter>(table, "converterVideoCountToString");
        Add<WebAddressToImageSourceConverter>(table, "converterWebAddressToImageSource");
        return table;
    }();
    return table;
}

} // namespace

Converters::Converters(QObject* parent) : QObject(parent) {}

// The pointer belongs to the table and stays valid as long as the table does, so callers must not
// delete it.
const IValueConverter* Converters::Find(const QString& key)
{
    const auto it = All().constFind(key);
    return it == All().constEnd() ? nullptr : it->get();
}

QStringList Converters::Keys()
{
    // QHash has no fixed order, so the keys are sorted to give the same list on every run.
    QStringList keys = All().keys();
    keys.sort();
    return keys;
}

// Convert and ConvertBack differ just in the method they call, so they pass it in as a callable
// and share the lookup and error handling. A failure gives an invalid QVariant besides the
// reported error.
template <typename Call> QVariant Converters::Run(const QString& key, Call call)
{
    const IValueConverter* converter = Find(key);
    if (!converter) {
        Throw(QStringLiteral("No converter named '%1'.").arg(key));
        // Throw does not leave this function in the C++ sense, so the return is needed to keep the
        // null converter from being used.
        return {};
    }
    try {
        return call(*converter);
    } catch (const Exception& error) {
        // The key goes in front of the message, since many converters can fail with the same
        // exception type and the text alone would not tell which one it was.
        Throw(QStringLiteral("%1: %2").arg(key, error.Message()));
    } catch (const std::exception& error) {
        Throw(QStringLiteral("%1: %2").arg(key, QString::fromUtf8(error.what())));
    }
    // Reached after a caught failure; the engine already holds the error, so this empty result is
    // just a placeholder.
    return {};
}

QVariant Converters::Convert(const QString& key, const QVariant& value, const QVariant& parameter)
{
    return Run(key, [&](const IValueConverter& converter) {
        // The target type and the language are passed empty, so a converter called from QML has to
        // work from the value and the parameter alone.
        return converter.Convert(value, QMetaType(), parameter, QString());
    });
}

// The same path in the other direction. A converter that throws from its ConvertBack is reported
// just like one that fails in Convert.
QVariant Converters::ConvertBack(const QString& key, const QVariant& value, const QVariant& parameter)
{
    return Run(key, [&](const IValueConverter& converter) {
        return converter.ConvertBack(value, QMetaType(), parameter, QString());
    });
}

void Converters::Throw(const QString& message)
{
    // qjsEngine gives null for an object that no engine knows, such as one constructed directly in
    // C++. The message is then logged, and the caller still gets an invalid QVariant.
    if (QJSEngine* engine = qjsEngine(this))
        engine->throwError(QJSValue::TypeError, message);
    else
        qWarning().noquote() << message;
}
