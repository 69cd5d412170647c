// Splits and validates an RTMP destination URL: server (host name, IPv4 or bracketed IPv6), port,
// application path, stream key, the text after "?", "#" or a space (the add key) and its Flash
// version; recognises the outside live-video service by its domain.
#pragma once

#include <string>

class StreamingURLParser {
public:
    enum tagServerNameType {
        SERVER_NONE = -1,
        SERVER_UNKNOWN = 0,
        SERVER_HOST = 1,
        SERVER_IPV4 = 2,
        SERVER_IPV6 = 3
    };

    static const char* const DEFAULT_RTMP_PORT;     // "1935"
    static const char* const DEFAULT_FLASH_VERSION; // ""
    // The setting that names the outside live-video service's domain, and its default.
    static const char* const OUTSIDE_DOMAIN_KEY;
    static const char* const OUTSIDE_DOMAIN_DEFAULT;

    // outsideDomain: the domain that marks the outside service; empty reads the setting.
    explicit StreamingURLParser(std::string outsideDomain = std::string());

    bool parseURL(const std::string& url);
    bool isURLValid() const { return mValid; }
    bool isUstream() const { return mUstream; }
    void getRtmpURLAndKey(std::string& url, std::string& key) const;
    void getRtmpURLWithKey(std::string& url) const { url = mRtmpUrlWithKey; }
    void getServerName(std::string& name, int& type) const;
    void getServerPort(std::string& port) const;
    void getAddKey(std::string& key) const { key = mAddKey; }
    void getFlashVer(std::string& version) const { version = mFlashVer; }
    static bool getAppNameFromRtmpURL(const std::string& url, std::string& app);
    // The type of a server name alone (the server-name expression), brackets kept for IPv6.
    static int serverNameType(const std::string& name);

private:
    void clear();

    std::string mOutsideDomain;
    std::string mUrl;
    std::string mServer;
    std::string mPort;
    std::string mRtmpUrlWithKey;
    std::string mRtmpUrl;
    std::string mStreamKey;
    bool mValid = false;
    int mType = SERVER_NONE;
    bool mUstream = false;
    std::string mAddKey;
    std::string mFlashVer;
};
