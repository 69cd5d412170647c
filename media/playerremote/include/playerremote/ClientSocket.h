// The client's end of one worker connection: a TCP socket to the worker server on the loopback address.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace LibPlayCore {

class PeerStatus;

class ClientSocket {
public:
    ClientSocket() = default;
    ~ClientSocket();
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    // One attempt to 127.0.0.1:<port>; the descriptor, or -1.
    int connect(const char* pPortString);
    void close();
    // Ends both directions without releasing the descriptor, so a receiver blocked on it wakes at once.
    void shutdown();
    ssize_t send(const void* buf, size_t len, int flags);
    // Waits for data in steps of timeout_check_ms, ticking the watchdog after every silent step; -1 when
    // the watchdog timed out or the receive failed, 0 when the worker closed.
    ssize_t recv(void* buf, size_t len, int flags, int timeout_check_ms, PeerStatus& rPeerStatus);
    bool isConnected() const { return m_connected; }

private:
    bool waitWithTimeout(int timeout_ms);

    bool m_connected = false;
    int m_fd = -1;
};

} // namespace LibPlayCore
