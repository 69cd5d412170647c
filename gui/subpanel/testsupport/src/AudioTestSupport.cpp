/*
 * Runs a Python process as the audio back-end and turns each JSON line it prints into a frame that
 * tests can search by object and method. A test starts the peer first and the sub panel's factory
 * second, both on one freshly picked identity block, then acts on the views and waits for frames.
 * Waiting keeps the Qt event loop turning, because the factory under test lives in this same
 * process. To know that nothing is still on its way, the fixture sends a sentinel request and
 * reads until that very one comes back as a frame. Operations are checked separately, from the
 * part of the log file written since the last look.
 */
#include <subpaneltest/AudioTestSupport.h>

#include <subpanelshell/SubPanelFactory.h>

#include <fixtures/FreePort.h>
#include <xvfb/QtEnvironment.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>

// One private X server and one application for the whole test program.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace audiotest {

BackEndPeer::BackEndPeer(long base, int clientId) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PTC_TEST_IDENTITY_BASE"), QString::number(base));
    env.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(AUDIO_PEER_PYTHONPATH));
    env.insert(QStringLiteral("PTC_CATALOGUE"), QStringLiteral(AUDIO_PEER_CATALOGUE));
    mProcess.setProcessEnvironment(env);
    // Errors of the script go straight to the test's stderr, which leaves stdout to the protocol
    // lines alone.
    mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mProcess.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(AUDIO_PEER_SCRIPT), QString::number(clientId)});
    QElapsedTimer t;
    t.start();
    // Ends on "ready", after 30 s, or as soon as the process is gone, so a script that fails at
    // once does not cost the full wait. The constructor reports nothing itself; callers check
    // ready().
    while (!mReady && t.elapsed() < 30000 && mProcess.state() != QProcess::NotRunning) {
        mProcess.waitForReadyRead(100);
        readLines();
    }
}

BackEndPeer::~BackEndPeer() {
    mProcess.write("quit\n");
    mProcess.closeWriteChannel();
    // The peer gets 10 s to leave by itself after "quit" and the closed stdin, and is killed only
    // then; the second wait reaps it.
    if (!mProcess.waitForFinished(10000)) {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
}

void BackEndPeer::command(const QByteArray& line) {
    mProcess.write(line + "\n");
    mProcess.waitForBytesWritten(5000);
}

void BackEndPeer::readLines() {
    mPending += mProcess.readAllStandardOutput();
    int nl;
    // Only complete lines are taken. If a read ends in the middle of a frame, its start stays in
    // mPending until a later read brings the newline.
    while ((nl = mPending.indexOf('\n')) >= 0) {
        const QByteArray line = mPending.left(nl).trimmed();
        mPending.remove(0, nl + 1);
        if (line == "ready") {
            mReady = true;
            continue;
        }
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // A line that is not a JSON object parses to an empty one and is skipped, so stray output
        // does not become a frame.
        if (o.isEmpty())
            continue;
        mFrames.push_back({o.value(QStringLiteral("o")).toVariant().toLongLong(),
                           o.value(QStringLiteral("m")).toVariant().toLongLong(),
                           o.value(QStringLiteral("v")).toArray(), o.value(QStringLiteral("t")).toArray()});
    }
}

// The reference is to the live vector, which later reads extend and may reallocate. Keep indexes
// across calls, not references to single frames.
const std::vector<Frame>& BackEndPeer::frames() {
    readLines();
    return mFrames;
}

bool BackEndPeer::waitFor(const std::function<bool(const std::vector<Frame>&)>& done) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        readLines();
        // Tested before the guard, so frames that are already in succeed without any waiting.
        if (done(mFrames))
            return true;
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        mProcess.waitForReadyRead(5);
    }
}

// The list is rebuilt from index `from` on every pass, so no frame is counted twice. After the
// guard it comes back shorter than count, so callers must check its size.
std::vector<Frame> BackEndPeer::wait(long long object, long long method, size_t count, size_t from) {
    std::vector<Frame> out;
    waitFor([&](const std::vector<Frame>& fs) {
        out.clear();
        for (size_t i = from; i < fs.size(); ++i)
            if (fs[i].object == object && fs[i].method == method)
                out.push_back(fs[i]);
        return out.size() >= count;
    });
    return out;
}

std::vector<double> numbers(const Frame& f) {
    std::vector<double> out;
    for (const QJsonValue& v : f.values)
        out.push_back(v.isBool() ? (v.toBool() ? 1.0 : 0.0) : v.toDouble());
    return out;
}

void AudioTest::startBackEnd(int clientId) {
    // The system roots are read again for this test's root, before the logs open under it.
    j4sys_exit();
    j4sys_init();
    INIT_LOGGING(L"subpanelaudio");
    mBase = fixtures::freeIdentityBase();
    ASSERT_GT(mBase, 0);
    PTC::setIdentityBase(mBase);
    // The peer must be ready before the factory initializes, so that the factory's first messages
    // find a running back-end. A failed ASSERT leaves only this method, not the calling test.
    mPeer = std::make_unique<BackEndPeer>(mBase, clientId);
    ASSERT_TRUE(mPeer->ready());
    mFactory = new SubPanelFactory();
    ASSERT_TRUE(mFactory->initialize());
}

void AudioTest::TearDown() {
    // Also runs after a startBackEnd that stopped half way: reset and delete both accept null. The
    // factory goes before logging is closed.
    mPeer.reset();
    delete mFactory;
    mFactory = nullptr;
    UNINIT_LOGGING();
    ILogManager::clearUp();
}

bool AudioTest::settle(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// With 5 frames in and 2 more on the way, the sentinel becomes the 8th and the result is 8, so a
// later slice begins right after it.
size_t AudioTest::mark() {
    // Everything sent so far is in once the sentinel is.
    framesUpToSentinel(mPeer->frames().size());
    return mPeer->frames().size();
}

namespace {
constexpr int kSentinelValues = 512;
// A sentinel's frame: the mixer's monitor level at 77 or above (an operator's level never comes near).
bool isSentinel(const Frame& f) {
    // The value is looked at only once object and method match, so frames of other calls may have
    // no values at all.
    return f.object == kMixer && f.method == 4 && numbers(f).at(0) >= 77.0 &&
           numbers(f).at(0) < 77.0 + kSentinelValues;
}
} // namespace

std::vector<Frame> AudioTest::framesUpToSentinel(size_t from) {
    // The levels run 77, 78 up to 588 and then start again at 77. Whole numbers of this size are
    // exact in a float, which is why the comparison with == below holds.
    const double level = 77.0 + mSentinels++ % kSentinelValues;
    mSentinel(float(level));
    std::vector<Frame> out;
    // Earlier sentinels are neither returned nor taken as the end. If the guard passes, the frames
    // found so far are returned without any sign of it.
    mPeer->waitFor([&](const std::vector<Frame>& fs) {
        out.clear();
        for (size_t i = from; i < fs.size(); ++i) {
            if (!isSentinel(fs[i]))
                out.push_back(fs[i]);
            else if (numbers(fs[i]).at(0) == level)
                return true;
        }
        return false;
    });
    return out;
}

QStringList AudioTest::newOperations() {
    QStringList out;
    QFile f(QString::fromStdString(mRoot.sys("/var/log/j4_ope.log").string()));
    // No log file yet means no operations; the offset stays where it was.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    f.seek(mLogOffset);
    const QByteArray data = f.readAll();
    // Advancing by the bytes actually read makes the next call begin exactly where this one
    // stopped.
    mLogOffset += data.size();
    // A line ending in "]: [Mixer] 012: Gain" gives "Mixer|Gain"; the three-digit number must be
    // there but is dropped.
    static const QRegularExpression form(QStringLiteral("\\]: \\[([^\\]]*)\\] (\\d{3}): (.*)$"));
    for (const QByteArray& raw : data.split('\n')) {
        const auto m = form.match(QString::fromUtf8(raw));
        if (m.hasMatch())
            out << m.captured(1) + QLatin1Char('|') + m.captured(3);
    }
    return out;
}

} // namespace audiotest
