/*
 * Collapses an element for the Favourites kind and shows it for others, the mirror image of
 * InvertedPlaylistTypeToVisibilityConverter.
 */
#include "components/converters/PlaylistTypeToVisibilityConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"
#include "records/Playlist.h"

QVariant PlaylistTypeToVisibilityConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto kind = ConverterValues::AsEnumeration<Playlist::PlaylistType>(value);
    // The same exception as in the other playlist-kind converters, so callers see one kind of
    // failure.
    if (!kind)
        throw ArgumentException(QStringLiteral("Invalid argument"));
    const bool favourites = *kind == Playlist::PlaylistType::Favourites;

    return favourites ? ConverterValues::Collapsed : ConverterValues::Visible;
}
