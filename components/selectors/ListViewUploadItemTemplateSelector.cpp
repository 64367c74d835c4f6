#include "components/selectors/ListViewUploadItemTemplateSelector.h"

#include "records/UploadVideo.h"

QUrl ListViewUploadItemTemplateSelector::SelectTemplateCore(const QVariant& item, QObject*) const
{
    const auto* record = CastItem<UploadVideo>(item);
    // Read now: a later change keeps this template until the list selects again.
    return FindTemplate(record->IsBeingUploaded() ? QStringLiteral("UploadingItemTemplate") : QStringLiteral("UploadItemTemplate"));
}
