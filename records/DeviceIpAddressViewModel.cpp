/*
 * Builds the addresses anew on each call, so they follow later changes to the host or port fields.
 */
#include "records/DeviceIpAddressViewModel.h"

QString DeviceIpAddressViewModel::HttpAddress() const
{
    return QStringLiteral("http://%1:%2").arg(IpAddress).arg(HttpPort);
}

QString DeviceIpAddressViewModel::HttpsAddress() const
{
    return QStringLiteral("https://%1:%2").arg(Subdomain).arg(HttpsPort);
}
