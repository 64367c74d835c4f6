#pragma once
// Shows dialogs as modal overlays of the window: a message dialog in the plain message look,
// a content dialog in its own style (qrc:/dialogs/<DefaultStyleKey>.qml) or the plain one.
// Each showing gets a new view; the view gets the dialog object as its required property
// `dialog` and answers through it.
#include "platform/ui/DialogPresenter.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QQmlEngine;
class QQuickItem;

class QuickDialogPresenter : public QObject, public DialogPresenter
{
    Q_OBJECT
public:
    QuickDialogPresenter(QQmlEngine* engine, QQuickItem* overlayParent, QObject* parent = nullptr);
    ~QuickDialogPresenter() override;

    void PresentMessage(MessageDialog* dialog) override;
    void PresentContent(ContentDialog* dialog) override;
    void Withdraw(QObject* dialog) override;

    // The view of a dialog on the screen, or none.
    QQuickItem* ViewOf(QObject* dialog) const;

    // Where the dialogs' styles are: <base><DefaultStyleKey>.qml.
    static void SetStyleBase(const QUrl& base);
    static QUrl StyleBase();
    // The Pemberlux.Platform QML module; done by the first presenter, and by anyone who loads
    // its QML without one.
    static void RegisterTypes();

private:
    QQuickItem* CreateView(QObject* dialog, const QUrl& source);

    QPointer<QQmlEngine> _engine;
    QPointer<QQuickItem> _overlayParent;
    QHash<QObject*, QPointer<QQuickItem>> _views;
};
