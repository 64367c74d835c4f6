#pragma once
// The settings page's endpoint-configuration dialog (`contentdialogConfig`): the 25 endpoint
// boxes, Apply and Restore defaults. Its boxes and handlers are the page's; the dialog only
// carries the page to its look.
#include "platform/ui/ContentDialog.h"

#include <QtQml/qqmlregistration.h>

class SettingsPage;
Q_MOC_INCLUDE("pages/SettingsPage.h")

class SettingsConfigDialog : public ContentDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings page")
    Q_PROPERTY(SettingsPage* page READ GetPage CONSTANT)

public:
    explicit SettingsConfigDialog(SettingsPage* page);

    SettingsPage* GetPage() const;
};
