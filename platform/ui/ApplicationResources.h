#pragma once
// The application's named resources that code reads (colours, widths): what the markup's
// application resources hold. The application fills them at start-up.
#include <QHash>
#include <QString>
#include <QVariant>

class ApplicationResources
{
public:
    static void Insert(const QString& key, const QVariant& value);
    static bool Contains(const QString& key);
    // An invalid QVariant when there is no such resource.
    static QVariant Lookup(const QString& key);
    static void Clear();
};
