// Network settings of eth0: validation by the library, then the configuration writers and the
// network restart; and the read-back of the live state for the setup pages.
#include <svccommon/SystemUtility.h>

#include <cmnfw/CommonFunction.h>
#include <j4sys_net.h>

#include <bsd/string.h>

#include <cstring>

using namespace SystemSetupDef;

namespace {

const char kInterface[] = "eth0";

// Text into a fixed library field, cut to the field.
template <size_t N> void put(char (&field)[N], const std::wstring& text) {
    strlcpy(field, CommonFunction::wstringToStringType(text).c_str(), N);
}

std::wstring get(const char* field) {
    return CommonFunction::stringToWstring(field);
}

// Setting results by validation code 0x111..0x1a4; 0 for every code without its own result.
int errorTable(int code) {
    switch (code) {
    case 0x1a4:
        return 6;
    case 0x111:
    case 0x115:
    case 0x116:
        return 7;
    case 0x118:
        return 8;
    case 0x121:
        return 9;
    case 0x122:
        return 10;
    case 0x131:
    case 0x135:
    case 0x136:
        return 11;
    case 0x133:
        return 12;
    case 0x138:
        return 13;
    case 0x144:
        return 14;
    case 0x151:
    case 0x155:
    case 0x156:
        return 15;
    case 0x153:
        return 16;
    case 0x158:
        return 17;
    case 0x161:
    case 0x165:
    case 0x166:
        return 18;
    case 0x163:
        return 19;
    case 0x168:
        return 20;
    case 0x171:
    case 0x175:
        return 21;
    case 0x178:
        return 22;
    case 0x191:
        return 23;
    case 0x193:
        return 24;
    case 0x198:
        return 25;
    default:
        return 0;
    }
}

// The DNS part of both setting records.
template <class Record> void fillDns(SystemUtility& su, j4sys_dns& dns, const Record& r) {
    dns.mode = net_mode_t(su.getDNSNetWorkMode(r.emDNSMode));
    put(dns.domain, r.wstrDomainName);
    put(dns.server[0], r.wstrPrimaryDNS);
    put(dns.server[1], r.wstrSecondaryDNS);
}

template <class Record> void readDns(SystemUtility& su, Record& r, const j4sys_dns& dns) {
    r.emDNSMode = static_cast<SystemSetupIPV4DNSModeEnum>(su.analysisDNSNetWorkMode(dns.mode));
    r.wstrDomainName = get(dns.domain);
    r.wstrPrimaryDNS = get(dns.server[0]);
    r.wstrSecondaryDNS = get(dns.server[1]);
}

constexpr int kApplied = 1;
constexpr int kApplyFailed = 2;

} // namespace

int SystemUtility::getErrorType(int code) {
    if (code < 0x111 || code > 0x1a4)
        return 0;
    return errorTable(code);
}

int SystemUtility::getIPV4NetWorkMode(int mode) {
    switch (mode) {
    case IPV4OFF:
        return J4SYS_NET_OFF;
    case IPV4MANUAL:
        return J4SYS_NET_MANUAL;
    default:
        return J4SYS_NET_DHCP;
    }
}

int SystemUtility::getIPV6NetWorkMode(int mode) {
    switch (mode) {
    case IPV6OFF:
        return J4SYS_NET_OFF;
    case IPV6MANUAL:
        return J4SYS_NET_MANUAL;
    case IPV6DHCP:
        return J4SYS_NET_DHCP;
    default:
        return J4SYS_NET_AUTO;
    }
}

int SystemUtility::getDNSNetWorkMode(int mode) {
    switch (mode) {
    case IPV4DNSOFF:
        return J4SYS_NET_OFF;
    case IPV4DNSMANUAL:
        return J4SYS_NET_MANUAL;
    case IPV4DNSDHCP:
        return J4SYS_NET_DHCP;
    default:
        return J4SYS_NET_AUTO;
    }
}

int SystemUtility::analysisIPV4NetWorkMode(int mode) {
    switch (mode) {
    case J4SYS_NET_OFF:
        return IPV4OFF;
    case J4SYS_NET_MANUAL:
        return IPV4MANUAL;
    case J4SYS_NET_DHCP:
        return IPV4DHCP;
    default:
        return 0;
    }
}

int SystemUtility::analysisIPV6NetWorkMode(int mode) {
    switch (mode) {
    case J4SYS_NET_OFF:
        return IPV6OFF;
    case J4SYS_NET_MANUAL:
        return IPV6MANUAL;
    case J4SYS_NET_DHCP:
        return IPV6DHCP;
    default:
        return IPV6AUTO;
    }
}

int SystemUtility::analysisDNSNetWorkMode(int mode) {
    switch (mode) {
    case J4SYS_NET_OFF:
        return IPV4DNSOFF;
    case J4SYS_NET_MANUAL:
        return IPV4DNSMANUAL;
    case J4SYS_NET_DHCP:
        return IPV4DNSDHCP;
    default:
        return 0;
    }
}

int SystemUtility::setSystemIPV4Info(tagSystemNetworkIPV4& ipv) {
    // Start from the current state: the IPv6 part must pass the check and be written back unchanged.
    j4sys_netif nif;
    std::memset(&nif, 0, sizeof nif);
    j4sys_get_netif(kInterface, &nif);
    char gw6[46] = {0};
    j4sys_get_ipv6_default_gateway(gw6);
    j4sys_dns dns;
    std::memset(&dns, 0, sizeof dns);
    char gw4[16] = {0};
    char hostname[1026] = {0};

    nif.v4.mode = net_mode_t(getIPV4NetWorkMode(ipv.emMode));
    put(hostname, ipv.wstrHostname);
    put(nif.v4.addr, ipv.wstrIPAddress);
    put(nif.v4.netmask, ipv.wstrSubNetWork);
    put(gw4, ipv.wstrDefaultGateWay);
    fillDns(*this, dns, ipv);

    const int code = j4sys_address_check(&nif, gw4, gw6, &dns, hostname);
    if (code != 0)
        return getErrorType(code);

    if (j4sys_set_netif(kInterface, &nif) != 0)
        return kApplyFailed;
    if (nif.v4.mode == J4SYS_NET_MANUAL && j4sys_set_ipv4_default_gateway(gw4) != 0)
        return kApplyFailed;
    if (j4sys_set_dns_settings(&dns) != 0)
        return kApplyFailed;
    if (j4sys_set_hostname(hostname) != 0)
        return kApplyFailed;
    if (j4sys_network_restart() != 0)
        return kApplyFailed;
    return kApplied;
}

int SystemUtility::setSystemIPV6Info(tagSystemNetworkIPV6& ipv) {
    j4sys_netif nif;
    std::memset(&nif, 0, sizeof nif);
    j4sys_get_netif(kInterface, &nif);
    char gw4[16] = {0};
    if (j4sys_get_ipv4_default_gateway(gw4) != 0)
        return 0;
    char hostname[1026] = {0};
    j4sys_get_hostname(hostname);
    j4sys_dns dns;
    std::memset(&dns, 0, sizeof dns);
    char gw6[46] = {0};

    nif.v6.mode = net_mode_t(getIPV6NetWorkMode(ipv.emMode));
    put(nif.v6.a[0].addr, ipv.wstrIPAddress);
    nif.v6.a[0].prefixlen = ipv.iPrefixLength;
    put(gw6, ipv.wstrRouter);
    fillDns(*this, dns, ipv);

    const int code = j4sys_address_check(&nif, gw4, gw6, &dns, hostname);
    if (code != 0)
        return getErrorType(code);

    if (j4sys_set_netif(kInterface, &nif) != 0)
        return kApplyFailed;
    if (nif.v6.mode == J4SYS_NET_MANUAL && j4sys_set_ipv6_default_gateway(gw6) != 0)
        return kApplyFailed;
    if (j4sys_set_dns_settings(&dns) != 0)
        return kApplyFailed;
    if (j4sys_network_restart() != 0)
        return kApplyFailed;
    return kApplied;
}

bool SystemUtility::getSystemIPV4Info(tagSystemNetworkIPV4& ipv) {
    j4sys_netif nif;
    j4sys_dns dns;
    std::memset(&nif, 0, sizeof nif);
    std::memset(&dns, 0, sizeof dns);
    char gw4[16] = {0};
    char hostname[1026] = {0};
    if (j4sys_get_netif(kInterface, &nif) != 0 || j4sys_get_dns_settings(&dns) != 0 ||
        j4sys_get_ipv4_default_gateway(gw4) != 0 || j4sys_get_hostname(hostname) != 0)
        return false;

    ipv.wstrHostname = get(hostname);
    ipv.wstrMACAddress = get(nif.hwaddr);
    ipv.emMode = static_cast<SystemSetupIPV4ModeEnum>(analysisIPV4NetWorkMode(nif.v4.mode));
    ipv.wstrIPAddress = get(nif.v4.addr);
    ipv.wstrSubNetWork = get(nif.v4.netmask);
    ipv.wstrDefaultGateWay = get(gw4);
    readDns(*this, ipv, dns);
    return true;
}

bool SystemUtility::getSystemIPV6Info(tagSystemNetworkIPV6& ipv) {
    j4sys_netif nif;
    j4sys_dns dns;
    std::memset(&nif, 0, sizeof nif);
    std::memset(&dns, 0, sizeof dns);
    char gw6[46] = {0};
    if (j4sys_get_netif(kInterface, &nif) != 0 || j4sys_get_dns_settings(&dns) != 0 ||
        j4sys_get_ipv6_default_gateway(gw6) != 0)
        return false;

    // The last global address; without one, the link-local address of slot 1.
    int slot = 1;
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(nif.v6.a[i].scope, "global") == 0)
            slot = i;
    ipv.emMode = static_cast<SystemSetupIPV6ModeEnum>(analysisIPV6NetWorkMode(nif.v6.mode));
    ipv.wstrIPAddress = get(nif.v6.a[slot].addr);
    ipv.iPrefixLength = nif.v6.a[slot].prefixlen;
    ipv.wstrRouter = get(gw6);
    readDns(*this, ipv, dns);
    return true;
}
