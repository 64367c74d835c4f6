/*
 * Compiles a route pattern into one regular expression and tests raw paths against it. For a
 * template, the constructor adds one capture group and one name per placeholder, in step, and
 * Match relies on that to pair them. A pattern that starts with "^" is compiled as it stands and
 * has no names, so its captures come back only through the groups list.
 */
#include "fakeservice/core/FakeRoutePattern.h"

#include <stdexcept>

namespace {

std::string EscapeLiteral(const QString& literal)
{
    static const QString SPECIAL = QStringLiteral("\\^$.|?*+()[]{}");
    std::string escaped;
    for (const char c : literal.toStdString()) {
        // Without the backslash the dot in ".cache" would match any character, and braces in a
        // literal path would read as a repeat count.
        if (SPECIAL.contains(QLatin1Char(c)))
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

FakeRoutePattern::FakeRoutePattern(const QString& pattern) : _text(pattern)
{
    if (pattern.startsWith(QLatin1Char('^'))) {
        try {
            _regex = std::regex(pattern.toStdString(), std::regex::ECMAScript);
        } catch (const std::regex_error& error) {
            throw std::invalid_argument("bad route expression " + pattern.toStdString() + ": " +
                                        error.what());
        }
        return;
    }
    std::string expression;
    qsizetype position = 0;
    while (position < pattern.size()) {
        const qsizetype open = pattern.indexOf(QLatin1Char('{'), position);
        if (open < 0) {
            expression += EscapeLiteral(pattern.mid(position));
            break;
        }
        const qsizetype close = pattern.indexOf(QLatin1Char('}'), open);
        // Refuses a "{" that is never closed and an empty "{}", which would have no name to store
        // the value under.
        if (close < 0 || close == open + 1)
            throw std::invalid_argument("bad route template " + pattern.toStdString());
        expression += EscapeLiteral(pattern.mid(position, open - position));
        QString name = pattern.mid(open + 1, close - open - 1);
        if (name.endsWith(QLatin1Char('*'))) {
            name.chop(1);
            // Unlike a plain placeholder, this one may cross "/" and may match nothing.
            expression += "(.*)";
        } else {
            // Lazy, so "{a}_mp4_{b}" splits at the first literal that follows.
            expression += "([^/]+?)";
        }
        _names.append(name);
        position = close + 1;
    }
    // "/Media/PX_{sum}_mp4_{height}.cache" has become "/Media/PX_([^/]+?)_mp4_([^/]+?)\.cache", so
    // "/Media/PX_ab_mp4_720.cache" gives sum "ab" and height "720".
    _regex = std::regex(expression, std::regex::ECMAScript);
}

QString FakeRoutePattern::Exact(const QString& rawPath)
{
    // The leading "^" selects the expression form, so braces in the path are not taken for
    // placeholders: "/a{1}" becomes "^/a\{1\}$".
    return QLatin1Char('^') + QString::fromStdString(EscapeLiteral(rawPath)) + QLatin1Char('$');
}

bool FakeRoutePattern::Match(const QByteArray& rawPath, QMap<QString, QByteArray>* params,
                             QList<QByteArray>* groups) const
{
    const std::string path = rawPath.toStdString();
    std::smatch match;
    // The whole path has to match, so a template needs no anchors and does not accept a longer
    // path by its beginning.
    if (!std::regex_match(path, match, _regex))
        return false;
    for (std::size_t i = 1; i < match.size(); ++i) {
        const QByteArray value = QByteArray::fromStdString(match[i].str());
        if (groups)
            groups->append(value);
        // Group 0 is the whole match, so group i belongs to name i - 1. The bound matters for
        // expressions, which have groups but no names. If a template repeats a name, the last
        // value stays.
        if (params && i - 1 < static_cast<std::size_t>(_names.size()))
            params->insert(_names[static_cast<qsizetype>(i - 1)], value);
    }
    return true;
}
