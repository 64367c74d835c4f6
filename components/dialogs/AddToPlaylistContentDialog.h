#pragma once
// Lists the signed-in user's playlists, the favourites among them, with a mark on each that
// holds the video; a click on a row adds the video to that playlist or takes it out at once.
// A change that fails puts the row's mark back, and a row takes no click while its change runs.
#include "components/dialogs/DialogSupport.h"
#include "foundation/ObservableCollection.h"
#include "platform/ui/ContentDialog.h"
#include "records/SelectablePlaylist.h"
#include "records/UserLoginDetail.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class AppContext;
class PlaylistServices;

class AddToPlaylistContentDialog : public ContentDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog is made by the page that shows it")
    Q_PROPERTY(int ContentsSelectedIndex READ ContentsSelectedIndex WRITE SetContentsSelectedIndex NOTIFY
                   ContentsSelectedIndexChanged)
    Q_PROPERTY(QAbstractListModel* Playlists READ PlaylistsModel NOTIFY PlaylistsChanged)

public:
    using PlaylistRows = std::shared_ptr<ObservableCollection<std::shared_ptr<SelectablePlaylist>>>;

    explicit AddToPlaylistContentDialog(AppContext& context, QObject* parent = nullptr);
    ~AddToPlaylistContentDialog() override;

    // Shows the dialog at once on the loading page, loads the rows and completes when it
    // closes, or at once when the load is cancelled (by a later showing).
    QCoro::Task<void> ShowAsync(std::shared_ptr<Video> video, UserLoginDetail userLoginDetail);
    using ContentDialog::ShowAsync;

    int ContentsSelectedIndex() const { return _contentsSelectedIndex; }
    // Runs the pivot's selection handler when the page changes.
    void SetContentsSelectedIndex(int index);
    const PlaylistRows& Playlists() const { return _playlists; }
    void SetPlaylists(PlaylistRows playlists);
    QAbstractListModel* PlaylistsModel() const { return _playlists.get(); }

    Q_INVOKABLE void pivotAddToPlaylistContents_SelectionChanged();

signals:
    void ContentsSelectedIndexChanged();
    void PlaylistsChanged();

protected:
    void OnApplyTemplate() override;

private:
    class RowAction;

    static QCoro::Task<void> Show(QPointer<AddToPlaylistContentDialog> self, std::shared_ptr<Video> video,
                                  UserLoginDetail userLoginDetail);

    AppContext& _context;
    int _contentsSelectedIndex = -1;
    PlaylistRows _playlists;
    DialogSupport::Source _cancelTokenSourceEnumeratePlaylists;
    UserLoginDetail _userLoginDetail;
};
