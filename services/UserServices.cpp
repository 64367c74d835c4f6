#include "services/UserServices.h"

#include "core/Config.h"
#include "platform/system/Errors.h"
#include "services/RegionalEndpoints.h"

UserServices::UserServices(Settings& settings)
    : _onlineUser(std::make_shared<CachedOnlineUser>()), _userApis(RegionalEndpoints::OnlineApiUrl(settings)),
      _masterApiClient(Config::MasterApiUrl())
{
}

QCoro::Task<std::shared_ptr<OnlineUser>> UserServices::GetCurrentUser(CancellationToken token,
                                                                      QString accessToken)
{
    return FetchCurrentUser(_userApis, _masterApiClient, _onlineUser, std::move(token),
                            std::move(accessToken));
}

QCoro::Task<void> UserServices::ResetPassword(CancellationToken token, QString userName)
{
    return _userApis.ResetPassword(userName, std::move(token));
}

std::shared_ptr<OnlineUser> UserServices::CachedUser(const QString& accessToken) const
{
    if (_onlineUser->user && _onlineUser->accessToken == accessToken)
        return _onlineUser->user;
    return nullptr;
}

QCoro::Task<std::shared_ptr<OnlineUser>>
UserServices::FetchCurrentUser(OnlineApis::UserApis userApis, MasterApiClient masterApiClient,
                               std::shared_ptr<CachedOnlineUser> onlineUser, CancellationToken token,
                               QString accessToken)
{
    // A copy: QCoro moves out of a non-const lvalue given to co_return, which would empty the cache.
    if (onlineUser->user && onlineUser->accessToken == accessToken)
        co_return std::shared_ptr<OnlineUser>(onlineUser->user);

    std::shared_ptr<OnlineUser> user = co_await userApis.GetCurrentUser(accessToken, token);
    if (!user)
        co_return std::shared_ptr<OnlineUser>();

    const std::optional<MasterAuthResponse> master = co_await userApis.GetMasterToken(accessToken, token);
    user->SetMasterAuthToken(master ? master->MasterToken : QString());

    if (!user->MasterAuthToken().trimmed().isEmpty()) {
        const std::optional<MasterCustomer> customer =
            co_await masterApiClient.GetMasterCustomer(user->CrmId(), user->MasterAuthToken(), token);
        if (customer)
            user->SetMasterCustomerId(customer->Id);
    }

    // Kept only now: a sequence that failed part-way leaves nothing that a later call could
    // hand out without the master values.
    onlineUser->accessToken = accessToken;
    onlineUser->user = user;
    co_return user;
}
