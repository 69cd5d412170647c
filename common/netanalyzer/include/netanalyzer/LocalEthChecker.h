// The state of one local Ethernet interface: up, link, IPv4 and IPv6 address.
#pragma once

#include <j4sys_net.h>

#include <string>

class LocalEthChecker {
public:
    explicit LocalEthChecker(std::string name = "eth0") : mName(std::move(name)) {}

    const std::string& name() const { return mName; }
    // Fills the interface record; true when it could be read.
    bool checkNIF();
    // IFF_UP set and IFF_LOOPBACK clear (read with SIOCGIFFLAGS); false on any error.
    bool isEthUp() const;
    bool hasLink() const { return mFilled && mRecord.linkup; }
    // 0 with the address text (possibly empty), -1 when the record was never filled.
    int getEthIP(std::string& ip) const;
    int getEthIPV6(std::string& ip) const;

private:
    std::string mName;
    j4sys_netif mRecord{};
    bool mFilled = false;
};
