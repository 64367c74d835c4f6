#include "pages/SettingsConfigDialog.h"

#include "pages/SettingsPage.h"

SettingsConfigDialog::SettingsConfigDialog(SettingsPage* page) : ContentDialog(page)
{
    SetTitle(QStringLiteral("Endpoint configuration"));
    SetPrimaryButtonText(QStringLiteral("Apply"));
    SetSecondaryButtonText(QStringLiteral("Restore defaults"));
    // Its look is a file of the pages' module; an absolute key names it outright.
    SetDefaultStyleKey(QStringLiteral("qrc:/Pemberlux/Pages/SettingsConfigDialog"));
}

SettingsPage* SettingsConfigDialog::GetPage() const
{
    return qobject_cast<SettingsPage*>(parent());
}
