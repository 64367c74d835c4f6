#pragma once
// The machine's network addresses with the kind of adapter each is on, and the connection
// that reaches the internet (the adapter of the default route). Tests replace the machine's
// view with their own through SetSource.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class NetworkInformation
{
public:
    // IANA interface types (RFC 1573 ifType) of the adapters the application tells apart.
    static constexpr int IANA_OTHER = 1;
    static constexpr int IANA_ETHERNET = 6;
    static constexpr int IANA_SOFTWARE_LOOPBACK = 24;
    static constexpr int IANA_IEEE80211 = 71;
    static constexpr int IANA_WWAN = 243;

    struct HostName
    {
        // The address text (IPv4 or IPv6, without a zone).
        QString DisplayName;
        int IanaInterfaceType = IANA_OTHER;
    };

    struct ConnectionProfile
    {
        bool IsWlanConnectionProfile = false;
        bool IsWwanConnectionProfile = false;
    };

    struct Source
    {
        std::function<QList<HostName>()> hostNames;
        std::function<std::optional<ConnectionProfile>()> internetConnectionProfile;
    };

    // Every address of every adapter that is up, in the order the system lists them.
    static QList<HostName> GetHostNames();
    // None when no route leads to the internet.
    static std::optional<ConnectionProfile> GetInternetConnectionProfile();

    // Replaces the machine's view (for tests); an empty function keeps the machine's answer.
    static void SetSource(Source source);
    static void ResetSource();

    // The machine's own answers, whatever source is set.
    static QList<HostName> MachineHostNames();
    static std::optional<ConnectionProfile> MachineInternetConnectionProfile();
};
