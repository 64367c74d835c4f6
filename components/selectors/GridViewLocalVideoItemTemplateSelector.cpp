#include "components/selectors/GridViewLocalVideoItemTemplateSelector.h"

#include "platform/system/Errors.h"
#include "records/LocalVideo.h"

QUrl GridViewLocalVideoItemTemplateSelector::SelectTemplateCore(const QVariant& item, QObject*) const
{
    auto* record = item.metaType().flags().testFlag(QMetaType::PointerToQObject)
                       ? qobject_cast<LocalVideo*>(item.value<QObject*>())
                       : nullptr;
    if (!record)
        throw InvalidCastException();
    // Read now: a later change keeps this template until the list selects again.
    return FindTemplate(record->IsBeingDownloaded() ? QStringLiteral("LocalStorageDownloadingItemTemplate") : QStringLiteral("LocalStorageItemTemplate"));
}
