/*
 * Keeps one drill-down level's state for the view. The setters here store the value first and then
 * call Notify, so a listener that reads back on the signal sees the new value. Both list pointers
 * begin as empty collections and are never left null, which the accessors that dereference them
 * rely on.
 */
#include "pages/ContentsPageStack.h"

#include "platform/ui/PropertyNotification.h"

ContentsPageStack::ContentsPageStack(QObject* parent)
    : QObject(parent), _sortBy(std::make_shared<ObservableCollection<SortBys>>()),
      _categoriesAndVideos(std::make_shared<ItemList>())
{
}

ContentsPageStack::~ContentsPageStack() = default;

void ContentsPageStack::Notify(const char* name)
{
    const QString propertyName = QString::fromLatin1(name);
    emit PropertyChanged(propertyName);
    PropertyNotification::RaiseNotifySignals(this, QObject::staticMetaObject, propertyName);
}

void ContentsPageStack::SetTitle(const QString& title)
{
    _title = title;
    Notify("Title");
}

void ContentsPageStack::SetParent(std::shared_ptr<NotifyingRecord> parent)
{
    _parent = std::move(parent);
    Notify("Parent");
}

void ContentsPageStack::SetHasSortBy(bool hasSortBy)
{
    _hasSortBy = hasSortBy;
    Notify("HasSortBy");
}

void ContentsPageStack::SetSortBy(std::shared_ptr<ObservableCollection<SortBys>> sortBy)
{
    // Null becomes an empty collection, because SortByNames and SelectedSortByIndex dereference
    // the pointer without a check.
    _sortBy = sortBy ? std::move(sortBy) : std::make_shared<ObservableCollection<SortBys>>();
    Notify("SortBy");
}

// Built anew on each call; the property shares SortByChanged, so replacing the collection also
// announces new names.
QStringList ContentsPageStack::SortByNames() const
{
    QStringList names;
    for (const SortBys& sortBy : *_sortBy)
        names.append(sortBy.Name);
    return names;
}

void ContentsPageStack::SetSelectedSortBy(const SortBys& sortBy)
{
    _selectedSortBy = sortBy;
    Notify("SelectedSortBy");
}

int ContentsPageStack::SelectedSortByIndex() const
{
    return int(_sortBy->indexOf(_selectedSortBy));
}

void ContentsPageStack::SetCategoriesAndVideos(std::shared_ptr<ItemList> list)
{
    _categoriesAndVideos = list ? std::move(list) : std::make_shared<ItemList>();
    Notify("CategoriesAndVideos");
}
