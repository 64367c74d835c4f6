#pragma once
// Whether a text from outside (a service's answer, a notification) is a web address: absolute,
// http or https, with a host. Only such an address is fetched, opened in the web view or
// handed to the desktop; other schemes (file:, javascript:, a desktop handler's) never are.
#include <QString>
#include <QUrl>

namespace WebAddress {

bool IsWebAddress(const QUrl& address);
bool IsWebAddress(const QString& text);

} // namespace WebAddress
