#pragma once
// A list of expandable rows. Rows declared in markup (its default property) move, in order,
// into the template's list view "listviewRows" once the template is applied, unless the
// control has an items source of its own, which the list view then shows with ItemTemplate.
#include "components/controls/TemplatedControl.h"

#include <QList>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlListProperty>
#include <QVariant>

class ExpandableRowListViewControl : public TemplatedControl
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlListProperty<QQuickItem> items READ Items NOTIFY itemsChanged)
    Q_PROPERTY(QVariant itemsSource READ ItemsSource WRITE SetItemsSource NOTIFY itemsSourceChanged)
    Q_PROPERTY(QQmlComponent* itemTemplate READ ItemTemplate WRITE SetItemTemplate NOTIFY itemTemplateChanged)
    Q_CLASSINFO("DefaultProperty", "items")

public:
    explicit ExpandableRowListViewControl(QQuickItem* parent = nullptr);

    QQmlListProperty<QQuickItem> Items();
    QList<QQuickItem*> OwnItems() const { return _items; }
    QVariant ItemsSource() const { return _itemsSource; }
    void SetItemsSource(const QVariant& source);
    QQmlComponent* ItemTemplate() const { return _itemTemplate; }
    void SetItemTemplate(QQmlComponent* itemTemplate);

signals:
    void itemsChanged();
    void itemsSourceChanged();
    void itemTemplateChanged();

protected:
    void OnApplyTemplate() override;

private:
    static void AppendItem(QQmlListProperty<QQuickItem>* list, QQuickItem* item);
    static qsizetype CountItems(QQmlListProperty<QQuickItem>* list);
    static QQuickItem* ItemAt(QQmlListProperty<QQuickItem>* list, qsizetype index);
    static void ClearItems(QQmlListProperty<QQuickItem>* list);

    QList<QQuickItem*> _items;
    QVariant _itemsSource;
    QPointer<QQmlComponent> _itemTemplate;
};
