#pragma once
// The shell page of the root frame, shown once a user is signed in. The launch navigates to
// it with the launch argument: empty on a plain launch, otherwise a notification record as
// JSON text, which the page opens once its menu is built. A launch that finds the page
// already shown hands the notification to PushNotification_Click. For now the page shows
// the application's title and the user's name; its menu is filled by the menu's own work.
#include "core/IShellPage.h"
#include "foundation/ObservableCollection.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "records/UserLoginDetail.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class AppContext;

class MainPage : public Page, public IShellPage
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    Q_PROPERTY(QString Title READ Title CONSTANT)
    Q_PROPERTY(QString UserDisplayName READ UserDisplayName CONSTANT)
    PEMBERLUX_PAGE_PROPERTY(QString, SelectedMainMenuItem, _selectedMainMenuItem)

public:
    enum class NotificationKind
    {
        None,
        Workspace,
        Commonry,
        Marketing
    };

    // Reads the cached sign-in record of the context's settings; without one the page cannot
    // be made (InvalidOperationException "State error: userLoginDetail was null").
    explicit MainPage(AppContext& context, QObject* parent = nullptr);

    QString Title() const;
    QString UserDisplayName() const;
    const ::UserLoginDetail& UserLoginDetail() const { return _userLoginDetail; }

    // The texts of the menu's entries, in menu order.
    ObservableCollection<QString>& MainMenuItems() { return _mainMenuItems; }

    // Opens what the notification points to and returns at once; the work goes on by itself
    // and its failures stay inside it. Reads only NotificationType and Link.
    void PushNotification_Click(std::shared_ptr<PushNotificationData> notification) override;

    // The kind is found by looking for "WORKSPACE", then "COMMONRY", then "Marketing" in the
    // type, ignoring case; a marketing notification needs a link that is not empty.
    static NotificationKind KindOf(const QString& notificationType, const QString& link);
    // Only web addresses are opened: the link comes from outside.
    static bool IsOpenableLink(const QString& link);

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;

private:
    static QCoro::Task<void> OpenNotification(QPointer<MainPage> page, QString notificationType,
                                              QString link);
    // Selects the menu entry whose text equals `text` ignoring case; nothing when there is none.
    void SelectMainMenuEntry(const QString& text);

    AppContext& _context;
    ::UserLoginDetail _userLoginDetail;
    ObservableCollection<QString> _mainMenuItems;
    QString _selectedMainMenuItem;
};
