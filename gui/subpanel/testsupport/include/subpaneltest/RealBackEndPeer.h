// The real back-end (audio_real_peer.py over the shared fixture) as the audio views' real-back-end test
// and benchmark drive it: the identity block it runs at, the "Em 201: SetAudioC" packets the emulated
// card logs (their bytes, without the line's counter and time stamp), and a panel's direct request.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

#ifdef AUDIO_REAL_BACKEND
class RealPeer {
public:
    RealPeer() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The back-end and its doubles draw nothing: off the test's X server, no window of theirs can
        // lie over the tab and take the injected pointer.
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("ORVANTA_BUILD"), QStringLiteral(AUDIO_REAL_BUILD));
        env.insert(QStringLiteral("UCS_PROGRAM"), QStringLiteral(AUDIO_REAL_UCS));
        env.insert(QStringLiteral("SYSDAEMONS"), QStringLiteral(AUDIO_REAL_SYSDAEMONS));
        env.insert(QStringLiteral("PTC_WORKERS"), QStringLiteral(AUDIO_REAL_WORKERS));
        env.insert(QStringLiteral("PTC_CATALOGUE"), QStringLiteral(AUDIO_PEER_CATALOGUE));
        env.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(AUDIO_REAL_PYTHONPATH));
        mProcess.setProcessEnvironment(env);
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(AUDIO_REAL_SCRIPT)});
        waitLine(
            [&](const QByteArray& l) {
                if (!l.startsWith("ready "))
                    return false;
                const QList<QByteArray> words = l.mid(6).trimmed().split(' ');
                mBase = words.value(0).toLong();
                mRoot = QString::fromLocal8Bit(words.value(1));
                return true;
            },
            240000);
    }
    ~RealPeer() {
        mProcess.write("quit\n");
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(90000)) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }
    long base() const { return mBase; }
    const QString& root() const { return mRoot; }
    void command(const QByteArray& line) {
        mProcess.write(line + "\n");
        mProcess.waitForBytesWritten(5000);
    }
    // Runs the event loop until a line satisfies the predicate.
    bool waitLine(const std::function<bool(const QByteArray&)>& take, int guardMs = 30000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < guardMs && mProcess.state() != QProcess::NotRunning) {
            mPending += mProcess.readAllStandardOutput();
            int nl;
            while ((nl = mPending.indexOf('\n')) >= 0) {
                const QByteArray line = mPending.left(nl);
                mPending.remove(0, nl + 1);
                if (line.startsWith("packet "))
                    mPackets << packetBody(line);
                if (take(line))
                    return true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            mProcess.waitForReadyRead(5);
        }
        return false;
    }
    QStringList& packets() { return mPackets; }

private:
    // The packet's bytes, without the line's counter and time stamp.
    static QString packetBody(const QByteArray& line) {
        const QString s = QString::fromUtf8(line);
        const int semi = s.indexOf(QLatin1Char(';'));
        return semi < 0 ? s : s.mid(semi + 1).trimmed();
    }
    QProcess mProcess;
    QByteArray mPending;
    QStringList mPackets;
    long mBase = 0;
    QString mRoot;
};
#endif
