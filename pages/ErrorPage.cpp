/*
 * Shows the navigation parameter as text; the context is not used.
 */
#include "pages/ErrorPage.h"

ErrorPage::ErrorPage(AppContext&, QObject* parent) : Page(parent) {}

void ErrorPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    SetErrorText(e.Parameter.toString());
}
