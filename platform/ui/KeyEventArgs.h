#pragma once
// A key pressed or released anywhere in the window.
#include <Qt>

class KeyEventArgs
{
public:
    Qt::Key Key = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers;
    bool Handled = false;
};
