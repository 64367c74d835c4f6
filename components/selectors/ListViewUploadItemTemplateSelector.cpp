#include "components/selectors/ListViewUploadItemTemplateSelector.h"

#include "platform/system/Errors.h"
#include "records/UploadVideo.h"

QUrl ListViewUploadItemTemplateSelector::SelectTemplateCore(const QVariant& item, QObject*) const
{
    auto* record = item.metaType().flags().testFlag(QMetaType::PointerToQObject)
                       ? qobject_cast<UploadVideo*>(item.value<QObject*>())
                       : nullptr;
    if (!record)
        throw InvalidCastException();
    // Read now: a later change keeps this template until the list selects again.
    return FindTemplate(record->IsBeingUploaded() ? QStringLiteral("UploadingItemTemplate") : QStringLiteral("UploadItemTemplate"));
}
