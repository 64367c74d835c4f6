/*
 * Registers the module's QML types and puts its shared resources, dialog style address and default
 * brushes in place for the application.
 */
#include "components/ComponentsModule.h"

#include "components/controls/ItemsPanel.h"
#include "components/selectors/TemplateSelectors.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/QuickDialogPresenter.h"

#include <QColor>

// Follows the name Qt's type registration generates for a module; declared outside the namespace
// because that function is global.
void qml_register_types_Pemberlux_Components();

namespace ComponentsModule {

void Register()
{
    // The static's initialiser runs on the first call only, so the types are registered once; the
    // steps after it run on every call.
    static const bool once = [] {
        qml_register_types_Pemberlux_Components();
        return true;
    }();
    Q_UNUSED(once);
    TemplateSelectors::RegisterResources();
    ItemsPanelTemplate::RegisterResources();
    // The dialogs' styles are dialogs/<Dialog>.qml of this module.
    QuickDialogPresenter::SetStyleBase(FileUrl(QStringLiteral("dialogs/")));
    // The application's brushes, unless the application set its own.
    const std::pair<const char*, const char*> brushes[] = {{"PemberluxBrush", "#1f4e79"},
                                                           {"RoseBrush", "#d13438"},
                                                           {"SystemAccentBrush", "#0063b1"},
                                                           {"DefaultTextForegroundThemeBrush", "#1f2933"}};
    for (const auto& [key, colour] : brushes)
        if (!ApplicationResources::Contains(QString::fromLatin1(key)))
            ApplicationResources::Insert(QString::fromLatin1(key), QColor(QString::fromLatin1(colour)));
}

QUrl FileUrl(const QString& relativePath)
{
    // Plain joining: relativePath must not begin with a slash, and "dialogs/" keeps its own at the
    // end to serve as a base.
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Pemberlux/Components/") + relativePath);
}

} // namespace ComponentsModule
