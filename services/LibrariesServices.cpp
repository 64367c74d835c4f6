#include "services/LibrariesServices.h"

#include "core/Config.h"
#include "core/Settings.h"

LibrariesServices::LibrariesServices(Settings& settings, ::LoginToken loginToken)
    : _loginToken(loginToken),
      _librariesApis(Config::ForRegion(Config::OnlineApiUrls(), settings.Region()), std::move(loginToken))
{
}
