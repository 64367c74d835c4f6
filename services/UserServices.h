#pragma once
// The signed-in user for an access token, completed with the master token and the school's
// master customer id that the cache-server features need; and the password reset.
//
// The user is kept for the access token it was fetched with, and only once the whole
// sequence (user, master token, master customer) has succeeded: another token never gets
// it, and a sequence that failed part-way is fetched again by the next call.
#include "core/Settings.h"
#include "platform/system/Cancellation.h"
#include "records/OnlineUser.h"
#include "rest/MasterApiClient.h"
#include "rest/UserApis.h"

#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

class UserServices
{
public:
    // Reads the region once: ArgumentNullException when it is null, ArgumentException when
    // the endpoint table has no entry for it.
    explicit UserServices(Settings& settings);

    // The user of `accessToken`; null when the service answers with none (then no master
    // call is made). A second call with the same token answers at once without a request.
    // A rejected token is UnauthorizedAccessException.
    QCoro::Task<std::shared_ptr<OnlineUser>> GetCurrentUser(CancellationToken token, QString accessToken);
    QCoro::Task<void> ResetPassword(CancellationToken token, QString userName);

    // The user kept for `accessToken`, if any; nothing is fetched.
    std::shared_ptr<OnlineUser> CachedUser(const QString& accessToken) const;

private:
    // Shared with running fetches, so an instance released mid-fetch leaves them intact.
    struct CachedOnlineUser
    {
        QString accessToken;
        std::shared_ptr<OnlineUser> user;
    };

    static QCoro::Task<std::shared_ptr<OnlineUser>>
    FetchCurrentUser(OnlineApis::UserApis userApis, MasterApiClient masterApiClient,
                     std::shared_ptr<CachedOnlineUser> onlineUser, CancellationToken token,
                     QString accessToken);

    std::shared_ptr<CachedOnlineUser> _onlineUser;
    OnlineApis::UserApis _userApis;
    MasterApiClient _masterApiClient;
};
