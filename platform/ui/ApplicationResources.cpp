/*
 * Keeps one process-wide map from names to values, which all the static methods share.
 */
#include "platform/ui/ApplicationResources.h"

namespace {
QHash<QString, QVariant>& Resources()
{
    // Built on first use, so callers do not depend on the order of static initialisation.
    static QHash<QString, QVariant> resources;
    return resources;
}
} // namespace

void ApplicationResources::Insert(const QString& key, const QVariant& value)
{
    Resources().insert(key, value);
}

bool ApplicationResources::Contains(const QString& key)
{
    return Resources().contains(key);
}

QVariant ApplicationResources::Lookup(const QString& key)
{
    return Resources().value(key);
}

void ApplicationResources::Clear()
{
    Resources().clear();
}
