#include "services/SearchServices.h"

#include "core/Config.h"
#include "core/Settings.h"

SearchServices::SearchServices(Settings& settings, ::LoginToken loginToken)
    : _loginToken(loginToken),
      _searchApis(Config::ForRegion(Config::OnlineApiUrls(), settings.Region()), std::move(loginToken))
{
}
