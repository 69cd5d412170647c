// The GUI receiver: calls posted from connection threads run on the GUI thread in posting order, other
// Qt events change nothing, and a call Qt discards undelivered is freed with its payload.
#include <ptc/QtReceiver.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Seen {
    long method;
    long value;
    bool onGuiThread;
};

// Records what reaches it and on which thread.
class RecordingAdapter : public PTC::IAdapterBase {
public:
    RecordingAdapter(long id, std::vector<Seen>& seen) : mId(id), mSeen(seen) {}
    long getId() override { return mId; }
    void receive(PTC::Event* event) override {
        long value = 0;
        if (event->payloadLength >= static_cast<long>(sizeof value))
            std::memcpy(&value, event->payload, sizeof value);
        mSeen.push_back({event->methodIndex, value, QThread::currentThread() == qApp->thread()});
    }
    void setTarget(void*) override {}

private:
    long mId;
    std::vector<Seen>& mSeen;
};

PTC::Event* call(long objectId, long method, long value, bool callback = false) {
    auto* payload = new unsigned char[sizeof value];
    std::memcpy(payload, &value, sizeof value);
    return new PTC::Event(objectId, method, payload, sizeof value, true, callback);
}

class QtReceiverTest : public ::testing::Test {
protected:
    template <typename Pred> bool runUntil(Pred done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    int argc = 1;
    char name[8] = "ptcqt";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST_F(QtReceiverTest, ConnectionThreadsOnlyPostAndCallsRunOnTheGuiThreadInOrder) {
    std::vector<Seen> seen;
    PTC::QtReceiver receiver(3);
    receiver.addAdapter(new RecordingAdapter(110, seen));
    receiver.addCBAdapter(new RecordingAdapter(0, seen));
    constexpr int N = 500;
    std::atomic<bool> posted{false};
    std::thread connection([&] {
        for (int i = 0; i < N; ++i)
            receiver.recv(call(i % 2 ? 110 : 0, 1 + i % 2, i, i % 2 == 0));
        posted = true;
    });
    // Nothing runs on the connection thread: every call waits for the GUI loop.
    while (!posted)
        std::this_thread::yield();
    connection.join();
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(runUntil([&] { return seen.size() == static_cast<size_t>(N); }));
    for (int i = 0; i < N; ++i) {
        EXPECT_EQ(seen[i].value, i);
        EXPECT_EQ(seen[i].method, 1 + i % 2);
        EXPECT_TRUE(seen[i].onGuiThread);
    }
}

TEST_F(QtReceiverTest, TwoConnectionsInterleaveButEachKeepsItsOrder) {
    std::vector<Seen> seen;
    PTC::QtReceiver receiver(3);
    receiver.addAdapter(new RecordingAdapter(110, seen));
    constexpr int N = 300;
    auto peer = [&](long method) {
        for (int i = 0; i < N; ++i)
            receiver.recv(call(110, method, i));
    };
    std::thread a(peer, 1), b(peer, 2);
    a.join();
    b.join();
    ASSERT_TRUE(runUntil([&] { return seen.size() == 2u * N; }));
    long next[3] = {0, 0, 0};
    for (auto& s : seen) {
        EXPECT_EQ(s.value, next[s.method]++);
        EXPECT_TRUE(s.onGuiThread);
    }
}

TEST_F(QtReceiverTest, OtherEventTypesAndUnknownObjectsChangeNothing) {
    std::vector<Seen> seen;
    PTC::QtReceiver receiver(3);
    receiver.addAdapter(new RecordingAdapter(110, seen));
    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &user);
    QEvent other(static_cast<QEvent::Type>(0xfffd));
    QCoreApplication::sendEvent(&receiver, &other);
    // An event with the receiver's type but handed over already carries nothing to run.
    PTC::QtReceiverEvent empty(call(110, 9, 9));
    PTC::deleteEvent(empty.getEvent());
    QCoreApplication::sendEvent(&receiver, &empty);
    // No adapter under the object id (nor as a callback): dropped, payload freed.
    receiver.recv(call(111, 1, 1));
    receiver.recv(call(110, 1, 1, true));
    receiver.recv(call(110, 4, 4));
    ASSERT_TRUE(runUntil([&] { return !seen.empty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, 4);
}

TEST_F(QtReceiverTest, CallsStillQueuedWhenTheReceiverGoesAreFreed) {
    // Under AddressSanitizer (leak checking on for this program) an undelivered call that kept its
    // framework event would be reported at exit.
    std::vector<Seen> seen;
    {
        PTC::QtReceiver receiver(3);
        receiver.addAdapter(new RecordingAdapter(110, seen));
        for (int i = 0; i < 10; ++i)
            receiver.recv(call(110, 1, i));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty());
    // A posted event Qt deletes without delivering frees what it holds; one handed over does not.
    delete new PTC::QtReceiverEvent(call(110, 1, 1));
    PTC::QtReceiverEvent taken(call(110, 1, 2));
    PTC::Event* e = taken.getEvent();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(taken.getEvent(), nullptr);
    PTC::deleteEvent(e);
}

} // namespace
