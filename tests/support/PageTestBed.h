#pragma once
// What a page test needs instead of the application's globals: settings of its own over a
// scratch folder and an in-memory protected store, and an AppContext over them that builds
// the real services. A page that calls the local service is tested with a ServiceTestBed and
// an AppContext over its settings in the same way.
//
//     PageTestBed bed;
//     bed.AppSettings().SetCachedUserLoginDetail(record);
//     MainPage page(bed.Context());
#include "core/AppContext.h"
#include "core/Settings.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/storage/LocalSettings.h"
#include "services/AppServices.h"

#include <QTemporaryDir>
#include <memory>

class PageTestBed
{
public:
    explicit PageTestBed(const QString& region = QStringLiteral("AU"));
    ~PageTestBed();

    // Registers the pages a frame of a test may navigate to (sign-in, main, error, tutorial,
    // single sign-on, library contents, settings, offline videos, camera), each made over the given context.
    static void RegisterPages(AppContext& context);

    Settings& AppSettings() { return *_settings; }
    AppContext& Context() { return *_context; }

private:
    QTemporaryDir _folder;
    std::unique_ptr<LocalSettings> _container;
    std::unique_ptr<Settings> _settings;
    AppServices _services;
    std::unique_ptr<AppContext> _context;
};
