#pragma once
// Finds a QML element by objectName below an item: through the visual children as well as
// the QObject children, since delegates of repeaters and views have no QObject parent.
#include <QString>

class QObject;
class QQuickItem;

class ItemFinder
{
public:
    static QObject* FindByName(QQuickItem* root, const QString& objectName);
};
