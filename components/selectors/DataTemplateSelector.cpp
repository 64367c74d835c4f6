/*
 * Runs a subclass's SelectTemplateCore for QML and turns an Exception from it into a script error;
 * FindTemplate gives subclasses the address stored under a key.
 */
#include "components/selectors/DataTemplateSelector.h"

#include "platform/system/Errors.h"
#include "platform/ui/ApplicationResources.h"

#include <QJSEngine>

QUrl DataTemplateSelector::SelectTemplate(const QVariant& item, QObject* container)
{
    try {
        return SelectTemplateCore(item, container);
    } catch (const Exception& error) {
        const QString message = QStringLiteral("%1: %2").arg(QString::fromLatin1(metaObject()->className()),
                                                             error.Message());
        // Without an engine for this object there is no script to throw into, so the failure is
        // only logged and the empty address is returned.
        if (QJSEngine* engine = qjsEngine(this))
            engine->throwError(QJSValue::TypeError, message);
        else
            qWarning().noquote() << message;
    }
    return {};
}

QUrl DataTemplateSelector::FindTemplate(const QString& key)
{
    const QVariant resource = ApplicationResources::Lookup(key);
    if (!resource.isValid())
        throw InvalidOperationException(QStringLiteral("No application resource named '%1'.").arg(key));
    if (resource.metaType() != QMetaType::fromType<QUrl>())
        throw InvalidCastException(QStringLiteral("The application resource '%1' is not an item template.").arg(key));
    return resource.toUrl();
}
