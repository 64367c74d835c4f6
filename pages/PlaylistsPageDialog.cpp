/*
 * Hands the base dialog its look's address and finds the page again by casting its parent object.
 */
#include "pages/PlaylistsPageDialog.h"

#include "pages/PlaylistsPage.h"

PlaylistsPageDialog::PlaylistsPageDialog(PlaylistsPage* page, const QString& style) : ContentDialog(page)
{
    SetDefaultStyleKey(QStringLiteral("qrc:/Pemberlux/Pages/") + style);
}

PlaylistsPage* PlaylistsPageDialog::GetPage() const
{
    return qobject_cast<PlaylistsPage*>(parent());
}
