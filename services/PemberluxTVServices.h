#pragma once
// The curated television-programme catalogue. It needs no sign-in token: its client
// authenticates with its fixed key.
#include "rest/PemberluxTVApis.h"

class Settings;

class PemberluxTVServices
{
public:
    // Fails when the settings' region has no main API address.
    explicit PemberluxTVServices(Settings& settings);

private:
    OnlineApis::PemberluxTVApis _pemberluxTVApis;
};
