#include "pages/GuestAccountLoginDialog.h"

#include "pages/LoginPage.h"

GuestAccountLoginDialog::GuestAccountLoginDialog(LoginPage* page) : ContentDialog(page)
{
    SetTitle(QStringLiteral("Sign in as a guest"));
}

LoginPage* GuestAccountLoginDialog::GetPage() const
{
    return qobject_cast<LoginPage*>(parent());
}
