/*
 * Chooses a playlist's packaged icon by its kind, throwing when the value can't be read as one.
 */
#include "components/converters/PlaylistTypeToImageConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"
#include "records/Playlist.h"

QVariant PlaylistTypeToImageConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto kind = ConverterValues::AsEnumeration<Playlist::PlaylistType>(value);
    if (!kind)
        throw ArgumentException(QStringLiteral("Invalid argument"));
    // Just Favourites is singled out, so another kind added to the enumeration would get the plain
    // playlist icon.
    const bool favourites = *kind == Playlist::PlaylistType::Favourites;

    return ConverterValues::PackageUrl(favourites ? QStringLiteral("ms-appx:///Assets/playlist-favourites-icon.png")
                                                  : QStringLiteral("ms-appx:///Assets/playlist-icon.png"));
}
