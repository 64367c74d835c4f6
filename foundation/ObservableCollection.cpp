/*
 * Implements the read side of the list model: both roles give the same value, taken from the
 * derived class's ItemVariant.
 */
#include "foundation/ObservableCollection.h"

QVariant ObservableCollectionBase::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != ItemRole && role != Qt::DisplayRole))
        return {};
    return ItemVariant(index.row());
}

QHash<int, QByteArray> ObservableCollectionBase::roleNames() const
{
    return {{ItemRole, "item"}, {Qt::DisplayRole, "display"}};
}
