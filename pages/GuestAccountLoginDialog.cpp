#include "pages/GuestAccountLoginDialog.h"

#include "pages/LoginPage.h"

GuestAccountLoginDialog::GuestAccountLoginDialog(LoginPage* page) : ContentDialog(page)
{
    SetTitle(QStringLiteral("Sign in as a guest"));
    // Its look is a file of the pages' module; an absolute key names it outright.
    SetDefaultStyleKey(QStringLiteral("qrc:/Pemberlux/Pages/GuestAccountLoginDialog"));
}

LoginPage* GuestAccountLoginDialog::GetPage() const
{
    return qobject_cast<LoginPage*>(parent());
}
