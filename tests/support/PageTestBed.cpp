/*
 * Assembles settings and an application context for page tests, and registers the factories that
 * let a frame create real pages. Each object is built over the one before it, container, settings,
 * then context, and the destructor releases them in reverse. The page factories hold a plain
 * pointer to the context they were given, so they depend on its lifetime without extending it.
 */
#include "tests/support/PageTestBed.h"

#include "pages/CameraPage.h"
#include "pages/ContentsPage.h"
#include "pages/ErrorPage.h"
#include "pages/LocalStoragePage.h"
#include "pages/LoginPage.h"
#include "pages/MainPage.h"
#include "pages/PromoPage.h"
#include "pages/SSOPage.h"
#include "pages/SettingsPage.h"
#include "pages/PemberluxTVPage.h"
#include "pages/SkyvaultPage.h"
#include "pages/TutorialPage.h"
#include "pages/UploadPage.h"
#include "pages/VideoPlayerPage.h"
#include "platform/ui/PageRegistry.h"

PageTestBed::PageTestBed(const QString& region)
{
    // The file lies in the temporary folder, which is declared first among the members and so is
    // removed last, after everything that might write to it.
    _container = std::make_unique<LocalSettings>(_folder.filePath(QStringLiteral("settings.json")));
    // The callback answers "AU" whatever region the test asked for; the test's own choice is
    // applied by SetRegion afterwards.
    _settings = std::make_unique<Settings>(*_container, std::make_shared<InMemoryProtectedStore>(),
                                           [] { return QStringLiteral("AU"); });
    _settings->SetRegion(region);
    _context = std::make_unique<AppContext>(*_settings, &_services);
}

PageTestBed::~PageTestBed()
{
    // The services built by the context hold on to the settings: they go first.
    _context.reset();
    _settings.reset();
    _container.reset();
}

void PageTestBed::RegisterPages(AppContext& context)
{
    // Every factory copies this pointer and follows it only when a page is created, so the context
    // must live for as long as a frame may still navigate.
    AppContext* shared = &context;
    // A factory makes a new page on each call and keeps no hold on it, so the caller has to take
    // ownership.
    PageRegistry::Register(&LoginPage::staticMetaObject, [shared] { return new LoginPage(*shared); });
    PageRegistry::Register(&MainPage::staticMetaObject, [shared] { return new MainPage(*shared); });
    PageRegistry::Register(&ErrorPage::staticMetaObject, [shared] { return new ErrorPage(*shared); });
    PageRegistry::Register(&TutorialPage::staticMetaObject, [shared] { return new TutorialPage(*shared); });
    PageRegistry::Register(&SSOPage::staticMetaObject, [shared] { return new SSOPage(*shared); });
    PageRegistry::Register(&VideoPlayerPage::staticMetaObject, [shared] { return new VideoPlayerPage(*shared); });
    PageRegistry::Register(&PromoPage::staticMetaObject, [shared] { return new PromoPage(*shared); });
    PageRegistry::Register(&UploadPage::staticMetaObject, [shared] { return new UploadPage(*shared); });
    PageRegistry::Register(&ContentsPage::staticMetaObject, [shared] { return new ContentsPage(*shared); });
    PageRegistry::Register(&SettingsPage::staticMetaObject, [shared] { return new SettingsPage(*shared); });
    PageRegistry::Register(&SkyvaultPage::staticMetaObject, [shared] { return new SkyvaultPage(*shared); });
    PageRegistry::Register(&PemberluxTVPage::staticMetaObject, [shared] { return new PemberluxTVPage(*shared); });
    PageRegistry::Register(&CameraPage::staticMetaObject, [shared] { return new CameraPage(*shared); });
    PageRegistry::Register(&LocalStoragePage::staticMetaObject, [shared] { return new LocalStoragePage(*shared); });
}
