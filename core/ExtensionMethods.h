#pragma once
#include "foundation/ObservableCollection.h"

#include <QObject>

namespace ExtensionMethods {

// One insertion, and one notification, per item, in order.
template <typename T, typename Base, typename Range>
void AddRange(ObservableList<T, Base>& coll, const Range& items)
{
    for (const auto& item : items)
        coll.Add(item);
}

// Clears the selection of a list view (its "SelectedIndex", or Qt's "currentIndex") only
// when something is selected.
void DeselectAll(QObject* listview);

} // namespace ExtensionMethods
