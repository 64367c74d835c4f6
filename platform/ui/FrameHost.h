#pragma once
// The QML item in which a frame shows its pages: `FrameHost { frame: page.ContentFrame }`
// (module Pemberlux.Platform 1.0). A page that holds an inner frame lays it out this way.
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class Frame;

class FrameHost : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* frame READ frame WRITE setFrame NOTIFY frameChanged)
public:
    explicit FrameHost(QQuickItem* parent = nullptr);
    ~FrameHost() override;

    QObject* frame() const;
    void setFrame(QObject* frame);

    // Makes Pemberlux.Platform importable; safe to call more than once.
    static void RegisterQmlTypes();

signals:
    void frameChanged();

protected:
    void componentComplete() override;

private:
    void Attach();
    QPointer<Frame> _frame;
};
