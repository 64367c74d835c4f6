#include "services/LocalCacheService.h"

#include "core/Config.h"

LocalCacheService::LocalCacheService(Settings& settings)
    : _settings(settings), _localCacheApiClient(Config::LocalCacheApiUrl())
{
}
