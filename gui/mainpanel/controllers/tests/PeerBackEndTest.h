// The fixture of the controllers' tests against the real back-end (tools/doubles/ucsfixture): a Python
// frame peer, named by the test, starts the back-end on a root of its own and plays the other panel;
// this process runs the controllers in-process on a Qt event loop as the main panel at its endpoint.
// The peer prints "ready <identity base> <root> <back-end log>" once the back-end is up and then
// answers commands on its standard input with lines.
//
// A test target that includes this defines PEER_PYTHONPATH, PEER_BUILD, PEER_UCS, PEER_SYSDAEMONS,
// PEER_WORKERS and PEER_CATALOGUE (PEER_UCS empty where the back-end is not built: the tests skip).
#pragma once

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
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

#include <cerrno>
#include <memory>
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

class PeerBackEndTest : public testing_support::TempRoot {
protected:
    // The peer script that starts the back-end and plays the other end.
    virtual QString peerScript() const = 0;

    void SetUp() override {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char* argv[] = {program_invocation_short_name, nullptr};
            new QCoreApplication(argc, argv);
        }
        if (QString::fromLatin1(PEER_UCS).isEmpty())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"mainpanel");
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
        const QString tmp = QString::fromStdString(tempRoot.root().string()) + "/peer-tmp";
        QDir().mkpath(tmp);
        env.insert("TMPDIR", tmp);
        peer_.setProcessEnvironment(env);
        peer_.setProgram("/usr/bin/python3");
        peer_.setArguments({peerScript()});
        peer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer_.start();
        ASSERT_TRUE(peer_.waitForStarted(30000));
        const QString ready = line("ready ", 180000);
        ASSERT_FALSE(ready.isEmpty()) << "the back-end did not start";
        const QStringList words = ready.split(' ');
        backEndRoot_ = words.value(2);
        backEndLog_ = words.value(3);
        PTC::setIdentityBase(words.value(1).toLong());
        factory_ = std::make_unique<MainPanelFactory>();
        ASSERT_TRUE(factory_->initialize());
    }

    // A test's own fixture clears the controllers it used first, then calls this.
    void TearDown() override {
        factory_.reset();
        if (peer_.state() != QProcess::NotRunning) {
            peer_.write("quit\n");
            peer_.closeWriteChannel();
            if (!peer_.waitForFinished(90000))
                peer_.kill();
        }
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }

    void command(const QString& c) { peer_.write((c + "\n").toUtf8()); }

    // The next line of the peer that starts with prefix (other lines are kept); empty after the guard.
    QString line(const QString& prefix, int guardMs = 60000) {
        QString found;
        waitFor(
            [&] {
                while (peer_.canReadLine())
                    lines_ << QString::fromUtf8(peer_.readLine()).trimmed();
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
    std::unique_ptr<MainPanelFactory> factory_;
};

} // namespace peertest
