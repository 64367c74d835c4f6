#include "tests/support/PageTestBed.h"

PageTestBed::PageTestBed(const QString& region)
{
    _container = std::make_unique<LocalSettings>(_folder.filePath(QStringLiteral("settings.json")));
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
