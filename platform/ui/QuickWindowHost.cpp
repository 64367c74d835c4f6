#include "platform/ui/QuickWindowHost.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/Frame.h"
#include "platform/ui/FrameHost.h"
#include "platform/ui/QuickDialogPresenter.h"
#include "platform/ui/SystemNavigationManager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

QuickWindowHost::QuickWindowHost(QObject* parent)
    : WindowHost(parent), _engine(std::make_unique<QQmlEngine>()), _window(std::make_unique<QQuickWindow>())
{
    FrameHost::RegisterQmlTypes();
    _window->installEventFilter(this);
    connect(_window.get(), &QWindow::widthChanged, this, [this] { emit SizeChanged(Width(), Height()); });
    connect(_window.get(), &QWindow::heightChanged, this, [this] { emit SizeChanged(Width(), Height()); });
    connect(_window.get(), &QWindow::visibilityChanged, this, [this] { emit VisibilityChanged(Visible()); });
    _dialogPresenter = std::make_unique<QuickDialogPresenter>(_engine.get(), _window->contentItem());
    DialogService::Instance().SetPresenter(_dialogPresenter.get());
}

QuickWindowHost::~QuickWindowHost()
{
    if (DialogService::Instance().Presenter() == _dialogPresenter.get())
        DialogService::Instance().SetPresenter(nullptr);
    // Pages and dialog views go before the window and the engine they live in.
    if (Frame* frame = Content())
        delete frame;
    _dialogPresenter.reset();
    // The window reports its own hiding while it goes.
    _window->disconnect(this);
    _window->removeEventFilter(this);
    _window.reset();
    _engine.reset();
}

double QuickWindowHost::Width() const
{
    return _window->width();
}

double QuickWindowHost::Height() const
{
    return _window->height();
}

bool QuickWindowHost::Visible() const
{
    return _window->isVisible() && _window->visibility() != QWindow::Minimized;
}

void QuickWindowHost::ShowContent(Frame* frame)
{
    if (!frame)
        return;
    if (frame->Background().isValid())
        _window->setColor(frame->Background());
    frame->SetHost(_window->contentItem(), _engine.get());
}

void QuickWindowHost::BringToFront()
{
    if (!_window->isVisible())
        _window->show();
    if (_window->visibility() == QWindow::Minimized)
        _window->showNormal();
    _window->raise();
    _window->requestActivate();
}

void QuickWindowHost::ApplyPreferredMinSize(const QSize& size)
{
    _window->setMinimumSize(size);
}

bool QuickWindowHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _window.get())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        KeyEventArgs args;
        args.Key = static_cast<Qt::Key>(keyEvent->key());
        args.Modifiers = keyEvent->modifiers();
        if (event->type() == QEvent::KeyPress) {
            KeyDown.Invoke(this, args);
            const bool back =
                args.Key == Qt::Key_Back || (args.Key == Qt::Key_Left && args.Modifiers == Qt::AltModifier);
            if (!args.Handled && back && !keyEvent->isAutoRepeat())
                args.Handled = SystemNavigationManager::GetForCurrentView().RequestBack();
        } else {
            KeyUp.Invoke(this, args);
        }
        return args.Handled;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::BackButton)
            return SystemNavigationManager::GetForCurrentView().RequestBack();
        return false;
    default:
        return false;
    }
}

void QuickWindowHost::ApplyFullScreen(bool fullScreen)
{
    if (fullScreen) {
        _visibilityBeforeFullScreen = int(_window->visibility());
        if (_window->isVisible())
            _window->showFullScreen();
        else
            _window->setWindowStates(Qt::WindowFullScreen);
        return;
    }
    switch (QWindow::Visibility(_visibilityBeforeFullScreen)) {
    case QWindow::Maximized:
        _window->showMaximized();
        break;
    case QWindow::Hidden:
        _window->setWindowStates(Qt::WindowNoState);
        break;
    default:
        _window->showNormal();
        break;
    }
}
