#include "components/selectors/GridViewLocalVideoItemTemplateSelector_Narrow.h"

#include "records/LocalVideo.h"

QUrl GridViewLocalVideoItemTemplateSelector_Narrow::SelectTemplateCore(const QVariant& item, QObject*) const
{
    const auto* record = CastItem<LocalVideo>(item);
    // Read now: a later change keeps this template until the list selects again.
    return FindTemplate(record->IsBeingDownloaded() ? QStringLiteral("LocalStorageDownloadingItemTemplate_Narrow") : QStringLiteral("LocalStorageItemTemplate_Narrow"));
}
