/*
 * Turns one URL into one diagnosis by going from the far end inwards: RTMP probe, then ping, then
 * the local interfaces. Each stage runs only when the one before it gave no verdict. The parsed
 * server type and resolved address stay in members, because the local stage reads them to choose
 * its answer.
 */
#include <netanalyzer/NetworkAnalyzer.h>

#include <j4sys_settings.h>

namespace {
std::string settingOr(const char* key, const char* def) {
    char buf[64];
    if (j4sys_setting_get(key, def, buf, sizeof buf) < 0)
        return def;
    return buf;
}
} // namespace

const char* const NetworkAnalyzer::FIRST_INTERFACE_KEY = "streamingCheckInterface1";
const char* const NetworkAnalyzer::SECOND_INTERFACE_KEY = "streamingCheckInterface2";

// The nothrow form gives null when memory for the object runs out, which callers must check.
INetworkAnalyzer* INetworkAnalyzer::createInstance() {
    return new (std::nothrow) NetworkAnalyzer();
}

NetworkAnalyzer::NetworkAnalyzer()
    : mEth(settingOr(FIRST_INTERFACE_KEY, "eth0")),
      mSecondInterface(settingOr(SECOND_INTERFACE_KEY, "eth1")) {}

bool NetworkAnalyzer::isUstream(std::string url) {
    mParser.parseURL(url);
    return mParser.isUstream();
}

// On an invalid URL the four outputs keep the values they had.
bool NetworkAnalyzer::parseURL(std::string url, std::string& rtmpUrl, std::string& streamKey,
                               std::string& addKey, bool& isUstream) {
    if (!mParser.parseURL(url))
        return false;
    mParser.getRtmpURLAndKey(rtmpUrl, streamKey);
    mParser.getAddKey(addKey);
    isUstream = mParser.isUstream();
    return true;
}

// The values 0, 1 and 2 equal NETWORK_OK, NETWORK_RTMP_REJECTED and NETWORK_RTMP_FAILED, so they
// can be returned as they are. Outcomes -1, -2 and -3 become -1, which asks for further diagnosis.
int NetworkAnalyzer::rtmpCheckValue(int outcome) {
    switch (outcome) {
    case 0:
        return 0;
    case -4:
        return 2;
    case -5:
    case -6:
        return 1;
    default:
        return -1;
    }
}

int NetworkAnalyzer::netWorkAnalyzer(std::string url) {
    mParser.parseURL(url);
    mParser.getRtmpURLAndKey(mRtmpUrl, mStreamKey);
    mParser.getServerName(mServerName, mServerType);
    mParser.getServerPort(mPort);
    mParser.getFlashVer(mFlashVer);
    // Cleared so that a failed lookup leaves it empty; checkLocalNetwork() reads an empty address
    // of a host name as unresolved.
    mServerAddress.clear();
    if (mServerType == StreamingURLParser::SERVER_HOST) {
        std::string address;
        if (mConnection.lookUpNS(mServerName, address) == 0)
            mServerAddress = address;
    } else {
        mServerAddress = mServerName;
    }
    StreamingURLParser::getAppNameFromRtmpURL(mRtmpUrl, mAppName);

    int value = rtmpCheckValue(mRtmp.checkRtmp(mServerAddress, mPort, mAppName, mStreamKey, mFlashVer));
    if (value < 0) {
        const bool ipv6 =
            mServerType == StreamingURLParser::SERVER_IPV6 || mServerAddress.find(':') != std::string::npos;
        // An empty address skips ping. For example, probe outcome -3 with an answered ping gives
        // 2, and without an answer the local check decides.
        value = !mServerAddress.empty() && mConnection.isPingOK(mServerAddress, ipv6) ? NETWORK_RTMP_FAILED
                                                                                      : checkLocalNetwork();
    }
    mLastResult = value;
    return value;
}

// The order matters: a down interface or missing link would also spoil name lookup and addressing,
// so those causes are ruled out first. Unreachable is what remains when no local cause is found.
int NetworkAnalyzer::checkLocalNetwork() {
    mEth.checkNIF();
    if (!mEth.isEthUp())
        return NETWORK_ETH_DOWN;
    if (!mEth.hasLink()) {
        LocalEthChecker second(mSecondInterface);
        second.checkNIF();
        return second.hasLink() ? NETWORK_WRONG_PORT : NETWORK_NO_LINK;
    }
    if (mServerType <= StreamingURLParser::SERVER_UNKNOWN)
        return NETWORK_BAD_SERVER_NAME;
    if (mServerType == StreamingURLParser::SERVER_HOST && mServerAddress.empty())
        return NETWORK_NAME_UNRESOLVED;
    std::string own;
    if (mServerType == StreamingURLParser::SERVER_IPV6) {
        if (mEth.getEthIPV6(own) != 0 || own.empty())
            return NETWORK_NO_IPV6_ADDRESS;
    } else if (mEth.getEthIP(own) != 0 || own.empty()) {
        return NETWORK_NO_IPV4_ADDRESS;
    }
    return NETWORK_SERVER_UNREACHABLE;
}
