/*
 * Finds users and libraries by walking the lists and returns pointers into them, or null without a
 * match. Such a pointer is good only until its list is next changed, so it should not be kept. The
 * non-const forms reuse the const searches.
 */
#include "fakeservice/core/FakeSchool.h"

QJsonObject* FakeSchool::FindUser(const QString& userName)
{
    return const_cast<QJsonObject*>(std::as_const(*this).FindUser(userName));
}

const QJsonObject* FakeSchool::FindUser(const QString& userName) const
{
    for (const auto& user : users) {
        if (user.value(QLatin1String("Username")).toString().compare(userName, Qt::CaseInsensitive) == 0)
            return &user;
    }
    return nullptr;
}

QJsonObject* FakeSchool::FindLibrary(const QUuid& id)
{
    return const_cast<QJsonObject*>(std::as_const(*this).FindLibrary(id));
}

const QJsonObject* FakeSchool::FindLibrary(const QUuid& id) const
{
    for (const auto& library : libraries) {
        // Compared as GUIDs rather than text, so letter case and surrounding braces make no
        // difference.
        if (QUuid::fromString(library.value(QLatin1String("Id")).toString()) == id)
            return &library;
    }
    return nullptr;
}
