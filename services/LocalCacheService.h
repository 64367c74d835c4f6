#pragma once
// The school's on-premises cache servers. One instance serves the whole run of the
// application: it survives sign-out and changes of region.
#include "rest/LocalCacheApiClient.h"

class Settings;

class LocalCacheService
{
public:
    explicit LocalCacheService(Settings& settings);

private:
    // The cached sign-in record is read from it at each look-up.
    Settings& _settings;
    LocalCacheApiClient _localCacheApiClient;
};
