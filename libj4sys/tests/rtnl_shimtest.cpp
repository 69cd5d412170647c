// Routing netlink open with a failing socket option: setsockopt is replaced in this executable (the
// library calls it through its own dynamic linkage), so a set-up step after the socket can be made to
// fail.
#include "j4sys.h"
#include "j4sys_net.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int gFailOption = -1; // the option whose setting fails, -1 for none
}

extern "C" int setsockopt(int fd, int level, int name, const void* value, socklen_t length) {
    using Real = int (*)(int, int, int, const void*, socklen_t);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "setsockopt"));
    if (level == SOL_SOCKET && name == gFailOption) {
        errno = ENOBUFS;
        return -1;
    }
    return real(fd, level, name, value, length);
}

TEST(RtnlOpenFailure, AFailedOpenLeavesNoDescriptorNumberBehind) {
    for (int option : {SO_SNDBUF, SO_RCVBUF}) {
        gFailOption = option;
        EXPECT_GT(0, rtnl_open()) << option;
        gFailOption = -1;
        EXPECT_EQ(-1, rtnl_fd) << option;
        // The number the closed socket had goes to the next open of the process; closing the module
        // must not take it away from its new owner.
        const int other = open("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_LE(0, other);
        EXPECT_EQ(-1, rtnl_close()) << option;
        EXPECT_NE(-1, fcntl(other, F_GETFD)) << "rtnl_close closed descriptor " << other;
        close(other);
    }
}
