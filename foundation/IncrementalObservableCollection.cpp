/*
 * Notifies views when more items may come, and starts page loads: fetchMore() checks
 * canFetchMore() itself, so a call with a valid parent, during a load or after the end does
 * nothing.
 */
#include "foundation/IncrementalObservableCollection.h"

void IncrementalCollectionBase::SetHasMoreItems(bool value)
{
    _hasMoreItems = value;
    emit HasMoreItemsChanged();
    emit PropertyChanged(QStringLiteral("HasMoreItems"));
}

bool IncrementalCollectionBase::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && _hasMoreItems && !_loading;
}

void IncrementalCollectionBase::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    Tasks::RunDetached(LoadMoreItemsAsync(0), QStringLiteral("IncrementalObservableCollection.LoadMoreItemsAsync"));
}
