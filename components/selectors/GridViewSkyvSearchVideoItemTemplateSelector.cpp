/*
 * Checks that the item is a SkyvSearchVideo, then picks one of two templates by its
 * IsHitInTitleDesc.
 */
#include "components/selectors/GridViewSkyvSearchVideoItemTemplateSelector.h"

#include "platform/system/Errors.h"
#include "records/SkyvSearchVideo.h"

QUrl GridViewSkyvSearchVideoItemTemplateSelector::SelectTemplateCore(const QVariant& item, QObject*) const
{
    auto* record = item.metaType().flags().testFlag(QMetaType::PointerToQObject)
                       ? qobject_cast<SkyvSearchVideo*>(item.value<QObject*>())
                       : nullptr;
    // Null stands both for a value that is no QObject pointer and for a QObject of another type.
    if (!record)
        throw InvalidCastException();
    // Read now: a later change keeps this template until the list selects again.
    return FindTemplate(record->IsHitInTitleDesc() ? QStringLiteral("SkyvTitleDescSearchItemTemplate") : QStringLiteral("SkyvCaptionsSearchItemTemplate"));
}
