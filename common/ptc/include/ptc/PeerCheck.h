// Who is at the other end of a loopback TCP connection. Every listening socket of the system accepts
// only peers of its own user or root; the check lives here once for all of them.
#pragma once

#include <sys/types.h>

namespace PTC {
// The uid owning the other end of the connection; false when it cannot be found.
bool peerUid(int socket, uid_t& uid);
// True when the peer runs under this process's uid or as root. uid gets the peer's uid (or -1).
bool isPeerAllowed(int socket, uid_t& uid);
} // namespace PTC
