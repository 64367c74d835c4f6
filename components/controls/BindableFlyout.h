#pragma once
// Attached properties that fill a Popup with a list: BindableFlyout.ItemsSource and
// BindableFlyout.ItemTemplate. Whenever either changes, and both are set, the popup's content
// becomes a new list view of that source and template, on the next turn of the event loop.
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class BindableFlyout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("BindableFlyout only has attached properties.")
    QML_ATTACHED(BindableFlyout)
    Q_PROPERTY(QVariant itemsSource READ ItemsSource WRITE SetItemsSource NOTIFY itemsSourceChanged)
    Q_PROPERTY(QQmlComponent* itemTemplate READ ItemTemplate WRITE SetItemTemplate NOTIFY itemTemplateChanged)

public:
    explicit BindableFlyout(QObject* flyout = nullptr);

    static BindableFlyout* qmlAttachedProperties(QObject* flyout);

    static QVariant GetItemsSource(QObject* flyout);
    static void SetItemsSource(QObject* flyout, const QVariant& source);
    static QQmlComponent* GetItemTemplate(QObject* flyout);
    static void SetItemTemplate(QObject* flyout, QQmlComponent* itemTemplate);

    QVariant ItemsSource() const { return _itemsSource; }
    void SetItemsSource(const QVariant& source);
    QQmlComponent* ItemTemplate() const { return _itemTemplate; }
    void SetItemTemplate(QQmlComponent* itemTemplate);

signals:
    void itemsSourceChanged();
    void itemTemplateChanged();

private:
    static BindableFlyout* Attached(QObject* flyout);
    void ItemsSourceChanged_();
    void ItemsTemplateChanged();
    void SetUp();

    QVariant _itemsSource;
    QPointer<QQmlComponent> _itemTemplate;
};
