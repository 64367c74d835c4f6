/*
 * Makes the pages reachable by the frame: Register ties each page's meta-object to a factory that
 * builds the page on request with the application's context. Before that it registers the
 * component types and the QML types of the pages' module, since a page's QML can load only once
 * the types it names are known. Register itself builds no page; the factories run later, and each
 * reads App::Context() at that time.
 */
#include "pages/PageTypes.h"

#include "components/ComponentsModule.h"
#include "core/App.h"
#include "pages/CameraPage.h"
#include "pages/ContentsPage.h"
#include "pages/ErrorPage.h"
#include "pages/LocalStoragePage.h"
#include "pages/LoginPage.h"
#include "pages/MainPage.h"
#include "pages/PromoPage.h"
#include "pages/PlaylistsPage.h"
#include "pages/PemberluxTVPage.h"
#include "pages/SSOPage.h"
#include "pages/SearchPage.h"
#include "pages/SettingsPage.h"
#include "pages/SkyvaultPage.h"
#include "pages/TamselPage.h"
#include "pages/TutorialPage.h"
#include "pages/UploadPage.h"
#include "pages/VideoPlayerPage.h"
#include "platform/ui/PageRegistry.h"

#include <QLatin1String>

// Made by the build from the module's QML_ELEMENT types.
void qml_register_types_Pemberlux_Pages();

void PageTypes::Register()
{
    // Navigation goes by these strings while the registry is given meta-objects, so a class that
    // is renamed, or moved into a namespace (className() then includes it), would no longer match
    // its constant. Q_ASSERT checks this in debug builds only.
    Q_ASSERT(QLatin1String(LoginPage::staticMetaObject.className()) == QLatin1String(App::LOGIN_PAGE));
    Q_ASSERT(QLatin1String(MainPage::staticMetaObject.className()) == QLatin1String(App::MAIN_PAGE));
    // The pages' QML uses the components.
    ComponentsModule::Register();
    qml_register_types_Pemberlux_Pages();
    // Each page is given the application's context when the frame makes it.
    PageRegistry::Register(&LoginPage::staticMetaObject, [] {
        // The extra call is made on the finished page, before the frame receives it. Code that
        // builds a LoginPage elsewhere does not get this step from this factory and has to make
        // the call itself if it wants it.
        auto* page = new LoginPage(App::Context());
        page->UseAutoLoginContentDialog();
        return page;
    });
    PageRegistry::Register(&MainPage::staticMetaObject, [] { return new MainPage(App::Context()); });
    PageRegistry::Register(&ErrorPage::staticMetaObject, [] { return new ErrorPage(App::Context()); });
    PageRegistry::Register(&SSOPage::staticMetaObject, [] { return new SSOPage(App::Context()); });
    PageRegistry::Register(&TutorialPage::staticMetaObject, [] { return new TutorialPage(App::Context()); });
    PageRegistry::Register(&VideoPlayerPage::staticMetaObject, [] { return new VideoPlayerPage(App::Context()); });
    PageRegistry::Register(&PromoPage::staticMetaObject, [] { return new PromoPage(App::Context()); });
    PageRegistry::Register(&UploadPage::staticMetaObject, [] { return new UploadPage(App::Context()); });
    PageRegistry::Register(&ContentsPage::staticMetaObject, [] { return new ContentsPage(App::Context()); });
    PageRegistry::Register(&SettingsPage::staticMetaObject, [] { return new SettingsPage(App::Context()); });
    PageRegistry::Register(&PlaylistsPage::staticMetaObject, [] { return new PlaylistsPage(App::Context()); });
    PageRegistry::Register(&SkyvaultPage::staticMetaObject, [] { return new SkyvaultPage(App::Context()); });
    PageRegistry::Register(&PemberluxTVPage::staticMetaObject, [] { return new PemberluxTVPage(App::Context()); });
    PageRegistry::Register(&CameraPage::staticMetaObject, [] { return new CameraPage(App::Context()); });
    PageRegistry::Register(&LocalStoragePage::staticMetaObject, [] { return new LocalStoragePage(App::Context()); });
    PageRegistry::Register(&SearchPage::staticMetaObject, [] { return new SearchPage(App::Context()); });
    PageRegistry::Register(&TamselPage::staticMetaObject, [] { return new TamselPage(App::Context()); });
}
