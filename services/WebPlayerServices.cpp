#include "services/WebPlayerServices.h"

#include "core/Config.h"

WebPlayerServices::WebPlayerServices()
    : _endpointText(Config::WebPlayerApiUrl()), _webPlayerApis(_endpointText)
{
}
