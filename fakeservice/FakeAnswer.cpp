/*
 * Checks a request's key, whole numbers and page number for the routes. The two Require functions
 * fill in the refusal themselves, so a route can return at once on false or nullopt.
 */
#include "fakeservice/FakeAnswer.h"

#include "fakeservice/FakeSections.h"

#include <QRegularExpression>

namespace FakeAnswer {

bool RequireKey(const FakeRequest& request, FakeResponse& response, QByteArrayView header, const QString& key)
{
    const QList<QByteArray> values = request.HeaderValues(header);
    if (values.size() == 1 && values.first() == key.toUtf8())
        return true;
    FakeSections::Error(response, 401, QStringLiteral("Authorization has been denied for this request."));
    return false;
}

std::optional<qint32> ParseInt(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,10}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // The pattern settles the form and toInt the range: "2147483648" has ten digits and matches,
    // yet it overflows and gives nullopt.
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

std::optional<qint32> RequirePage(const FakeRequest& request, FakeResponse& response)
{
    const auto page = ParseInt(request.QueryValue(QStringLiteral("page")));
    if (!page || *page < 1) {
        FakeSections::Error(response, 400, QStringLiteral("The page must be a whole number from 1."));
        return std::nullopt;
    }
    return page;
}

} // namespace FakeAnswer
