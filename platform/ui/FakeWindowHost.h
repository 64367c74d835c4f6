#pragma once
// A window for tests: no screen, a size and visibility the test sets, keys it presses.
#include "platform/ui/WindowHost.h"

class FakeWindowHost : public WindowHost
{
    Q_OBJECT
public:
    explicit FakeWindowHost(QObject* parent = nullptr) : WindowHost(parent) {}

    double Width() const override { return _width; }
    double Height() const override { return _height; }
    bool Visible() const override { return _visible; }

    void Resize(double width, double height)
    {
        _width = width;
        _height = height;
        emit SizeChanged(width, height);
    }
    void SetVisible(bool visible)
    {
        _visible = visible;
        emit VisibilityChanged(visible);
    }
    // Raises KeyDown then KeyUp; true when a handler marked either handled.
    bool PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        KeyEventArgs down;
        down.Key = key;
        down.Modifiers = modifiers;
        KeyDown.Invoke(this, down);
        KeyEventArgs up;
        up.Key = key;
        up.Modifiers = modifiers;
        KeyUp.Invoke(this, up);
        return down.Handled || up.Handled;
    }

protected:
    void ShowContent(Frame*) override {}
    void BringToFront() override { _visible = true; }

private:
    double _width = 1280;
    double _height = 800;
    bool _visible = false;
};
