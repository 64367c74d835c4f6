#pragma once
// How frames create pages: a factory per page type, keyed by the type's meta-object and
// findable by its name. Types without a registered factory are created through an
// invokable constructor (Q_INVOKABLE Page(QObject* parent = nullptr)) when they have one.
#include <QMetaObject>
#include <QString>
#include <functional>
#include <type_traits>

class Page;

class PageRegistry
{
public:
    using Factory = std::function<Page*()>;

    static void Register(const QMetaObject* pageType, Factory factory);
    template <typename T> static void Register()
    {
        Register(&T::staticMetaObject, [] { return new T(); });
    }
    // Registers T with its default constructor unless it is registered already.
    template <typename T> static void EnsureRegistered()
    {
        if constexpr (std::is_default_constructible_v<T>) {
            if (!IsRegistered(&T::staticMetaObject))
                Register<T>();
        }
    }

    static bool IsRegistered(const QMetaObject* pageType);
    // The registered type of that full name, or none.
    static const QMetaObject* Find(const QString& typeName);
    // A new instance, owned by the caller. Throws InvalidOperationException when the type is
    // not a page or cannot be created, and lets a failing factory's exception through.
    static Page* Create(const QMetaObject* pageType);
};
