#include "platform/ui/PageRegistry.h"

#include "platform/system/Errors.h"
#include "platform/ui/Page.h"

#include <QHash>

namespace {
struct Registration
{
    const QMetaObject* type = nullptr;
    PageRegistry::Factory factory;
};

QHash<QString, Registration>& Registrations()
{
    static QHash<QString, Registration> registrations;
    return registrations;
}

QString NameOf(const QMetaObject* type)
{
    return QString::fromLatin1(type->className());
}
} // namespace

void PageRegistry::Register(const QMetaObject* pageType, Factory factory)
{
    if (!pageType)
        throw ArgumentNullException(QStringLiteral("pageType"));
    if (!factory)
        throw ArgumentNullException(QStringLiteral("factory"));
    if (!pageType->inherits(&Page::staticMetaObject))
        throw ArgumentException(QStringLiteral("%1 is not a page type").arg(NameOf(pageType)),
                                QStringLiteral("pageType"));
    Registrations().insert(NameOf(pageType), Registration{pageType, std::move(factory)});
}

bool PageRegistry::IsRegistered(const QMetaObject* pageType)
{
    const auto it = Registrations().constFind(NameOf(pageType));
    return it != Registrations().constEnd() && it->type == pageType;
}

const QMetaObject* PageRegistry::Find(const QString& typeName)
{
    const auto it = Registrations().constFind(typeName);
    return it == Registrations().constEnd() ? nullptr : it->type;
}

Page* PageRegistry::Create(const QMetaObject* pageType)
{
    if (!pageType)
        throw ArgumentNullException(QStringLiteral("pageType"));
    if (!pageType->inherits(&Page::staticMetaObject))
        throw InvalidOperationException(QStringLiteral("%1 is not a page type").arg(NameOf(pageType)));
    const auto it = Registrations().constFind(NameOf(pageType));
    if (it != Registrations().constEnd() && it->type == pageType) {
        Page* page = it->factory();
        if (!page)
            throw InvalidOperationException(
                QStringLiteral("The factory of %1 created no page").arg(NameOf(pageType)));
        return page;
    }
    if (pageType->constructorCount() > 0) {
        QObject* created = pageType->newInstance(Q_ARG(QObject*, nullptr));
        if (auto* page = qobject_cast<Page*>(created))
            return page;
        delete created;
    }
    throw InvalidOperationException(
        QStringLiteral("No way is known to create a page of type %1").arg(NameOf(pageType)));
}
