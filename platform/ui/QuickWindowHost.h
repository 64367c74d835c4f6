#pragma once
// The real window: a QQuickWindow with its QML engine. The root frame lays out its pages in
// the window's content item; dialogs show above them.
#include "platform/ui/WindowHost.h"

#include <memory>

class QQmlEngine;
class QQuickWindow;
class QuickDialogPresenter;

class QuickWindowHost : public WindowHost
{
    Q_OBJECT
public:
    explicit QuickWindowHost(QObject* parent = nullptr);
    ~QuickWindowHost() override;

    QQuickWindow* Window() const { return _window.get(); }
    QQmlEngine* Engine() const { return _engine.get(); }

    double Width() const override;
    double Height() const override;
    bool Visible() const override;

protected:
    void ShowContent(Frame* frame) override;
    void BringToFront() override;
    void ApplyPreferredMinSize(const QSize& size) override;
    void ApplyFullScreen(bool fullScreen) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<QuickDialogPresenter> _dialogPresenter;
    // The window's state before full-screen mode.
    int _visibilityBeforeFullScreen = 0;
};
