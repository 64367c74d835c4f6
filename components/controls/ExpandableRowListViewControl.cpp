/*
 * Collects the rows declared in markup until the template exists, then hands them to the model of
 * its list view. An items source takes precedence: it becomes the list view's model and the
 * collected rows stay where they are. Source and template are stored by their setters and pushed
 * at once if the list view is there; OnApplyTemplate covers those set earlier.
 */
#include "components/controls/ExpandableRowListViewControl.h"

ExpandableRowListViewControl::ExpandableRowListViewControl(QQuickItem* parent)
    : TemplatedControl(QStringLiteral("ExpandableRowListViewControlTemplate.qml"), parent)
{
    setFlag(ItemHasContents, false);
}

QQmlListProperty<QQuickItem> ExpandableRowListViewControl::Items()
{
    // The four static callbacks have no this pointer; they get the control back from list->object,
    // which is set here.
    return QQmlListProperty<QQuickItem>(this, nullptr, &AppendItem, &CountItems, &ItemAt, &ClearItems);
}

void ExpandableRowListViewControl::AppendItem(QQmlListProperty<QQuickItem>* list, QQuickItem* item)
{
    auto* self = static_cast<ExpandableRowListViewControl*>(list->object);
    // Rows are not shown until the list view holds them.
    item->setParentItem(nullptr);
    // The control becomes the QObject parent, so the row is deleted with it even though it has no
    // visual parent yet.
    item->setParent(self);
    self->_items.append(item);
    emit self->itemsChanged();
}

qsizetype ExpandableRowListViewControl::CountItems(QQmlListProperty<QQuickItem>* list)
{
    return static_cast<ExpandableRowListViewControl*>(list->object)->_items.size();
}

QQuickItem* ExpandableRowListViewControl::ItemAt(QQmlListProperty<QQuickItem>* list, qsizetype index)
{
    return static_cast<ExpandableRowListViewControl*>(list->object)->_items.at(index);
}

void ExpandableRowListViewControl::ClearItems(QQmlListProperty<QQuickItem>* list)
{
    auto* self = static_cast<ExpandableRowListViewControl*>(list->object);
    self->_items.clear();
    emit self->itemsChanged();
}

void ExpandableRowListViewControl::SetItemsSource(const QVariant& source)
{
    _itemsSource = source;
    emit itemsSourceChanged();
    // An invalid source leaves the list view's model as it was.
    if (QObject* listView = GetTemplateChild(QStringLiteral("listviewRows")); listView && _itemsSource.isValid())
        listView->setProperty("model", _itemsSource);
}

void ExpandableRowListViewControl::SetItemTemplate(QQmlComponent* itemTemplate)
{
    if (_itemTemplate == itemTemplate)
        return;
    _itemTemplate = itemTemplate;
    emit itemTemplateChanged();
    if (QObject* listView = GetTemplateChild(QStringLiteral("listviewRows")); listView && _itemTemplate)
        listView->setProperty("delegate", QVariant::fromValue<QQmlComponent*>(_itemTemplate));
}

void ExpandableRowListViewControl::OnApplyTemplate()
{
    QObject* listView = GetTemplateChild(QStringLiteral("listviewRows"));
    if (!listView)
        return;
    if (_itemsSource.isValid()) {
        listView->setProperty("model", _itemsSource);
        if (_itemTemplate)
            listView->setProperty("delegate", QVariant::fromValue<QQmlComponent*>(_itemTemplate));
        return;
    }
    // The model in the template must be an object with an invokable append that takes a QObject
    // pointer; without a model object the rows stay in _items.
    QObject* rows = listView->property("model").value<QObject*>();
    if (!rows)
        return;
    // Taking from the front keeps the markup order, and emptying the list means that applying a
    // template again does not append the same rows twice.
    while (!_items.isEmpty()) {
        QQuickItem* item = _items.takeFirst();
        QMetaObject::invokeMethod(rows, "append", Q_ARG(QObject*, item));
    }
    emit itemsChanged();
}
