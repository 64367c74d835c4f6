#pragma once
// The sign-in page's guest dialog: the schools the machine's network serves
// (`listboxSchools`), `buttonOkSignMeInAsGuest` and the two links back to the credentials
// form. Its state and handlers are the page's; the dialog only carries the page to its look.
#include "platform/ui/ContentDialog.h"

#include <QtQml/qqmlregistration.h>

class LoginPage;
Q_MOC_INCLUDE("pages/LoginPage.h")

class GuestAccountLoginDialog : public ContentDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the sign-in page")
    Q_PROPERTY(LoginPage* page READ GetPage CONSTANT)

public:
    explicit GuestAccountLoginDialog(LoginPage* page);

    LoginPage* GetPage() const;
};
