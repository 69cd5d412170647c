/*
 * Reads one interface in two independent ways: a stored record that supplies link and addresses,
 * and a fresh flag query for the up state. The record getters need a successful checkNIF() first.
 */
#include <netanalyzer/LocalEthChecker.h>

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

// Each call decides mFilled anew, so a failed reread makes the getters refuse the older record.
bool LocalEthChecker::checkNIF() {
    // A missing interface is known at once; the record reader would wait for its files first.
    mFilled = if_nametoindex(mName.c_str()) != 0 && j4sys_get_netif(mName.c_str(), &mRecord) == 0;
    return mFilled;
}

bool LocalEthChecker::isEthUp() const {
    // The name must leave room for its terminating zero, which the zeroed request supplies.
    if (mName.empty() || mName.size() >= IFNAMSIZ)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq req{};
    std::memcpy(req.ifr_name, mName.c_str(), mName.size());
    const bool ok = ioctl(fd, SIOCGIFFLAGS, &req) == 0;
    close(fd);
    return ok && (req.ifr_flags & IFF_UP) && !(req.ifr_flags & IFF_LOOPBACK);
}

int LocalEthChecker::getEthIP(std::string& ip) const {
    if (!mFilled)
        return -1;
    ip = mRecord.v4.addr;
    return 0;
}

int LocalEthChecker::getEthIPV6(std::string& ip) const {
    if (!mFilled)
        return -1;
    ip = mRecord.v6.a[0].addr;
    return 0;
}
