#pragma once
// The Pemberlux.Components QML module: its types, and the application resources it provides
// (the item templates, the template selectors and the brushes under their keys). Call Register once before
// a QML engine loads markup that imports the module.
// QML binds only names that begin with a lower-case letter, so the controls' properties show
// in QML in camelCase (UriSource as uriSource, HTML as html); C++ keeps the names as spelled.
#include <QString>
#include <QUrl>

namespace ComponentsModule {

void Register();

// The address of a QML file of the module, e.g. "templates/StandardItemTemplate.qml".
QUrl FileUrl(const QString& relativePath);

} // namespace ComponentsModule
