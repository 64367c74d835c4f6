#pragma once
// Matches a raw request path. Two forms:
//  - a template, "/v1/libraries/{libraryId}/search" or "/Media/PX_{sum}_mp4_{height}.cache":
//    literal text must match the raw path byte for byte, "{name}" takes a run of characters
//    without "/", "{name*}" takes the rest of the path;
//  - a regular expression when the pattern starts with "^" (ECMAScript, whole path).
// Matching is on the raw path so an escaped "/" ("%2F") stays inside its segment.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <regex>

class FakeRoutePattern
{
public:
    // Throws std::invalid_argument for an unbalanced "{" or a bad expression.
    explicit FakeRoutePattern(const QString& pattern);

    bool Match(const QByteArray& rawPath, QMap<QString, QByteArray>* params = nullptr,
               QList<QByteArray>* groups = nullptr) const;
    const QString& Text() const { return _text; }
    // The pattern that matches exactly this raw path, braces and all.
    static QString Exact(const QString& rawPath);

private:
    QString _text;
    std::regex _regex;
    QList<QString> _names;
};
