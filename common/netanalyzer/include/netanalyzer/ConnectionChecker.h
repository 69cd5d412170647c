// Reachability of a numeric address (one ping through the spawn function) and name lookup.
#pragma once

#include <string>

class ConnectionChecker {
public:
    // "ping -c 1 -w 1 <address>" (or ping6): true when it reports at least one packet received.
    bool isPingOK(const std::string& address, bool ipv6);
    // 0 with the first address of the name in text form, -1 when the name does not resolve (the
    // address is then left as it was).
    int lookUpNS(const std::string& hostName, std::string& address);
    // The received count of a ping report, -1 when the report has none.
    static int receivedCount(const std::string& report);
};
