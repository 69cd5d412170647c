// The analyser behind INetworkAnalyzer: parses the URL, probes the RTMP server, and when that fails
// finds out why through ping, the local interfaces and the resolver. The interface names are
// settings (defaults "eth0" and "eth1").
#pragma once

#include <netanalyzer/ConnectionChecker.h>
#include <netanalyzer/INetworkAnalyzer.h>
#include <netanalyzer/LocalEthChecker.h>
#include <netanalyzer/RtmpServiceChecker.h>
#include <netanalyzer/StreamingURLParser.h>

class NetworkAnalyzer : public INetworkAnalyzer {
public:
    static const char* const FIRST_INTERFACE_KEY;  // setting, default "eth0"
    static const char* const SECOND_INTERFACE_KEY; // setting, default "eth1"

    NetworkAnalyzer();

    bool isUstream(std::string url) override;
    int netWorkAnalyzer(std::string url) override;
    bool parseURL(std::string url, std::string& rtmpUrl, std::string& streamKey, std::string& addKey,
                  bool& isUstream) override;

    int lastResult() const { return mLastResult; }
    RtmpServiceChecker& rtmpChecker() { return mRtmp; }
    // The local network part of the check, for the server-name type of the last parse.
    int checkLocalNetwork();
    // The RTMP probe outcome as a check value: 0, 1, 2 or -1.
    static int rtmpCheckValue(int outcome);

private:
    StreamingURLParser mParser;
    RtmpServiceChecker mRtmp;
    ConnectionChecker mConnection;
    LocalEthChecker mEth;
    std::string mSecondInterface;
    std::string mServerName;
    std::string mServerAddress;
    std::string mPort;
    std::string mAppName;
    std::string mStreamKey;
    std::string mFlashVer;
    std::string mRtmpUrl;
    int mServerType = StreamingURLParser::SERVER_NONE;
    int mLastResult = -1;
};
