#include "pages/PageTypes.h"

#include "core/App.h"
#include "pages/LoginPage.h"
#include "pages/MainPage.h"
#include "platform/ui/PageRegistry.h"

#include <QLatin1String>

void PageTypes::Register()
{
    Q_ASSERT(QLatin1String(LoginPage::staticMetaObject.className()) == QLatin1String(App::LOGIN_PAGE));
    Q_ASSERT(QLatin1String(MainPage::staticMetaObject.className()) == QLatin1String(App::MAIN_PAGE));
    PageRegistry::Register<LoginPage>();
    PageRegistry::Register<MainPage>();
}
