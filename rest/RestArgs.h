#pragma once
// How operation arguments become text in request addresses and form bodies.
#include <QList>
#include <QMetaEnum>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace RestArgs {

// Free text: RFC 3986 unreserved characters stay, everything else is the percent-encoded
// UTF-8 bytes with upper-case hex ("a b/c?" -> "a%20b%2Fc%3F").
QString Escape(const QString& text);
// Free text put into a path as one whole segment: escaped as above. "." and "..", which
// would climb the path however they are written, fail with ArgumentException.
QString EscapeSegment(const QString& text);
// A value the server issued, put into a path as one segment: what RFC 3986 allows in a
// segment stays as it is ("science-and-nature", "AU", "$"), anything else is percent-encoded
// like Escape, so a "/", "?", "#" or "%" in it cannot change the address. "." and "..",
// which would climb the path however they are written, fail with ArgumentException.
QString PathSegment(const QString& text);
// The 36-character hyphenated lower-case form; the empty GUID is all zeros.
QString Guid(const QUuid& id);
QString Int(qint64 value);

// Fills "{0}", "{1}", ... with the arguments as given (already escaped where needed).
// "{{" and "}}" stand for literal braces; a placeholder without an argument is a format error.
QString Format(const QString& pathTemplate, const QStringList& args);
// "v1" + "/libraries/{0}" -> "v1/libraries/{0}".
QString WithVersion(const QString& apiVersion, const QString& pathTemplate);

// An enumeration member's name as declared ("Exact"); a value outside the enumeration is
// written as its number.
template <class E> QString EnumName(E value)
{
    const char* key = QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value));
    return key ? QString::fromLatin1(key) : Int(static_cast<qint64>(value));
}

using FormFields = QList<QPair<QString, QString>>;
// application/x-www-form-urlencoded: escaped as above, then every "%20" becomes "+".
QByteArray FormEncode(const FormFields& fields);

} // namespace RestArgs
