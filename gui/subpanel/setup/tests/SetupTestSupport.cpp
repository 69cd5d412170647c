/*
 * Runs a Python process as the other end of the sub panel's connection and waits on conditions
 * without blocking Qt. Commands go to the process as text lines on its standard input; its
 * standard output brings back "ready", a JSON line for each completed send, and a JSON line for
 * each frame received. readLines sorts these into the ready flag, the send counter and the frame
 * list, which the waiting methods poll. The waits keep the Qt event loop turning, since the code
 * under test lives in the same thread.
 */
#include "SetupTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QThread>

namespace setuptest {

// done is tested before the clock, so a condition that already holds succeeds without an event
// being processed.
bool settle(const std::function<bool()>& done, int guardMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > guardMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
    return true;
}

BackEndPeer::BackEndPeer(long base, int setupClient, int projectClient, int updateClient) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PTC_TEST_IDENTITY_BASE"), QString::number(base));
    env.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(SETUP_PEER_PYTHONPATH));
    env.insert(QStringLiteral("PTC_CATALOGUE"), QStringLiteral(SETUP_PEER_CATALOGUE));
    mProcess.setProcessEnvironment(env);
    mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mProcess.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(SETUP_PEER_SCRIPT), QString::number(setupClient),
                    QString::number(projectClient), QString::number(updateClient)});
    QElapsedTimer t;
    t.start();
    // Ends on "ready", after 30 seconds, or as soon as the process has died; the caller tells
    // these apart through ready().
    while (!mReady && t.elapsed() < 30000 && mProcess.state() != QProcess::NotRunning) {
        mProcess.waitForReadyRead(100);
        readLines();
    }
}

BackEndPeer::~BackEndPeer() {
    mProcess.write("quit\n");
    mProcess.closeWriteChannel();
    if (!mProcess.waitForFinished(10000)) {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
}

void BackEndPeer::readLines() {
    mPending += mProcess.readAllStandardOutput();
    int nl;
    // Only complete lines are taken; a partial line stays in mPending until the rest arrives.
    while ((nl = mPending.indexOf('\n')) >= 0) {
        const QByteArray line = mPending.left(nl).trimmed();
        mPending.remove(0, nl + 1);
        if (line == "ready") {
            mReady = true;
            continue;
        }
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains(QStringLiteral("sent"))) {
            ++mSent;
            continue;
        }
        if (o.isEmpty())
            continue;
        mFrames.push_back({o.value(QStringLiteral("o")).toVariant().toLongLong(),
                           o.value(QStringLiteral("m")).toVariant().toLongLong(),
                           o.value(QStringLiteral("v")).toArray()});
    }
}

bool BackEndPeer::send(const char* interface, const char* method, const QByteArray& json) {
    // The counter is read before writing, so an acknowledgement of an earlier send cannot be
    // mistaken for this one.
    const int before = mSent;
    mProcess.write(QByteArray("send ") + interface + " " + method + " " + json + "\n");
    mProcess.waitForBytesWritten(5000);
    return waitFor([&](const std::vector<Frame>&) { return mSent > before; });
}

const std::vector<Frame>& BackEndPeer::frames() {
    readLines();
    return mFrames;
}

std::vector<Frame> BackEndPeer::framesTo(long long object, size_t from) {
    readLines();
    std::vector<Frame> out;
    for (size_t i = from; i < mFrames.size(); ++i)
        if (mFrames[i].object == object)
            out.push_back(mFrames[i]);
    return out;
}

bool BackEndPeer::waitFor(const std::function<bool(const std::vector<Frame>&)>& done) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        readLines();
        if (done(mFrames))
            return true;
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Lets the process's output in for up to 5 ms, which also keeps the loop from spinning.
        mProcess.waitForReadyRead(5);
    }
}

} // namespace setuptest
