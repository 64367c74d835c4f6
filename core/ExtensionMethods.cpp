/*
 * Clears a view's selection by writing -1 to its index property, which is looked up by name at run
 * time.
 */
#include "core/ExtensionMethods.h"

#include <QVariant>

namespace ExtensionMethods {

void DeselectAll(QObject* listview)
{
    if (!listview)
        return;
    const char* name = listview->property("SelectedIndex").isValid() ? "SelectedIndex" : "currentIndex";
    if (listview->property(name).toInt() >= 0)
        listview->setProperty(name, -1);
}

} // namespace ExtensionMethods
