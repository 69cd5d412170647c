// Routing netlink client: a real dump from the kernel, and crafted replies over a datagram pair for
// the multi-datagram and error paths.
#include "j4sys.h"
#include "j4sys_net.h"
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<unsigned char> message(uint16_t type, const std::vector<unsigned char>& body) {
    std::vector<unsigned char> m(NLMSG_ALIGN(NLMSG_LENGTH(body.size())), 0);
    auto* h = reinterpret_cast<nlmsghdr*>(m.data());
    h->nlmsg_len = static_cast<uint32_t>(NLMSG_LENGTH(body.size()));
    h->nlmsg_type = type;
    std::copy(body.begin(), body.end(), m.begin() + NLMSG_HDRLEN);
    return m;
}

// An address message: the 8-byte address header and one attribute of 4 bytes payload.
std::vector<unsigned char> addressMessage() {
    std::vector<unsigned char> body(sizeof(ifaddrmsg) + RTA_LENGTH(4), 0);
    auto* a = reinterpret_cast<rtattr*>(body.data() + sizeof(ifaddrmsg));
    a->rta_len = RTA_LENGTH(4);
    a->rta_type = IFA_ADDRESS;
    return message(RTM_NEWADDR, body);
}

std::vector<unsigned char> errorMessage(int error, bool truncated) {
    nlmsgerr e{};
    e.error = error;
    std::vector<unsigned char> body(reinterpret_cast<unsigned char*>(&e),
                                    reinterpret_cast<unsigned char*>(&e) + (truncated ? 8 : sizeof e));
    return message(NLMSG_ERROR, body);
}

class RtnlPair : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_DGRAM, 0, fds));
        saved = rtnl_fd;
        rtnl_fd = fds[0];
    }
    void TearDown() override {
        rtnl_fd = saved;
        close(fds[0]);
        close(fds[1]);
    }
    void send(std::vector<std::vector<unsigned char>> msgs) {
        std::vector<unsigned char> d;
        for (auto& m : msgs)
            d.insert(d.end(), m.begin(), m.end());
        ASSERT_EQ(static_cast<ssize_t>(d.size()), ::send(fds[1], d.data(), d.size(), 0));
    }
    int fds[2];
    int saved;
    unsigned char buf[8192];
    LogCapture log;
};

} // namespace

TEST(Rtnl, CloseBeforeOpenClosesNothing) {
    int saved = rtnl_fd;
    for (int fd : {-1, 0}) {
        rtnl_fd = fd;
        EXPECT_EQ(-1, rtnl_close());
    }
    rtnl_fd = saved;
}

TEST(Rtnl, DumpOfIpv6AddressesFromTheKernelEnds) {
    LogCapture log;
    ASSERT_EQ(0, rtnl_open());
    int seq = rtnl_seq;
    EXPECT_EQ(20, rtnl_req());
    EXPECT_EQ(seq + 1, rtnl_seq);
    std::vector<unsigned char> buf(65536);
    EXPECT_EQ(static_cast<ssize_t>(buf.size()), rtnl_res(buf.data(), buf.size()));
    EXPECT_TRUE(log.contains("rtnl_res: nlmsg done"));
    EXPECT_EQ(0, rtnl_close());
}

TEST_F(RtnlPair, DoneInALaterDatagramIsReadAcrossReceives) {
    send({addressMessage(), addressMessage()});
    send({std::vector<unsigned char>(10, 0)}); // shorter than a header: received again
    send({addressMessage(), message(NLMSG_DONE, {0, 0, 0, 0})});
    EXPECT_EQ(static_cast<ssize_t>(sizeof buf), rtnl_res(buf, sizeof buf));
}

TEST_F(RtnlPair, KernelErrorSetsErrno) {
    send({addressMessage(), errorMessage(-EPERM, false)});
    errno = 0;
    EXPECT_EQ(-1, rtnl_res(buf, sizeof buf));
    EXPECT_EQ(EPERM, errno);
    EXPECT_TRUE(log.contains("rtnl_res: nlmsg: Operation not permitted"));

    send({errorMessage(-EINVAL, true)});
    EXPECT_EQ(-1, rtnl_res(buf, sizeof buf));
    EXPECT_TRUE(log.contains("rtnl_res: nlmsg: truncated"));
}

TEST_F(RtnlPair, EndOfFileAndBrokenHeaders) {
    // A header that claims more than the datagram holds ends the walk of that datagram only.
    auto broken = addressMessage();
    reinterpret_cast<nlmsghdr*>(broken.data())->nlmsg_len = 4000;
    send({broken});
    send({message(NLMSG_DONE, {0, 0, 0, 0})});
    EXPECT_EQ(static_cast<ssize_t>(sizeof buf), rtnl_res(buf, sizeof buf));

    send({std::vector<unsigned char>()});
    EXPECT_EQ(0, rtnl_res(buf, sizeof buf));
    EXPECT_TRUE(log.contains("rtnl_res: EOF on netlink"));
}

TEST(Rtnl, ParseStopsAtDoneOrBadHeader) {
    std::vector<unsigned char> d;
    for (auto& m : {addressMessage(), message(NLMSG_DONE, {0, 0, 0, 0}), addressMessage()})
        d.insert(d.end(), m.begin(), m.end());
    EXPECT_EQ(0, rtnl_parse(d.data(), static_cast<int>(d.size())));
    EXPECT_EQ(0, rtnl_parse(d.data(), 7));
    reinterpret_cast<nlmsghdr*>(d.data())->nlmsg_len = 3;
    EXPECT_EQ(0, rtnl_parse(d.data(), static_cast<int>(d.size())));
}
