/*
 * Gathers texts from a QStringList or a QVariantList and joins them with a comma and a space. Null
 * gives empty text, and other types throw.
 */
#include "components/converters/StringEnumerableToCommaSeparatedStringConverter.h"

#include "components/converters/ConverterValues.h"
#include "platform/system/Errors.h"

#include <QStringList>

QVariant StringEnumerableToCommaSeparatedStringConverter::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    if (ConverterValues::IsNull(value))
        return QString();
    QStringList texts;
    // Types are matched exactly, so a single QString is not taken for a list of one.
    if (value.metaType() == QMetaType::fromType<QStringList>())
        texts = value.toStringList();
    else if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        for (const QVariant& item : value.toList()) {
            // QVariant would turn a number into text without complaint; here one item that is not
            // a QString fails the whole list.
            if (item.metaType() != QMetaType::fromType<QString>())
                throw InvalidCastException();
            texts.append(item.toString());
        }
    } else
        throw InvalidCastException();
    QString joined;
    for (const QString& text : texts)
        joined += text + QStringLiteral(", ");
    // One empty text gives ", ": only a longer result loses its trailing separator.
    if (joined.size() > 2)
        joined.chop(2);
    return joined;
}
