#include "components/selectors/GridViewSkyvSearchVideoItemTemplateSelector_Narrow.h"

#include "records/SkyvSearchVideo.h"

QUrl GridViewSkyvSearchVideoItemTemplateSelector_Narrow::SelectTemplateCore(const QVariant& item, QObject*) const
{
    const auto* record = CastItem<SkyvSearchVideo>(item);
    // Read now: a later change keeps this template until the list selects again.
    return FindTemplate(record->IsHitInTitleDesc() ? QStringLiteral("SkyvTitleDescSearchItemTemplate_Narrow") : QStringLiteral("SkyvCaptionsSearchItemTemplate_Narrow"));
}
