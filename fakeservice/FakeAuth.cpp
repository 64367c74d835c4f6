/*
 * Issues random tokens of 32 hexadecimal digits and recognises a bearer header by its form:
 * "bearer abc" passes, while "Bearer" alone has no blank left after trimming and fails.
 */
#include "fakeservice/FakeAuth.h"

#include <QUuid>

QString FakeAuth::IssueToken(const QString& userName)
{
    Q_UNUSED(userName);
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool FakeAuth::IsValidBearer(const FakeRequest& request, FakeService& service)
{
    Q_UNUSED(service);
    const QByteArray value = request.Header("Authorization").trimmed();
    const qsizetype blank = value.indexOf(' ');
    if (blank < 0)
        return false;
    return value.left(blank).compare("Bearer", Qt::CaseInsensitive) == 0 &&
           !value.mid(blank + 1).trimmed().isEmpty();
}
