#include "pages/MainPage.h"

#include "core/AppContext.h"
#include "foundation/JsonMapper.h"
#include "core/Settings.h"
#include "platform/diagnostics/PackageInfo.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/ui/Launcher.h"

#include <QUrl>

MainPage::MainPage(AppContext& context, QObject* parent) : Page(parent), _context(context)
{
    const std::optional<::UserLoginDetail> cached = _context.AppSettings().CachedUserLoginDetail();
    if (!cached)
        throw InvalidOperationException(QStringLiteral("State error: userLoginDetail was null"));
    _userLoginDetail = *cached;
    SetNavigationCacheMode(NavigationCacheMode::Required);
}

QString MainPage::Title() const
{
    return PackageInfo::DisplayName();
}

QString MainPage::UserDisplayName() const
{
    return _userLoginDetail.User ? _userLoginDetail.User->DisplayName() : QString();
}

void MainPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    if (e.Mode != NavigationMode::New)
        return;
    const QString parameter = e.Parameter.toString();
    if (!parameter.isEmpty()) {
        try {
            auto notification =
                JsonMapper::Deserialize<std::shared_ptr<PushNotificationData>>(parameter.toUtf8());
            if (notification)
                PushNotification_Click(std::move(notification));
        } catch (const std::exception& error) {
            qInfo("The navigation parameter is not a notification: %s", error.what());
        }
    } else if (!_mainMenuItems.isEmpty() && _selectedMainMenuItem.isNull()) {
        SetSelectedMainMenuItem(_mainMenuItems.at(0));
    }
}

void MainPage::PushNotification_Click(std::shared_ptr<PushNotificationData> notification)
{
    if (!notification)
        return;
    Tasks::RunDetached(
        OpenNotification(QPointer<MainPage>(this), notification->NotificationType(), notification->Link()),
        QStringLiteral("opening a notification"));
}

MainPage::NotificationKind MainPage::KindOf(const QString& notificationType, const QString& link)
{
    if (notificationType.contains(QLatin1String("WORKSPACE"), Qt::CaseInsensitive))
        return NotificationKind::Workspace;
    if (notificationType.contains(QLatin1String("COMMONRY"), Qt::CaseInsensitive))
        return NotificationKind::Commonry;
    if (notificationType.contains(QLatin1String("Marketing"), Qt::CaseInsensitive) && !link.isEmpty())
        return NotificationKind::Marketing;
    return NotificationKind::None;
}

bool MainPage::IsOpenableLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QCoro::Task<void> MainPage::OpenNotification(QPointer<MainPage> page, QString notificationType, QString link)
{
    try {
        switch (KindOf(notificationType, link)) {
        case NotificationKind::Workspace:
            if (page)
                page->SelectMainMenuEntry(QStringLiteral("WORKSPACE"));
            break;
        case NotificationKind::Commonry:
            if (page)
                page->SelectMainMenuEntry(QStringLiteral("COMMONRY"));
            break;
        case NotificationKind::Marketing:
            if (!IsOpenableLink(link)) {
                qInfo("A marketing link that is not a web address is not opened");
                break;
            }
            if (!co_await Launcher::Current().LaunchUriAsync(QUrl(link, QUrl::StrictMode)))
                qInfo("The marketing link could not be opened");
            break;
        case NotificationKind::None:
            break;
        }
    } catch (const std::exception& error) {
        qInfo("A notification could not be opened: %s", error.what());
    }
}

void MainPage::SelectMainMenuEntry(const QString& text)
{
    for (const QString& entry : _mainMenuItems) {
        if (entry.compare(text, Qt::CaseInsensitive) == 0) {
            SetSelectedMainMenuItem(entry);
            return;
        }
    }
}
