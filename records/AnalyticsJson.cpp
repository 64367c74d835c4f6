/*
 * Writes the analytics request body as compact JSON text piece by piece, because a QJsonObject
 * sorts its keys and would lose the declared order. Serialize maps each event through JsonMapper,
 * and RecordText then walks the record's meta-object to put the mapped keys back in declaration
 * order. Nested records and data bags are turned into text first and take the place of their
 * mapped values.
 */
#include "records/AnalyticsJson.h"

#include "foundation/JsonMapper.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>

namespace {

QByteArray ValueText(const QJsonValue& value)
{
    // QJsonDocument takes only an array or object as its root, so the value is written as an array
    // of one and the outer brackets are cut off: 5 gives [5], then 5.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

// A record as the mapper writes it, its keys in declaration order; `texts` replaces the
// values of some keys with text written elsewhere.
QByteArray RecordText(const QMetaObject& metaObject, const QJsonObject& mapped,
                      const QHash<QString, QByteArray>& texts = {})
{
    QByteArray text = "{";
    for (int i = 0; i < metaObject.propertyCount(); ++i) {
        const QString key = QString::fromLatin1(metaObject.property(i).name());
        // A property the mapper left out is skipped, not written as null.
        if (!mapped.contains(key))
            continue;
        // More than the opening brace means a member came before, so the comma is right even when
        // the first properties were skipped.
        if (text.size() > 1)
            text += ',';
        const auto replaced = texts.constFind(key);
        text += ValueText(key) + ':' + (replaced != texts.constEnd() ? *replaced : ValueText(mapped.value(key)));
    }
    return text + '}';
}

QByteArray EventText(const PemberluxEvent& event)
{
    const QJsonObject mapped = JsonMapper::ToJson(event).toObject();
    const auto part = [&mapped](const QMetaObject& metaObject, const char* key,
                                const QHash<QString, QByteArray>& texts = {}) {
        return RecordText(metaObject, mapped.value(QLatin1String(key)).toObject(), texts);
    };
    // The mapped objects have sorted keys by now, so each nested record is rewritten from its own
    // meta-object, and the bags are read from the event itself, which still has their order.
    const QHash<QString, QByteArray> texts{
        {QStringLiteral("User"), part(PemberluxEvent::UserInfo::staticMetaObject, "User")},
        {QStringLiteral("Data"), event.Data.ToJsonText()},
        {QStringLiteral("School"), part(PemberluxEvent::SchoolInfo::staticMetaObject, "School")},
        {QStringLiteral("Product"), part(PemberluxEvent::ProductInfo::staticMetaObject, "Product")},
        {QStringLiteral("Platform"), part(PemberluxEvent::PlatformInfo::staticMetaObject, "Platform",
                                          {{QStringLiteral("Data"), event.Platform.Data.ToJsonText()}})},
    };
    return RecordText(PemberluxEvent::staticMetaObject, mapped, texts);
}

} // namespace

namespace AnalyticsJson {

QByteArray Serialize(const QList<AnalyticEvent>& events)
{
    QByteArray text = "[";
    for (const AnalyticEvent& event : events) {
        if (text.size() > 1)
            text += ',';
        const QJsonObject mapped = JsonMapper::ToJson(event).toObject();
        text += RecordText(AnalyticEvent::staticMetaObject, mapped, {{QStringLiteral("Data"), EventText(event.Data)}});
    }
    return text + ']';
}

} // namespace AnalyticsJson
