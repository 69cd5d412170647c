// The check of a streaming destination before a live start: is the RTMP URL well formed, does the
// server accept an RTMP connection, and if not, why (server, network, cable, interface, name, own
// address). One object serves one check on one thread; its user deletes it.
#pragma once

#include <string>

// Results of netWorkAnalyzer.
enum NetWorkAnalyzerEnum {
    NETWORK_OK = 0,            // the RTMP server accepted the connection
    NETWORK_RTMP_REJECTED = 1, // the server rejected the RTMP connection
    NETWORK_RTMP_FAILED = 2,   // the server is reachable but the RTMP connect failed
    NETWORK_SERVER_UNREACHABLE = 3,
    NETWORK_ETH_DOWN = 4,   // the first Ethernet interface is not up
    NETWORK_NO_LINK = 5,    // no link on either port
    NETWORK_WRONG_PORT = 6, // no link on the first port, link on the second
    NETWORK_BAD_SERVER_NAME = 7,
    NETWORK_NAME_UNRESOLVED = 8,
    NETWORK_NO_IPV4_ADDRESS = 9,
    NETWORK_NO_IPV6_ADDRESS = 10,
    NETWORK_NO_ROUTER = 11, // defined; never produced
};

class INetworkAnalyzer {
public:
    virtual ~INetworkAnalyzer() = default;
    // Whether the URL's server is the outside live-video service (its domain is a setting).
    virtual bool isUstream(std::string url) = 0;
    // The full check; a NetWorkAnalyzerEnum value.
    virtual int netWorkAnalyzer(std::string url) = 0;
    // True for a valid URL, with the RTMP URL without key, the key, the add key and the flag filled.
    virtual bool parseURL(std::string url, std::string& rtmpUrl, std::string& streamKey, std::string& addKey,
                          bool& isUstream) = 0;

    // A new analyser; null when it cannot be made.
    static INetworkAnalyzer* createInstance();
};
