#include "components/converters/InvertedPlaylistTypeToVisibilityConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"
#include "records/Playlist.h"

QVariant InvertedPlaylistTypeToVisibilityConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    std::optional<qint32> kind;
    if (value.metaType() == QMetaType::fromType<Playlist::PlaylistType>())
        kind = qint32(value.value<Playlist::PlaylistType>());
    else if (!value.metaType().flags().testFlag(QMetaType::IsEnumeration))
        kind = ConverterValues::AsInt32(value);
    if (!kind)
        throw ArgumentException(QStringLiteral("Invalid argument"));
    const bool favourites = Playlist::PlaylistType(*kind) == Playlist::PlaylistType::Favourites;

    return favourites ? ConverterValues::Visible : ConverterValues::Collapsed;
}
