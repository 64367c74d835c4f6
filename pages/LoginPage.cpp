#include "pages/LoginPage.h"

#include "platform/diagnostics/PackageInfo.h"

LoginPage::LoginPage(AppContext& context, QObject* parent) : Page(parent), _context(context)
{
    SetNavigationCacheMode(NavigationCacheMode::Disabled);
}

QString LoginPage::Title() const
{
    return PackageInfo::DisplayName();
}
