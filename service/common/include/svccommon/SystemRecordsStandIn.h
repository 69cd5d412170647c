// Stand-in for the payload records used by SystemUtility (member order as on the wire).
#pragma once

#include <string>

namespace SystemSetupDef {

enum SystemSetupIPV4ModeEnum { IPV4OFF = 1, IPV4MANUAL = 2, IPV4DHCP = 3 };
enum SystemSetupIPV6ModeEnum { IPV6OFF = 1, IPV6MANUAL = 2, IPV6DHCP = 3, IPV6AUTO = 4 };
enum SystemSetupIPV4DNSModeEnum { IPV4DNSOFF = 1, IPV4DNSMANUAL = 2, IPV4DNSDHCP = 3 };

struct tagSystemNetworkIPV4 {
    int iClientID = 0;
    std::wstring wstrHostname;
    std::wstring wstrMACAddress;
    int emMode = 0;
    std::wstring wstrIPAddress;
    std::wstring wstrSubNetWork;
    std::wstring wstrDefaultGateWay;
    int emDNSMode = 0;
    std::wstring wstrDomainName;
    std::wstring wstrPrimaryDNS;
    std::wstring wstrSecondaryDNS;
    int iReserved = 0;
};

struct tagSystemNetworkIPV6 {
    int iClientID = 0;
    int emMode = 0;
    std::wstring wstrIPAddress;
    std::wstring wstrRouter;
    int iPrefixLength = 0;
    int emDNSMode = 0;
    std::wstring wstrDomainName;
    std::wstring wstrPrimaryDNS;
    std::wstring wstrSecondaryDNS;
    int iReserved = 0;
};

struct tagSystemNetworkSNMP {
    int iClientID = 0;
    int iSNMPEnable = 0;
    std::wstring wstrSysName;
    std::wstring wstrSysContact;
    std::wstring wstrSysLocation;
    std::wstring wstrReadOnlyCommunity;
    std::wstring wstrReadWriteCommunity;
    std::wstring wstrIPAddress1;
    std::wstring wstrIPAddress2;
};

struct tagSystemSoftwareVersionParam {
    std::wstring softwareVersion;
    int releaseYear = 0;
    int releaseMonth = 0;
    int releaseDay = 0;
    int releaseHour = 0;
    int releaseMinute = 0;
    int releaseSecond = 0;
};

} // namespace SystemSetupDef

namespace FileManagerDefine {

struct _tagDeviceInfo {
    std::wstring devicePath;
    std::wstring deviceName;
    std::wstring mountPath;
    std::wstring fsType;
    int mountable = 0;
};

} // namespace FileManagerDefine
