#pragma once
// The application's services, written once. Each entry is
//
//     SERVICE(class, accessor, slot, lifetime[, the accessor's argument type])
//
// and becomes the accessor of App and AppContext, its lazily filled slot, the slot's place in
// ReleaseServiceInstances, and the factory the services layer implements (services/AppServices).
// A slot keeps the instance it built first: the argument of a later call is ignored until the
// slot is released. Lifetime: Released (emptied by ReleaseServiceInstances) or Process.
//
// A service whose constructor takes the settings and then the accessor's argument (or only
// the accessor's argument) needs nothing else; one built otherwise says how in
// services/AppServices.cpp.
#define PEMBERLUX_APP_SERVICES(SERVICE)                                                                      \
    SERVICE(UserServices, GetUserServices, _userServices, Released)                                          \
    /* Built around the user service of the same slots, so both share one instance. */                       \
    SERVICE(LoginServices, GetLoginServices, _loginServices, Released)                                       \
    SERVICE(LibrariesServices, GetLibrariesServices, _librariesServices, Released, LoginToken)               \
    /* Binds Config::WebPlayerApiUrl as it is when the service is built. */                                  \
    SERVICE(WebPlayerServices, GetWebPlayerServices, _webPlayerServices, Released)                           \
    SERVICE(PlaylistServices, GetPlaylistServices, _playlistServices, Released, LoginToken)                  \
    /* The token is not used: the catalogue needs none. */                                                   \
    SERVICE(PemberluxTVServices, GetPemberluxTvServices, _pemberluxTvServices, Released, LoginToken)         \
    SERVICE(SkyvaultServices, GetSkyvaultServices, _skyvaultServices, Released, LoginToken)                  \
    SERVICE(TamselServices, GetTamselServices, _tamselServices, Released, LoginToken)                        \
    /* Built around the cache-server service of the same slots. */                                           \
    SERVICE(LocalStorageServices, GetLocalStorageServices, _localStorageServices, Released, QString)         \
    SERVICE(AnalyticsServices, GetAnalyticsServices, _analyticsServices, Released)                           \
    SERVICE(SearchServices, GetSearchServices, _searchServices, Released, LoginToken)                        \
    SERVICE(UploadServices, GetUploadServices, _uploadServices, Released)                                    \
    /* Takes the region and the cached sign-in record as they are when it is built. */                       \
    SERVICE(PushNotificationsServices, GetPushNotificationServices, _pushNotificationsServices, Released)    \
    SERVICE(LocalCacheService, GetLocalCacheService, _localCacheSerivce, Process)

// The parameter list and the call of an accessor with no argument or with one.
#define PEMBERLUX_SERVICE_PARAMETERS(...) __VA_OPT__(const __VA_ARGS__& argument)
#define PEMBERLUX_SERVICE_ARGUMENTS(...) __VA_OPT__(argument)
#define PEMBERLUX_SERVICE_DECLARE_CLASS(Type, ...) class Type;
