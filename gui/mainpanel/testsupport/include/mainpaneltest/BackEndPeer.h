// The link of a test to the real back-end (tools/doubles/ucsfixture) through a Python frame peer, named
// by the test: the peer starts the back-end on a root of its own, plays the other panels and prints
// "ready <identity base> <root> <back-end log>" once the back-end is up; then it answers commands on
// its standard input with lines. A fixture holds this beside its own base (a temporary root, or the
// toolkit's fixture with the private X server).
//
// A test target that includes this defines PEER_PYTHONPATH, PEER_BUILD, PEER_UCS, PEER_SYSDAEMONS,
// PEER_WORKERS and PEER_CATALOGUE (PEER_UCS empty where the back-end is not built: the tests skip).
#pragma once

#include <ptc/ModuleId.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace peertest {

// Runs the Qt event loop until done() holds or the guard has passed; the result of done().
template <class F> bool waitFor(F done, int guardMs = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > guardMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::usleep(500);
    }
    return true;
}

class BackEndPeer {
protected:
    static bool backEndBuilt() { return !QString::fromLatin1(PEER_UCS).isEmpty(); }

    // Starts the peer and waits for its back-end; this process then talks at the back-end's identity
    // block. The peer's temporary files go to tmpDir. A GUI test keeps its private X server from the
    // peer (keepDisplay false), so the back-end's programs never open windows on it.
    ::testing::AssertionResult startPeer(const QString& script, const QString& tmpDir, bool keepDisplay) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PYTHONPATH", PEER_PYTHONPATH);
        env.insert("ORVANTA_BUILD", PEER_BUILD);
        env.insert("UCS_PROGRAM", PEER_UCS);
        env.insert("SYSDAEMONS", PEER_SYSDAEMONS);
        env.insert("PTC_WORKERS", PEER_WORKERS);
        env.insert("PTC_CATALOGUE", PEER_CATALOGUE);
        // The peer's back-end makes its own root; this process keeps the test's.
        for (const char* v : {"QV_ROOT", "QV_PREFIX", "QV_DATA", "PTC_TEST_IDENTITY_BASE"})
            env.remove(QString::fromLatin1(v));
        if (!keepDisplay)
            env.remove("DISPLAY");
        QDir().mkpath(tmpDir);
        env.insert("TMPDIR", tmpDir);
        peer_.setProcessEnvironment(env);
        peer_.setProgram("/usr/bin/python3");
        peer_.setArguments({script});
        peer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer_.start();
        if (!peer_.waitForStarted(30000))
            return ::testing::AssertionFailure() << "the peer did not start: " << script.toStdString();
        const QString ready = line("ready ", 180000);
        if (ready.isEmpty())
            return ::testing::AssertionFailure() << "the back-end did not start";
        const QStringList words = ready.split(' ');
        backEndRoot_ = words.value(2);
        backEndLog_ = words.value(3);
        PTC::setIdentityBase(words.value(1).toLong());
        return ::testing::AssertionSuccess();
    }

    // Asks the peer to end (it stops the back-end) and waits for it; kills it after the guard.
    void stopPeer() {
        if (peer_.state() == QProcess::NotRunning)
            return;
        peer_.write("quit\n");
        peer_.closeWriteChannel();
        if (!peer_.waitForFinished(90000))
            peer_.kill();
    }

    void command(const QString& c) { peer_.write((c + "\n").toUtf8()); }

    void readLines() {
        while (peer_.canReadLine())
            lines_ << QString::fromUtf8(peer_.readLine()).trimmed();
    }

    // The next line of the peer that starts with prefix (other lines are kept); empty after the guard.
    QString line(const QString& prefix, int guardMs = 60000) {
        QString found;
        waitFor(
            [&] {
                readLines();
                for (int i = 0; i < lines_.size(); ++i) {
                    if (lines_[i].startsWith(prefix)) {
                        found = lines_.takeAt(i);
                        return true;
                    }
                }
                peer_.waitForReadyRead(20);
                return false;
            },
            guardMs);
        return found;
    }

    // Lines of the back-end's log that contain part.
    int backEndLogLinesWith(const QString& part) const {
        QFile f(backEndLog_);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return QString::fromUtf8(f.readAll()).count(part);
    }

    // The first file of that name the back-end stored below the folder under of its root; "" when none.
    QString storedFile(const QString& name, const QString& under = QStringLiteral("/orvanta")) const {
        QDirIterator it(backEndRoot_ + under, {name}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    // What xmllint makes of an XPath expression over the file; "" when it refuses the file.
    static QString xpath(const QString& file, const QString& expr) {
        QProcess lint;
        lint.start("xmllint", {"--xpath", expr, file});
        if (!lint.waitForFinished(30000) || lint.exitCode() != 0)
            return QString();
        return QString::fromUtf8(lint.readAllStandardOutput()).trimmed();
    }

    // The ids of a stored order ("1,2,#") as xmllint reads the element.
    static std::vector<int> order(const QString& file, const QString& element) {
        std::vector<int> out;
        for (const QString& w : xpath(file, "string(//" + element + ")").split(',', Qt::SkipEmptyParts))
            if (w != "#")
                out.push_back(w.toInt());
        return out;
    }

    // Whether xmllint reads the file as well-formed XML.
    static bool lints(const QString& file) {
        QProcess lint;
        lint.start("xmllint", {"--noout", file});
        return lint.waitForFinished(30000) && lint.exitCode() == 0;
    }

    QProcess peer_;
    QStringList lines_;
    QString backEndRoot_;
    QString backEndLog_;
};

} // namespace peertest
