/*
 * Reads and writes the desktop clipboard's text, once the process is known to have a GUI
 * application.
 */
#include "platform/ui/Clipboard.h"

#include "platform/system/Errors.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
QClipboard* SystemClipboard()
{
    // The cast fails both for a plain QCoreApplication and for no application at all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw InvalidOperationException(QStringLiteral("There is no clipboard without a GUI application"));
    return QGuiApplication::clipboard();
}
} // namespace

void Clipboard::SetText(const QString& text)
{
    SystemClipboard()->setText(text, QClipboard::Clipboard);
}

QString Clipboard::GetText()
{
    return SystemClipboard()->text(QClipboard::Clipboard);
}
