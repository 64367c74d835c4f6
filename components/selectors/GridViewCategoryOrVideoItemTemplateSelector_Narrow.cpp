/*
 * Tells a Category from a Video by qobject_cast and looks up the matching key that ends in
 * _Narrow.
 */
#include "components/selectors/GridViewCategoryOrVideoItemTemplateSelector_Narrow.h"

#include "platform/system/Errors.h"
#include "records/Category.h"
#include "records/Video.h"

QUrl GridViewCategoryOrVideoItemTemplateSelector_Narrow::SelectTemplateCore(const QVariant& item, QObject*) const
{
    // The flag test keeps a string or a number from being read as a pointer; such an item ends as
    // null.
    QObject* object = item.metaType().flags().testFlag(QMetaType::PointerToQObject) ? item.value<QObject*>() : nullptr;
    if (qobject_cast<Category*>(object))
        return FindTemplate(QStringLiteral("StandardFolderTemplate_Narrow"));
    if (qobject_cast<Video*>(object))
        return FindTemplate(QStringLiteral("StandardItemTemplate_Narrow"));
    throw NotImplementedException();
}
