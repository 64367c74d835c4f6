#pragma once
// The desktop clipboard, for text.
#include <QString>

class Clipboard
{
public:
    // Throws InvalidOperationException when the process has no GUI (no clipboard).
    static void SetText(const QString& text);
    static QString GetText();
};
