#include "core/AppContext.h"

#include "core/App.h"
#include "core/IAppServices.h"
#include "platform/system/Errors.h"

AppContext::AppContext(Settings& settings, IAppServices* services) : _settings(settings), _services(services)
{
}

IAppServices& AppContext::Services() const
{
    if (IAppServices* services = _services ? _services : App::InstalledServices())
        return *services;
    throw InvalidOperationException(QStringLiteral("The application's services are not installed"));
}

#define PEMBERLUX_CONTEXT_ACCESSOR(Type, Accessor, Slot, Lifetime, ...)                                      \
    std::shared_ptr<Type> AppContext::Accessor(PEMBERLUX_SERVICE_PARAMETERS(__VA_ARGS__))                    \
    {                                                                                                        \
        return Slot.Get([&] {                                                                                \
            return Services().New(ServiceTag<Type>{},                                                        \
                                  *this __VA_OPT__(, ) PEMBERLUX_SERVICE_ARGUMENTS(__VA_ARGS__));            \
        });                                                                                                  \
    }
PEMBERLUX_APP_SERVICES(PEMBERLUX_CONTEXT_ACCESSOR)
#undef PEMBERLUX_CONTEXT_ACCESSOR

void AppContext::ReleaseServiceInstances()
{
#define PEMBERLUX_CONTEXT_RELEASE(Type, Accessor, Slot, Lifetime, ...) Slot.Release();
    PEMBERLUX_APP_SERVICES(PEMBERLUX_CONTEXT_RELEASE)
#undef PEMBERLUX_CONTEXT_RELEASE
}
