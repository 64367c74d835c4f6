#pragma once
// A control whose look is a QML template of its own ("controls/<Type>Template.qml"): the
// template is made when the control is complete, gets the control as its `control` property,
// fills the control, and its named parts (objectName) are found with GetTemplateChild.
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class TemplatedControl : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A templated control is one of its kinds.")

public:
    QQuickItem* TemplateRoot() const { return _templateRoot; }
    // The named part of the template, or none.
    QObject* GetTemplateChild(const QString& name) const;

protected:
    TemplatedControl(QString templateFile, QQuickItem* parent);

    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    // After the template is made.
    virtual void OnApplyTemplate() {}
    // The implicit size the control takes from its template; controls may add to it.
    virtual QSizeF ImplicitSizeFromTemplate(const QSizeF& templateSize) const { return templateSize; }
    void UpdateImplicitSize();

private:
    void ApplyTemplate();

    QString _templateFile;
    QPointer<QQuickItem> _templateRoot;
};
