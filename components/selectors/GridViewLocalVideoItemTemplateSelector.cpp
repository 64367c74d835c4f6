#include "components/selectors/GridViewLocalVideoItemTemplateSelector.h"

#include "records/LocalVideo.h"

QUrl GridViewLocalVideoItemTemplateSelector::SelectTemplateCore(const QVariant& item, QObject*) const
{
    const auto* record = CastItem<LocalVideo>(item);
    // Read now: a later change keeps this template until the list selects again.
    return FindTemplate(record->IsBeingDownloaded() ? QStringLiteral("LocalStorageDownloadingItemTemplate") : QStringLiteral("LocalStorageItemTemplate"));
}
