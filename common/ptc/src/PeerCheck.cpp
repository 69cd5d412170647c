#include <ptc/PeerCheck.h>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace PTC {
// SO_PEERCRED answers only for local sockets, so the kernel's TCP table is asked for the socket whose
// local end is our peer's address.
bool peerUid(int socket, uid_t& uid) {
    sockaddr_in peer{}, self{};
    socklen_t len = sizeof peer;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &len) < 0 || peer.sin_family != AF_INET)
        return false;
    len = sizeof self;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&self), &len) < 0)
        return false;
    FILE* f = fopen("/proc/net/tcp", "re");
    if (!f)
        return false;
    char line[512];
    bool found = false;
    while (!found && fgets(line, sizeof line, f)) {
        unsigned localAddr, localPort, remAddr, remPort, state, owner;
        if (sscanf(line, " %*d: %8X:%4X %8X:%4X %2X %*X:%*X %*X:%*X %*X %u", &localAddr, &localPort, &remAddr,
                   &remPort, &state, &owner) != 6)
            continue;
        if (localAddr == peer.sin_addr.s_addr && localPort == ntohs(peer.sin_port) &&
            remAddr == self.sin_addr.s_addr && remPort == ntohs(self.sin_port)) {
            uid = owner;
            found = true;
        }
    }
    fclose(f);
    return found;
}

bool isPeerAllowed(int socket, uid_t& uid) {
    uid = static_cast<uid_t>(-1);
    return peerUid(socket, uid) && (uid == getuid() || uid == 0);
}
} // namespace PTC
