// The real main controller on the real back-end, for a pane's tests: a Python peer (the test's own
// script) starts the back-end on a seeded root of its own and plays the other panels; this fixture
// starts the peer, points the process at the back-end's identity block and initializes the main
// controller with the fake renderer binding. The pane's fixture builds its pane on top.
#pragma once

#include "NextTestSupport.h"
#include "ToolkitTestSupport.h"

#include <mainpanelcontrollers/MainController.h>
#include <mainpanelcontrollers/NextController.h>

#include <ptc/ModuleId.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace mainonbackend {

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

class MainOnBackEnd : public vxtest::ToolkitTest {
protected:
    // The peer script that starts the back-end and plays the other panels.
    virtual QString peerScript() const = 0;

    // A pane's fixture calls this first and stops when it failed or skipped.
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        if (QString::fromLatin1(PEER_UCS).isEmpty())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        if (!vxtest::exposedWindow(1, 1))
            GTEST_SKIP() << "needs the private X server";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PYTHONPATH", PEER_PYTHONPATH);
        env.insert("ORVANTA_BUILD", PEER_BUILD);
        env.insert("UCS_PROGRAM", PEER_UCS);
        env.insert("SYSDAEMONS", PEER_SYSDAEMONS);
        env.insert("PTC_WORKERS", PEER_WORKERS);
        env.insert("PTC_CATALOGUE", PEER_CATALOGUE);
        for (const char* v : {"QV_ROOT", "QV_PREFIX", "QV_DATA", "PTC_TEST_IDENTITY_BASE", "DISPLAY"})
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
        NextController::setVideoBindingForTest(&binding_);
        main_ = MainController::getInstance();
        int shown = 0;
        QObject scope; // the connection ends with this function
        QObject::connect(main_, &IMainController::signalCloseStartDialog, &scope, [&] { ++shown; });
        ASSERT_TRUE(main_->initialize());
        ASSERT_TRUE(waitFor([&] { return shown > 0; }, 120000));
    }
    // A pane's fixture drops its pane first, then calls this.
    void TearDown() override {
        MainController::clearInstance();
        NextController::setVideoBindingForTest(nullptr);
        if (peer_.state() != QProcess::NotRunning) {
            peer_.write("quit\n");
            peer_.closeWriteChannel();
            if (!peer_.waitForFinished(90000))
                peer_.kill();
        }
        vxtest::ToolkitTest::TearDown();
    }

    void command(const QString& c) { peer_.write((c + "\n").toUtf8()); }
    // The next line of the peer that starts with prefix (other lines are kept); empty after the guard.
    QString line(const QString& prefix, int guardMs = 60000) {
        QString found;
        waitFor(
            [&] {
                while (peer_.canReadLine())
                    lines_ << QString::fromUtf8(peer_.readLine()).trimmed();
                for (int i = 0; i < lines_.size(); ++i)
                    if (lines_[i].startsWith(prefix)) {
                        found = lines_.takeAt(i);
                        return true;
                    }
                peer_.waitForReadyRead(20);
                return false;
            },
            guardMs);
        return found;
    }
    // The first file of that name the back-end stored under its data root; "" when none.
    QString storedFile(const QString& name) const {
        QDirIterator it(backEndRoot_ + "/orvanta", {name}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
    static QString xpath(const QString& file, const QString& expr) {
        QProcess lint;
        lint.start("xmllint", {"--xpath", expr, file});
        if (!lint.waitForFinished(30000) || lint.exitCode() != 0)
            return QString();
        return QString::fromUtf8(lint.readAllStandardOutput()).trimmed();
    }

    QProcess peer_;
    QStringList lines_;
    QString backEndRoot_;
    QString backEndLog_;
    nexttest::FakeBinding binding_;
    MainController* main_ = nullptr;
};

} // namespace mainonbackend
