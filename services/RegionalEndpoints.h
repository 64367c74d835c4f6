#pragma once
// The addresses of the user's region that the services bind their clients to when they are
// built. The region is read once, at that moment.
#include "core/Settings.h"

#include <QString>

namespace RegionalEndpoints {

// The main API (Config::OnlineApiUrls) of the settings' region: ArgumentNullException when
// the region is null, ArgumentException when the table has no entry for it.
QString OnlineApiUrl(const Settings& settings);

} // namespace RegionalEndpoints
