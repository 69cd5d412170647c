// Only processes of our own user (or root) may call an endpoint: a client under another uid is
// disconnected and nothing it sends is dispatched.
#include "TestSupport.h"

#include <ptc/Receiver.h>
#include <ptc/SocketRemoteReceiver.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

using namespace ptctest;

namespace {

TEST(PeerUid, ClientOfAnotherUserIsDisconnectedAndNotDispatched) {
    if (geteuid() != 0)
        GTEST_SKIP() << "requires root: a second uid to connect from";
    long port = freePort();
    CallLog log;
    SocketRemoteReceiver endpoint(0);
    auto* receiver = new PTC::Receiver(1);
    receiver->addAdapter(new RecordingAdapter(42, log));
    endpoint.addReceiver(receiver);
    ASSERT_TRUE(endpoint.initialize(port));

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        int s = connectTo(port);
        if (s < 0)
            _exit(4);
        timeval guard{30, 0};
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
        auto f = makeFrame(1, 42, 1, {0, 0, 0, 0});
        writeAll(s, f.data(), f.size());
        char buf[16];
        ssize_t n;
        while ((n = read(s, buf, sizeof buf)) > 0) {
        }
        // 0: the endpoint closed the connection; -1 with a timeout: it kept it open.
        _exit(n == 0 || errno == ECONNRESET ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    int s = connectTo(port);
    auto f = makeFrame(1, 42, 2, {0, 0, 0, 0});
    ASSERT_TRUE(writeAll(s, f.data(), f.size()));
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    EXPECT_EQ(log.calls()[0].method, 2);
    close(s);
}

} // namespace
