/*
 * Builds a control's look from a QML file once the control's own properties are set.
 * componentComplete starts ApplyTemplate, which creates the root item, ties its size and implicit
 * size to the control, and ends with the OnApplyTemplate hook. Until then, and after a failed
 * load, there is no root and GetTemplateChild finds nothing.
 */
#include "components/controls/TemplatedControl.h"

#include "components/ComponentsModule.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

TemplatedControl::TemplatedControl(QString templateFile, QQuickItem* parent)
    : QQuickItem(parent), _templateFile(std::move(templateFile))
{
}

QObject* TemplatedControl::GetTemplateChild(const QString& name) const
{
    if (!_templateRoot)
        return nullptr;
    // findChild searches descendants, so the root's own name needs this test.
    if (_templateRoot->objectName() == name)
        return _templateRoot;
    return _templateRoot->findChild<QObject*>(name);
}

void TemplatedControl::componentComplete()
{
    QQuickItem::componentComplete();
    ApplyTemplate();
}

void TemplatedControl::ApplyTemplate()
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine || _templateRoot)
        return;
    QQmlComponent component(engine, ComponentsModule::FileUrl(QStringLiteral("controls/") + _templateFile),
                            QQmlComponent::PreferSynchronous);
    // The control is handed over as an initial property, so the template's bindings can already
    // use it when they are first evaluated.
    QObject* made = component.createWithInitialProperties({{QStringLiteral("control"), QVariant::fromValue(this)}},
                                                          qmlContext(this));
    auto* root = qobject_cast<QQuickItem*>(made);
    if (!root) {
        qWarning().noquote() << "Template" << _templateFile << "of" << metaObject()->className()
                             << "failed:" << component.errorString();
        // The template may have produced an object that is not an item; deleting null is harmless.
        delete made;
        return;
    }
    // The QObject parent owns the root, while the parent item makes it part of the scene.
    root->setParent(this);
    root->setParentItem(this);
    // Earlier geometry changes found no root to resize, so the current size is copied here.
    root->setSize(size());
    _templateRoot = root;
    connect(root, &QQuickItem::implicitWidthChanged, this, &TemplatedControl::UpdateImplicitSize);
    connect(root, &QQuickItem::implicitHeightChanged, this, &TemplatedControl::UpdateImplicitSize);
    UpdateImplicitSize();
    OnApplyTemplate();
}

void TemplatedControl::UpdateImplicitSize()
{
    const QSizeF templateSize =
        _templateRoot ? QSizeF(_templateRoot->implicitWidth(), _templateRoot->implicitHeight()) : QSizeF();
    const QSizeF wanted = ImplicitSizeFromTemplate(templateSize);
    setImplicitSize(wanted.width(), wanted.height());
}

void TemplatedControl::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (_templateRoot)
        _templateRoot->setSize(newGeometry.size());
}
