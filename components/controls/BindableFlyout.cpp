/*
 * Gives a flyout a ListView as its content, built from an items source and an item template
 * attached to the flyout. The static accessors reach the attached object, whose setters store the
 * value, announce it and call SetUp. SetUp waits until both values are there, then builds the list
 * on a later turn of the event loop.
 */
#include "components/controls/BindableFlyout.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

BindableFlyout::BindableFlyout(QObject* flyout) : QObject(flyout) {}

BindableFlyout* BindableFlyout::qmlAttachedProperties(QObject* flyout)
{
    return new BindableFlyout(flyout);
}

BindableFlyout* BindableFlyout::Attached(QObject* flyout)
{
    // The true creates the object on first use, so even a getter attaches one.
    return qobject_cast<BindableFlyout*>(qmlAttachedPropertiesObject<BindableFlyout>(flyout, true));
}

QVariant BindableFlyout::GetItemsSource(QObject* flyout)
{
    return Attached(flyout)->ItemsSource();
}

void BindableFlyout::SetItemsSource(QObject* flyout, const QVariant& source)
{
    Attached(flyout)->SetItemsSource(source);
}

QQmlComponent* BindableFlyout::GetItemTemplate(QObject* flyout)
{
    return Attached(flyout)->ItemTemplate();
}

void BindableFlyout::SetItemTemplate(QObject* flyout, QQmlComponent* itemTemplate)
{
    Attached(flyout)->SetItemTemplate(itemTemplate);
}

void BindableFlyout::SetItemsSource(const QVariant& source)
{
    // There is no test for an equal value: setting the same source again rebuilds the list.
    _itemsSource = source;
    emit itemsSourceChanged();
    ItemsSourceChanged_();
}

void BindableFlyout::SetItemTemplate(QQmlComponent* itemTemplate)
{
    _itemTemplate = itemTemplate;
    emit itemTemplateChanged();
    ItemsTemplateChanged();
}

void BindableFlyout::ItemsSourceChanged_()
{
    SetUp();
}

void BindableFlyout::ItemsTemplateChanged()
{
    SetUp();
}

void BindableFlyout::SetUp()
{
    QObject* flyout = parent();
    // Either property may be set first; the call that finds both present goes on.
    if (!flyout || !_itemsSource.isValid() || _itemsSource.isNull() || !_itemTemplate)
        return;
    QQmlEngine* engine = qmlEngine(flyout);
    if (!engine)
        return;
    // The popup gets its content on the next turn, as the set-up may run while the popup is
    // still being built.
    QTimer::singleShot(0, this, [this, engine] {
        // Looked up again, as the parent or template may have changed since the timer was set.
        QObject* flyout = parent();
        if (!flyout || !_itemTemplate)
            return;
        QQmlComponent list(engine);
        list.setData("import QtQuick\n"
                     "ListView { implicitWidth: contentItem.childrenRect.width;"
                     " implicitHeight: contentHeight; interactive: contentHeight > height }",
                     QUrl(QStringLiteral("qrc:/Pemberlux/Components/BindableFlyoutList.qml")));
        QObject* made = list.createWithInitialProperties(
            {{QStringLiteral("model"), _itemsSource},
             {QStringLiteral("delegate"), QVariant::fromValue<QQmlComponent*>(_itemTemplate)}},
            qmlContext(flyout));
        auto* items = qobject_cast<QQuickItem*>(made);
        if (!items) {
            qWarning().noquote() << "BindableFlyout: no list:" << list.errorString();
            delete made;
            return;
        }
        // The created list belongs to the caller, so the flyout is made its owner here.
        items->setParent(flyout);
        // The old content goes only once control is back in the event loop, after the new list has
        // replaced it.
        if (QObject* old = flyout->property("contentItem").value<QObject*>(); old && old != items)
            old->deleteLater();
        flyout->setProperty("contentItem", QVariant::fromValue(items));
    });
}
