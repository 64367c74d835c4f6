#pragma once
// The playlists page's own content dialogs: renaming a playlist (`contentdialogRenamePlaylist`)
// and sharing one (`contentdialogSharePlaylist`). Their boxes, pages and handlers are the
// page's; the dialog only carries the page to its look, a file of the pages' module.
#include "platform/ui/ContentDialog.h"

#include <QtQml/qqmlregistration.h>

class PlaylistsPage;
Q_MOC_INCLUDE("pages/PlaylistsPage.h")

class PlaylistsPageDialog : public ContentDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the playlists page")
    Q_PROPERTY(PlaylistsPage* page READ GetPage CONSTANT)

public:
    // `style` is the file name of its look in the pages' module, without ".qml".
    PlaylistsPageDialog(PlaylistsPage* page, const QString& style);

    PlaylistsPage* GetPage() const;
};
