#pragma once
// The curated television-programme catalogue. It needs no sign-in token.
#include <QUrl>

class Settings;

class PemberluxTVServices
{
public:
    // Fails when the settings' region has no main API address.
    explicit PemberluxTVServices(Settings& settings);

    // The main API address of the region the service was built for.
    const QUrl& Endpoint() const { return _endpoint; }

private:
    QUrl _endpoint;
};
