#pragma once
// The playable form of videos and their resources, from the web-player endpoint.
#include "rest/WebPlayerApis.h"

class WebPlayerServices
{
public:
    // Binds its client to the web-player address as it stands now; a later change of the
    // configuration reaches a service built after it.
    WebPlayerServices();

    const QString& EndpointText() const { return _endpointText; }

private:
    QString _endpointText;
    WebPlayerApis _webPlayerApis;
};
