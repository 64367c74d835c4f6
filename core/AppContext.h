#pragma once
// What pages reach of the application: the settings and one slot per service of
// AppServiceList.h, with the accessors' rules (the first call's argument wins, a release
// empties every slot but the process-long ones). The application object has one over its
// settings (App::Context()); a test makes its own over settings of its own and the real
// factories (AppServices) or factories of its own, and hands it to the page it builds.
//
// A page takes the context in its constructor, and its factory in the page registry passes
// App::Context(). The services themselves are built by the installed IAppServices.
#include "core/AppServiceList.h"
#include "core/ServiceSlot.h"
#include "records/LoginToken.h"

#include <QString>
#include <memory>

class IAppServices;
class Settings;
PEMBERLUX_APP_SERVICES(PEMBERLUX_SERVICE_DECLARE_CLASS)

class AppContext
{
public:
    // Builds through `services` when given, otherwise through the services installed with the
    // application object (App::InstallServices) at the time a slot is filled.
    explicit AppContext(Settings& settings, IAppServices* services = nullptr);
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Settings& AppSettings() const { return _settings; }

#define PEMBERLUX_CONTEXT_ACCESSOR(Type, Accessor, Slot, Lifetime, ...)                                      \
    std::shared_ptr<Type> Accessor(PEMBERLUX_SERVICE_PARAMETERS(__VA_ARGS__));
    PEMBERLUX_APP_SERVICES(PEMBERLUX_CONTEXT_ACCESSOR)
#undef PEMBERLUX_CONTEXT_ACCESSOR

    // Empties every slot but those that live for the whole process.
    void ReleaseServiceInstances();

    // The factories; InvalidOperationException when none are installed.
    IAppServices& Services() const;

private:
    Settings& _settings;
    IAppServices* _services;

#define PEMBERLUX_CONTEXT_SLOT(Type, Accessor, Slot, Lifetime, ...)                                          \
    ServiceSlot<Type> Slot{ServiceLifetime::Lifetime};
    PEMBERLUX_APP_SERVICES(PEMBERLUX_CONTEXT_SLOT)
#undef PEMBERLUX_CONTEXT_SLOT
};
