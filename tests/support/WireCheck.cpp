#include "tests/support/WireCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace WireCheck {

namespace {

const QList<QByteArray> TRANSPORT = {"host",       "connection",     "accept-encoding", "accept-language",
                                     "user-agent", "content-length", "content-type"};

QString Describe(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

} // namespace

QString Headers(const FakeRequest& request, const HeaderList& expected)
{
    qsizetype lastIndex = -1;
    for (const auto& [name, value] : expected) {
        qsizetype found = -1;
        int count = 0;
        for (qsizetype i = 0; i < request.headers.size(); ++i) {
            if (request.headers[i].first.compare(name, Qt::CaseInsensitive) == 0) {
                found = i;
                ++count;
            }
        }
        if (count != 1)
            return QStringLiteral("header %1 sent %2 times in:\n%3")
                .arg(QString::fromLatin1(name))
                .arg(count)
                .arg(QString::fromLatin1(request.rawHead));
        if (request.headers[found].second != value)
            return QStringLiteral("header %1 is \"%2\", expected \"%3\"")
                .arg(QString::fromLatin1(name), QString::fromLatin1(request.headers[found].second),
                     QString::fromLatin1(value));
        if (found < lastIndex)
            return QStringLiteral("header %1 comes before the one listed ahead of it in:\n%2")
                .arg(QString::fromLatin1(name), QString::fromLatin1(request.rawHead));
        lastIndex = found;
    }
    for (const auto& header : request.headers) {
        const QByteArray lower = header.first.toLower();
        if (TRANSPORT.contains(lower))
            continue;
        bool listed = false;
        for (const auto& entry : expected)
            listed = listed || entry.first.toLower() == lower;
        if (!listed)
            return QStringLiteral("unexpected header %1: %2")
                .arg(QString::fromLatin1(header.first), QString::fromLatin1(header.second));
    }
    return {};
}

QString JsonSubset(const QJsonValue& actual, const QJsonValue& expected, const QString& path)
{
    if (expected.isObject()) {
        if (!actual.isObject())
            return QStringLiteral("%1: expected an object, got %2").arg(path, Describe(actual));
        const QJsonObject want = expected.toObject();
        const QJsonObject have = actual.toObject();
        for (auto it = want.begin(); it != want.end(); ++it) {
            if (!have.contains(it.key()))
                return QStringLiteral("%1.%2: missing in %3").arg(path, it.key(), Describe(actual));
            const QString problem =
                JsonSubset(have.value(it.key()), it.value(), path + QLatin1Char('.') + it.key());
            if (!problem.isEmpty())
                return problem;
        }
        return {};
    }
    if (expected.isArray()) {
        if (!actual.isArray())
            return QStringLiteral("%1: expected an array, got %2").arg(path, Describe(actual));
        const QJsonArray want = expected.toArray();
        const QJsonArray have = actual.toArray();
        if (want.size() != have.size())
            return QStringLiteral("%1: %2 elements, expected %3: %4")
                .arg(path)
                .arg(have.size())
                .arg(want.size())
                .arg(Describe(actual));
        for (qsizetype i = 0; i < want.size(); ++i) {
            const QString problem =
                JsonSubset(have.at(i), want.at(i), QStringLiteral("%1[%2]").arg(path).arg(i));
            if (!problem.isEmpty())
                return problem;
        }
        return {};
    }
    if (expected.isDouble() && actual.isDouble() ? expected.toDouble() == actual.toDouble()
                                                 : expected == actual)
        return {};
    return QStringLiteral("%1: got %2, expected %3").arg(path, Describe(actual), Describe(expected));
}

QJsonValue Json(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        QTest::qFail(qPrintable(QStringLiteral("bad JSON in the test: %1").arg(QString::fromUtf8(text))),
                     __FILE__, __LINE__);
        return {};
    }
    return document.array().at(0);
}

} // namespace WireCheck
