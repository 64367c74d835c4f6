#include "fakeservice/FakeAuth.h"

#include <QHash>
#include <QUuid>
#include <mutex>

namespace {

struct Issued
{
    std::mutex mutex;
    QHash<QString, QString> users;
};

Issued& TheIssued()
{
    static Issued issued;
    return issued;
}

} // namespace

QString FakeAuth::BearerToken(const FakeRequest& request)
{
    const QByteArray value = request.Header("Authorization").trimmed();
    static const QByteArray SCHEME = "Bearer";
    if (value.size() <= SCHEME.size() || !value.startsWith(SCHEME) || value[SCHEME.size()] != ' ')
        return {};
    const QByteArray token = value.mid(SCHEME.size() + 1).trimmed();
    return token.isEmpty() ? QString() : QString::fromLatin1(token);
}

bool FakeAuth::IsValidBearer(const FakeRequest& request, FakeService&)
{
    return !BearerToken(request).isNull();
}

QString FakeAuth::IssueToken(const QString& userName)
{
    const QString token =
        QUuid::createUuid().toString(QUuid::Id128) + QUuid::createUuid().toString(QUuid::Id128);
    Issued& issued = TheIssued();
    std::scoped_lock lock(issued.mutex);
    issued.users.insert(token, userName);
    return token;
}

QString FakeAuth::UserOf(const QString& token)
{
    Issued& issued = TheIssued();
    std::scoped_lock lock(issued.mutex);
    return issued.users.value(token);
}
