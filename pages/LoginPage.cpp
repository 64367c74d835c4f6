#include "pages/LoginPage.h"

#include "platform/diagnostics/PackageInfo.h"

LoginPage::LoginPage(QObject* parent) : Page(parent)
{
    SetNavigationCacheMode(NavigationCacheMode::Disabled);
}

QString LoginPage::Title() const
{
    return PackageInfo::DisplayName();
}
