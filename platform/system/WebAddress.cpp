#include "platform/system/WebAddress.h"

namespace WebAddress {

bool IsWebAddress(const QUrl& address)
{
    if (!address.isValid() || address.isRelative() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool IsWebAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && IsWebAddress(QUrl(trimmed, QUrl::StrictMode));
}

} // namespace WebAddress
