/*
 * Searches from near to far: the root, its direct QObject children, then each visual child's
 * subtree.
 */
#include "platform/ui/ItemFinder.h"

#include <QQuickItem>

QObject* ItemFinder::FindByName(QQuickItem* root, const QString& objectName)
{
    if (!root || objectName.isEmpty())
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    if (auto* child = root->findChild<QObject*>(objectName, Qt::FindDirectChildrenOnly))
        return child;
    for (QQuickItem* item : root->childItems())
        if (QObject* found = FindByName(item, objectName))
            return found;
    // Catches objects nested under children that are not visual items.
    return root->findChild<QObject*>(objectName);
}
