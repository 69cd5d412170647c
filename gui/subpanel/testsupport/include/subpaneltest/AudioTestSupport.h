// The audio views' tests: the back-end's identity played by the Python frame peer
// (audio_backend_peer.py, decoding with msgpack), the sub panel's factory at the moved identity
// block, a temporary root with the operation log, and a tick source for every timer of the views.
#pragma once

#include <fixtures/TempRoot.h>

#include <vxtoolkit/VXTickSource.h>

#include <QJsonArray>
#include <QProcess>
#include <QStringList>

#include <ostream>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class SubPanelFactory;

namespace audiotest {

struct Frame {
    long long object;
    long long method;
    QJsonArray values;
    // The first byte of each item as it travelled (0xca a MessagePack float, 0xcb a double).
    QJsonArray types = {};
};

// Interface ids of the services.
constexpr long long kMixer = 13;
constexpr long long kInputList = 7;
constexpr long long kSetup = 16;

class BackEndPeer {
public:
    // clientId -1: registrations are not answered.
    BackEndPeer(long base, int clientId);
    ~BackEndPeer();
    bool ready() const { return mReady; }
    // Frames so far (reading what the peer printed).
    const std::vector<Frame>& frames();
    // Waits (30 s guard, running the event loop) until the predicate holds over the frames.
    bool waitFor(const std::function<bool(const std::vector<Frame>&)>& done);
    // The frames of object and method from index `from` on, once at least count are in.
    std::vector<Frame> wait(long long object, long long method, size_t count, size_t from = 0);
    void command(const QByteArray& line);

private:
    void readLines();
    QProcess mProcess;
    QByteArray mPending;
    std::vector<Frame> mFrames;
    bool mReady = false;
};

// Values of a frame as doubles (ints, floats and bools as numbers).
std::vector<double> numbers(const Frame& f);

class AudioTest : public ::testing::Test {
protected:
    // clientId the peer hands out (-1: none).
    void startBackEnd(int clientId);
    void TearDown() override;
    // Runs the event loop until the predicate holds (30 s guard).
    static bool settle(const std::function<bool()>& done);
    // The frames sent after `mark` up to a sentinel request (the mixer's monitor level, 77 and up, a
    // value of its own for each sentinel), which shows that everything sent before it has arrived. Each
    // sentinel is told apart from the earlier ones: one still on its way would otherwise stand in for
    // the one just sent, and the frames sent meanwhile would fall behind the next mark. Sentinels are
    // left out of the frames returned.
    std::vector<Frame> framesUpToSentinel(size_t mark);
    // The number of frames once everything sent so far has arrived.
    size_t mark();
    // Operation log lines ("module|text") added since the last call.
    QStringList newOperations();

    testing_support::TempRootGuard mRoot;
    long mBase = -1;
    std::unique_ptr<BackEndPeer> mPeer;
    SubPanelFactory* mFactory = nullptr;
    // Sends the sentinel request with the level given (set by each test's fixture).
    std::function<void(float)> mSentinel;
    int mSentinels = 0;
    qint64 mLogOffset = 0;
    VXTickSource mTicks;
};

} // namespace audiotest

// Readable failures for lists of texts.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "[" << list.join(QStringLiteral(" / ")).toStdString() << "]";
}
