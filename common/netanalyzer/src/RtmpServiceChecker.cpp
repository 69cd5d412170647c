/*
 * Performs the opening of an RTMP session by hand on top of librtmp: it opens the TCP socket
 * itself, lets the library do the handshake and send the connect command, then reads packets until
 * the server's verdict is known. Separate steps let each failing stage have its own outcome. The
 * verdict and the two progress flags are members reset on each call, so one object can't run two
 * probes at once.
 */
#include <netanalyzer/RtmpServiceChecker.h>

#include <librtmp/amf.h>
#include <librtmp/log.h>
#include <librtmp/rtmp.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// The result borrows the string's bytes, so the string must outlive it and stay unmodified. An
// empty string becomes a null pointer with length 0.
AVal aval(std::string& s) {
    AVal v;
    v.av_val = s.empty() ? nullptr : &s[0];
    v.av_len = static_cast<int>(s.size());
    return v;
}

// Copies by length, since an AVal needn't end in a zero byte.
std::string text(const AVal& v) {
    return v.av_val ? std::string(v.av_val, static_cast<size_t>(v.av_len)) : std::string();
}

struct RtmpDeleter {
    // RTMP_Close also closes the socket stored in the session, so it has to run before the memory
    // is freed.
    void operator()(RTMP* r) const {
        RTMP_Close(r);
        RTMP_Free(r);
    }
};

// A TCP connection to the numeric address: -3 on any failure, else the socket.
int openSocket(const std::string& address, const std::string& port, int timeoutSeconds) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Both parts must be numeric, so no name lookup can delay the probe here.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* res = nullptr;
    if (getaddrinfo(address.c_str(), port.c_str(), &hints, &res) != 0 || !res)
        return -3;
    const int family = res->ai_family;
    sockaddr_storage target{};
    socklen_t length = 0;
    if (family == AF_INET) {
        auto* sin = reinterpret_cast<sockaddr_in*>(&target);
        sin->sin_family = AF_INET;
        sin->sin_port = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_port;
        if (inet_pton(AF_INET, address.c_str(), &sin->sin_addr) != 1) {
            freeaddrinfo(res);
            return -3;
        }
        length = sizeof *sin;
    } else if (family == AF_INET6) {
        auto* sin6 = reinterpret_cast<sockaddr_in6*>(&target);
        sin6->sin6_family = AF_INET6;
        sin6->sin6_port = reinterpret_cast<sockaddr_in6*>(res->ai_addr)->sin6_port;
        if (inet_pton(AF_INET6, address.c_str(), &sin6->sin6_addr) != 1) {
            freeaddrinfo(res);
            return -3;
        }
        length = sizeof *sin6;
    }
    freeaddrinfo(res);
    // A length still 0 means the family was neither IPv4 nor IPv6.
    if (!length)
        return -3;
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -3;
    // Set before connect() because on Linux the send time-out also limits how long connecting may
    // block.
    timeval tv{timeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (connect(fd, reinterpret_cast<sockaddr*>(&target), length) != 0) {
        close(fd);
        return -3;
    }
    return fd;
}
} // namespace

int RtmpServiceChecker::checkRtmp(const std::string& address, const std::string& port, const std::string& app,
                                  const std::string& streamKey, const std::string& flashVersion) {
    RTMP_LogSetLevel(RTMP_LOGCRIT);
    mOutcome = 0;
    mConnectResultSeen = false;
    mNextCommandSeen = false;
    if (address.empty())
        return -2;
    // atoi gives 0 for text without a leading number, so an empty port fails here, as does
    // "70000".
    const int portNumber = std::atoi(port.c_str());
    if (portNumber <= 0 || portNumber > 65535)
        return -3;

    const bool ipv6 = address.find(':') != std::string::npos;
    std::string url = "rtmp://" + (ipv6 ? "[" + address + "]" : address) + ":" + port + "/" + app;
    // The session keeps pointers into these local strings. They are declared before it, so they
    // are destroyed after it.
    std::string host = address, playpath = streamKey, appName = app, flash = flashVersion;
    std::string tcUrl = url, swfUrl = url;
    AVal hostV = aval(host), playV = aval(playpath), tcV = aval(tcUrl), swfV = aval(swfUrl);
    AVal appV = aval(appName), flashV = aval(flash);

    std::unique_ptr<RTMP, RtmpDeleter> r(RTMP_Alloc());
    if (!r)
        return -1;
    RTMP_Init(r.get());
    // librtmp reads every link member it is given a pointer for: the unused ones are empty values.
    AVal sockshost{}, pageUrl{}, auth{}, swfHash{}, subscribe{}, usher{};
    RTMP_SetupStream(r.get(), RTMP_PROTOCOL_RTMP, &hostV, static_cast<unsigned>(portNumber), &sockshost,
                     &playV, &tcV, &swfV, &pageUrl, &appV, &auth, &swfHash, 0, &flashV, &subscribe, &usher, 0,
                     0, 0, mTimeout);

    const int fd = openSocket(address, port, mTimeout);
    if (fd < 0)
        return -3;
    // From here the session owns the socket, and every later return closes it through the deleter.
    r->m_sb.sb_socket = fd;
    // RTMP_Connect1 starts at the handshake and uses the socket already in place; the null
    // argument means no extra packet replaces the usual connect command.
    if (!RTMP_Connect1(r.get(), nullptr))
        return -4;

    RTMP_EnableWrite(r.get());
    static char result[] = "_result", error[] = "_error", connectName[] = "connect", codeName[] = "code";
    static const AVal kResult = {result, sizeof result - 1};
    static const AVal kError = {error, sizeof error - 1};
    static const AVal kConnect = {connectName, sizeof connectName - 1};
    static const AVal kCode = {codeName, sizeof codeName - 1};
    RTMPPacket packet;
    std::memset(&packet, 0, sizeof packet);
    // Stops after the connect result plus one further command, or when the connection closes or a
    // read fails, which includes a receive time-out.
    while (RTMP_IsConnected(r.get()) && !(mConnectResultSeen && mNextCommandSeen) &&
           RTMP_ReadPacket(r.get(), &packet)) {
        // A message may arrive in several chunks; the loop keeps reading until its body is
        // complete.
        if (!RTMPPacket_IsReady(&packet))
            continue;
        const int type = packet.m_packetType;
        bool closed = false;
        if (type != RTMP_PACKET_TYPE_AUDIO && type != RTMP_PACKET_TYPE_VIDEO &&
            type != RTMP_PACKET_TYPE_INFO) {
            // The later command only ends the wait; it isn't decoded here and can't change the
            // outcome.
            if (type == RTMP_PACKET_TYPE_INVOKE && mConnectResultSeen) {
                mNextCommandSeen = true;
            } else if (type == RTMP_PACKET_TYPE_INVOKE) {
                AMFObject obj;
                if (AMF_Decode(&obj, packet.m_body, static_cast<int>(packet.m_nBodySize), FALSE) >= 0) {
                    AVal method{};
                    AMFProp_GetString(AMF_GetProp(&obj, nullptr, 0), &method);
                    const double txn = AMFProp_GetNumber(AMF_GetProp(&obj, nullptr, 1));
                    if (AVMATCH(&method, &kResult)) {
                        bool forConnect = false;
                        // A "_result" names its request only by transaction number, so the number
                        // is looked up among librtmp's pending calls. This must precede
                        // RTMP_ClientPacket, which removes an answered call from that list.
                        for (int i = 0; i < r->m_numCalls; ++i)
                            if (r->m_methodCalls[i].num == static_cast<int>(txn) &&
                                AVMATCH(&r->m_methodCalls[i].name, &kConnect))
                                forConnect = true;
                        if (forConnect) {
                            AMFObject info;
                            // Items are counted from 0: method name, transaction number,
                            // properties, then the information object holding "code". Index -1
                            // makes the next lookup go by name.
                            AMFProp_GetObject(AMF_GetProp(&obj, nullptr, 3), &info);
                            AVal code{};
                            AMFProp_GetString(AMF_GetProp(&info, &kCode, -1), &code);
                            const std::string c = text(code);
                            // A code such as "NetConnection.Connect.InvalidApp" matches neither
                            // text and gives -1.
                            mOutcome = c == "NetConnection.Connect.Success"    ? 0
                                       : c == "NetConnection.Connect.Rejected" ? -5
                                                                               : -1;
                            mConnectResultSeen = true;
                        }
                    } else if (AVMATCH(&method, &kError)) {
                        mOutcome = -5;
                        mConnectResultSeen = true;
                        // Closing makes RTMP_IsConnected false, which ends the loop without
                        // waiting for another command. The closed flag then keeps the packet from
                        // a session that is already shut.
                        RTMP_Close(r.get());
                        closed = true;
                    }
                    AMF_Reset(&obj);
                }
            }
            // librtmp still has to see the packets inspected above, as it handles protocol control
            // and sends the commands that follow a connect result.
            if (!closed)
                RTMP_ClientPacket(r.get(), &packet);
        }
        // Decoded strings point into the packet body, so it is freed only after their last use.
        RTMPPacket_Free(&packet);
    }
    RTMPPacket_Free(&packet);
    // A server that closes or stops answering before it answered the connect command refused it (an
    // unknown application, for one): without a connect result the check cannot be a success.
    if (!mConnectResultSeen)
        mOutcome = -1;
    return mOutcome;
}
