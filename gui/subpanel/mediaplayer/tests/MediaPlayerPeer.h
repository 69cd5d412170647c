// The back-end (base) and the media service (base + 8) played by mediaplayer_peer.py: the frames the
// sub panel sent, in the order they arrived, and calls into the adapters it registered.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace mediaplayertest {

// One message from the peer process. An index past the end of values reads as 0, 0.0 or an empty
// string, because QJsonArray::at() gives an undefined value there.
struct Frame {
    long long object;
    long long method;
    QJsonArray values;
    // Goes through QVariant because QJsonValue::toInt() falls back to its default for numbers
    // outside int.
    long long i(int at) const { return values.at(at).toVariant().toLongLong(); }
    double d(int at) const { return values.at(at).toDouble(); }
    QString s(int at) const { return values.at(at).toString(); }
};

inline QJsonArray item(const char* word, const QJsonValue& value) {
    return QJsonArray{word, value};
}

// Runs the Python peer as a child process and talks to it in lines of text: commands go to its
// stdin, and read() turns its stdout into mFrames. Nothing is read in the background, so frames
// are collected only when a method here calls read().
class MediaPlayerPeer {
public:
    // ids: {service id: client id} answered to each callback registration.
    MediaPlayerPeer(long base, const QJsonObject& ids) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PTC_TEST_IDENTITY_BASE", QString::number(base));
        env.insert("PYTHONPATH", MEDIAPLAYER_PEER_PYTHONPATH);
        env.insert("PTC_CATALOGUE", MEDIAPLAYER_PEER_CATALOGUE);
        mProcess.setProcessEnvironment(env);
        // Stderr goes straight to the test's own output, so stdout carries nothing but the lines
        // read() parses.
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(
            "/usr/bin/python3",
            {MEDIAPLAYER_PEER_SCRIPT, QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))});
        QElapsedTimer t;
        t.start();
        // Ends on "ready", after 30 seconds or when the process has exited, so a caller has to
        // check ready().
        while (!mReady && t.elapsed() < 30000 && mProcess.state() != QProcess::NotRunning) {
            mProcess.waitForReadyRead(100);
            read();
        }
    }
    ~MediaPlayerPeer() {
        mProcess.write("quit\n");
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(10000)) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }
    bool ready() const { return mReady; }
    // The reference is to the live vector: a later read() may append to it and invalidate
    // iterators and element references. of() returns copies instead.
    const std::vector<Frame>& frames() {
        read();
        return mFrames;
    }
    // The frames of one service method, in arrival order.
    std::vector<Frame> of(long long object, long long method) {
        std::vector<Frame> out;
        for (const Frame& f : frames())
            if (f.object == object && f.method == method)
                out.push_back(f);
        return out;
    }
    // Where the first frame of the method stands in the arrival order, -1 when none arrived.
    int indexOf(long long object, long long method) {
        const std::vector<Frame>& fs = frames();
        for (size_t i = 0; i < fs.size(); ++i)
            if (fs[i].object == object && fs[i].method == method)
                return static_cast<int>(i);
        return -1;
    }
    void send(const char* to, long long service, long long method, const std::vector<QJsonArray>& list) {
        QJsonArray items;
        for (const QJsonArray& i : list)
            items.append(i);
        QJsonObject o{{"to", to}, {"service", service}, {"method", method}, {"items", items}};
        // The newline ends the command; compact JSON has none inside.
        mProcess.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n");
        mProcess.waitForBytesWritten(5000);
    }
    // Checks done() before the time limit, so it is called at least once. Events are processed
    // between reads to let Qt objects in this process react.
    bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            read();
            if (done())
                return true;
            if (t.elapsed() > 30000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            mProcess.waitForReadyRead(5);
        }
    }
    // Waits until the method has arrived count times.
    bool waitForCount(long long object, long long method, size_t count) {
        return waitFor([&] { return of(object, method).size() >= count; });
    }

private:
    void read() {
        mPending += mProcess.readAllStandardOutput();
        int nl;
        // A chunk may end mid-line: "rea" stays in mPending until "dy\n" completes it.
        while ((nl = mPending.indexOf('\n')) >= 0) {
            const QByteArray line = mPending.left(nl).trimmed();
            mPending.remove(0, nl + 1);
            if (line == "ready") {
                mReady = true;
                continue;
            }
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            // Fails the running test but lets it continue.
            if (o.contains("error"))
                ADD_FAILURE() << o.value("error").toString().toStdString();
            if (o.contains("o"))
                mFrames.push_back({o.value("o").toVariant().toLongLong(),
                                   o.value("m").toVariant().toLongLong(), o.value("v").toArray()});
        }
    }
    QProcess mProcess;
    QByteArray mPending;
    std::vector<Frame> mFrames;
    bool mReady = false;
};

} // namespace mediaplayertest
