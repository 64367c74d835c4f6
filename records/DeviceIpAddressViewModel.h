#pragma once
// The addresses of a school cache device.
#include "records/RecordMacros.h"

struct DeviceIpAddressViewModel
{
    Q_GADGET
    // On the school network.
    PX_FIELD(QString, IpAddress)
    // Host name under which the device answers secure requests.
    PX_FIELD(QString, Subdomain)
    PX_FIELD(quint16, HttpPort)
    PX_FIELD(quint16, HttpsPort)
    // Written into JSON like any property; ignored on reading.
    Q_PROPERTY(QString HttpAddress READ HttpAddress)
    Q_PROPERTY(QString HttpsAddress READ HttpsAddress)

public:
    // "http://{IpAddress}:{HttpPort}"
    QString HttpAddress() const;
    // "https://{Subdomain}:{HttpsPort}"
    QString HttpsAddress() const;

    PX_GADGET_EQUALITY(DeviceIpAddressViewModel)
};
