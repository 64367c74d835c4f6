/*
 * Picks the folder template for a Category and the item template for a Video.
 */
#include "components/selectors/GridViewCategoryOrVideoItemTemplateSelector.h"

#include "platform/system/Errors.h"
#include "records/Category.h"
#include "records/Video.h"

QUrl GridViewCategoryOrVideoItemTemplateSelector::SelectTemplateCore(const QVariant& item, QObject*) const
{
    // An item that holds no QObject pointer becomes null here, fails both casts and reaches the
    // exception.
    QObject* object = item.metaType().flags().testFlag(QMetaType::PointerToQObject) ? item.value<QObject*>() : nullptr;
    if (qobject_cast<Category*>(object))
        return FindTemplate(QStringLiteral("StandardFolderTemplate"));
    if (qobject_cast<Video*>(object))
        return FindTemplate(QStringLiteral("StandardItemTemplate"));
    throw NotImplementedException();
}
