/*
 * Ties a frame to this item, but not before QML has completed it: setFrame leaves an early frame
 * for componentComplete to attach. When the frame is replaced or the item destroyed, the frame
 * loses its host only if that is still this item, so one already shown elsewhere stays there.
 */
#include "platform/ui/FrameHost.h"

#include "platform/ui/Frame.h"
#include "platform/ui/QuickDialogPresenter.h"

#include <QQmlEngine>

FrameHost::FrameHost(QQuickItem* parent) : QQuickItem(parent) {}

FrameHost::~FrameHost()
{
    if (_frame && _frame->Host() == this)
        _frame->SetHost(nullptr);
}

QObject* FrameHost::frame() const
{
    return _frame;
}

void FrameHost::setFrame(QObject* frame)
{
    auto* newFrame = qobject_cast<Frame*>(frame);
    if (newFrame == _frame)
        return;
    if (_frame && _frame->Host() == this)
        _frame->SetHost(nullptr);
    _frame = newFrame;
    if (isComponentComplete())
        Attach();
    emit frameChanged();
}

void FrameHost::componentComplete()
{
    QQuickItem::componentComplete();
    Attach();
}

void FrameHost::Attach()
{
    if (_frame)
        _frame->SetHost(this, qmlEngine(this));
}

void FrameHost::RegisterQmlTypes()
{
    // One of the module's types.
    QuickDialogPresenter::RegisterTypes();
}
