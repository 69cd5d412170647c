// Opens an RTMP connection to a server with librtmp, sends the connect command and reports the
// server's answer: 0 "NetConnection.Connect.Success"; -1 any other answer, or none (the server closed
// or stopped answering before a connect result); -2 no address; -3 no TCP connection; -4 handshake
// or connect command failed; -5 rejected ("NetConnection.Connect.Rejected" or "_error").
#pragma once

#include <string>

class RtmpServiceChecker {
public:
    static constexpr int kTimeoutSeconds = 30;

    int checkRtmp(const std::string& address, const std::string& port, const std::string& app,
                  const std::string& streamKey, const std::string& flashVersion);

    // Test seam: the send and receive time-out of the probe's socket (seconds).
    void setTimeoutForTest(int seconds) { mTimeout = seconds; }

private:
    int mOutcome = 0;
    bool mConnectResultSeen = false;
    bool mNextCommandSeen = false;
    int mTimeout = kTimeoutSeconds;
};
