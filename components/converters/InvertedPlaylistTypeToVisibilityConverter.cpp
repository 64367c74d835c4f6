/*
 * Shows an element for the Favourites kind and collapses it for others, the mirror image of
 * PlaylistTypeToVisibilityConverter, so the two change together.
 */
#include "components/converters/InvertedPlaylistTypeToVisibilityConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"
#include "records/Playlist.h"

QVariant InvertedPlaylistTypeToVisibilityConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const auto kind = ConverterValues::AsEnumeration<Playlist::PlaylistType>(value);
    // A value that is no playlist kind throws and does not fall back to collapsed.
    if (!kind)
        throw ArgumentException(QStringLiteral("Invalid argument"));
    const bool favourites = *kind == Playlist::PlaylistType::Favourites;

    return favourites ? ConverterValues::Visible : ConverterValues::Collapsed;
}
