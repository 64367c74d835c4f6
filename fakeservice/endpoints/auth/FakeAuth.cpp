#include "fakeservice/endpoints/auth/FakeAuth.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/auth/FakeAuthEndpoints.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

constexpr QByteArrayView TOKEN_PREFIX = "fk1.";

const QByteArray& SigningKey()
{
    static const QByteArray key = [] {
        QByteArray bytes(32, Qt::Uninitialized);
        QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
        return bytes;
    }();
    return key;
}

QByteArray KindName(FakeAuth::Kind kind)
{
    switch (kind) {
    case FakeAuth::Kind::User:
        return "user";
    case FakeAuth::Kind::Guest:
        return "guest";
    case FakeAuth::Kind::MasterUser:
        return "master-user";
    case FakeAuth::Kind::MasterGuest:
        return "master-guest";
    }
    return {};
}

std::optional<FakeAuth::Kind> KindOf(const QByteArray& name)
{
    for (const auto kind : {FakeAuth::Kind::User, FakeAuth::Kind::Guest, FakeAuth::Kind::MasterUser,
                            FakeAuth::Kind::MasterGuest}) {
        if (KindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

constexpr auto BASE64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray Signature(const QByteArray& payload)
{
    return QMessageAuthenticationCode::hash(payload, SigningKey(), QCryptographicHash::Sha256)
        .toBase64(BASE64);
}

QString Issue(FakeAuth::Kind kind, const QString& subject)
{
    const quint64 nonce = QRandomGenerator::system()->generate64();
    const QByteArray payload =
        (KindName(kind) + '\n' + subject.toUtf8() + '\n' + QByteArray::number(nonce, 16)).toBase64(BASE64);
    return QString::fromLatin1(TOKEN_PREFIX.toByteArray() + payload + '.' + Signature(payload));
}

bool IsMaster(FakeAuth::Kind kind)
{
    return kind == FakeAuth::Kind::MasterUser || kind == FakeAuth::Kind::MasterGuest;
}

std::optional<FakeAuth::Identity> ValidBearer(const FakeRequest& request, FakeService& service, bool master)
{
    const auto identity = FakeAuth::Read(FakeAuth::BearerToken(request));
    if (!identity || IsMaster(identity->kind) != master)
        return std::nullopt;
    const auto lock = service.LockState();
    if (!FakeAuth::UserOf(*identity, service.School()))
        return std::nullopt;
    return identity;
}

} // namespace

QString FakeAuth::IssueToken(const QString& userName)
{
    return Issue(Kind::User, userName);
}

QString FakeAuth::IssueGuestToken(const QString& subDomain)
{
    return Issue(Kind::Guest, subDomain);
}

QString FakeAuth::IssueMasterToken(const Identity& signedIn)
{
    const bool guest = signedIn.kind == Kind::Guest || signedIn.kind == Kind::MasterGuest;
    return Issue(guest ? Kind::MasterGuest : Kind::MasterUser, signedIn.subject);
}

std::optional<FakeAuth::Identity> FakeAuth::Read(const QString& token)
{
    const QByteArray bytes = token.toLatin1();
    if (!bytes.startsWith(TOKEN_PREFIX))
        return std::nullopt;
    const QByteArray body = bytes.mid(TOKEN_PREFIX.size());
    const qsizetype dot = body.indexOf('.');
    if (dot <= 0)
        return std::nullopt;
    const QByteArray payload = body.left(dot);
    const QByteArray signature = body.mid(dot + 1);
    // Compared whole; a timing difference means nothing on loopback.
    if (signature != Signature(payload))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(payload, BASE64);
    if (!decoded)
        return std::nullopt;
    const QList<QByteArray> fields = (*decoded).split('\n');
    if (fields.size() != 3)
        return std::nullopt;
    const auto kind = KindOf(fields[0]);
    if (!kind)
        return std::nullopt;
    return Identity{*kind, QString::fromUtf8(fields[1])};
}

QString FakeAuth::BearerToken(const FakeRequest& request)
{
    const QByteArray value = request.Header("Authorization").trimmed();
    const qsizetype blank = value.indexOf(' ');
    const QByteArray scheme = blank < 0 ? value : value.left(blank);
    if (scheme.compare("Bearer", Qt::CaseInsensitive) != 0 || blank < 0)
        return {};
    return QString::fromLatin1(value.mid(blank + 1).trimmed());
}

bool FakeAuth::IsValidBearer(const FakeRequest& request, FakeService& service)
{
    return ValidBearer(request, service, false).has_value();
}

bool FakeAuth::IsValidMasterBearer(const FakeRequest& request, FakeService& service)
{
    return ValidBearer(request, service, true).has_value();
}

std::optional<QJsonObject> FakeAuth::BearerUser(const FakeRequest& request, FakeService& service, bool master)
{
    const auto identity = ValidBearer(request, service, master);
    if (!identity)
        return std::nullopt;
    const auto lock = service.LockState();
    return UserOf(*identity, service.School());
}

std::optional<QJsonObject> FakeAuth::UserOf(const Identity& identity, const FakeSchool& school)
{
    if (identity.kind == Kind::User || identity.kind == Kind::MasterUser) {
        const QJsonObject* user = school.FindUser(identity.subject);
        if (!user)
            return std::nullopt;
        return *user;
    }
    return FakeAuthEndpoints::GuestUser(school, identity.subject);
}
