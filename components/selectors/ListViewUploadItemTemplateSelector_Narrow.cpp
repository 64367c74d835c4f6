#include "components/selectors/ListViewUploadItemTemplateSelector_Narrow.h"

#include "records/UploadVideo.h"

QUrl ListViewUploadItemTemplateSelector_Narrow::SelectTemplateCore(const QVariant& item, QObject*) const
{
    const auto* record = CastItem<UploadVideo>(item);
    // Read now: a later change keeps this template until the list selects again.
    return FindTemplate(record->IsBeingUploaded() ? QStringLiteral("UploadingItemTemplate_Narrow") : QStringLiteral("UploadItemTemplate_Narrow"));
}
