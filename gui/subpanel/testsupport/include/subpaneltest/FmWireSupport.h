// The file manager controllers in-process on a Qt event loop, at the sub panel's identity, against
// the Python peer fm_peer.py at the back-end's and the media service's identities: what the peer
// received comes back as JSON lines, what it is told to send is given as JSON.
#pragma once

#include <subpanelcommon/ISubDiskController.h>
#include <subpanelcommon/ISubExplorerController.h>
#include <subpanelcommon/ISubExportController.h>
#include <subpanelcommon/ISubImportController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <fixtures/TempRoot.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class VXTickSource;

namespace fmtest {

// Runs the Qt event loop until done() holds or the guard has passed; the result of done().
template <class F> bool waitFor(F done, int guardMs = 30000);

class Peer {
public:
    bool start(long base);
    void stop();
    // Sends one command (see fm_peer.py).
    void send(const QJsonObject& command);
    void reply(const char* to, const char* method, const QJsonObject& values, const QJsonObject& words = {});
    // The next line that starts with prefix (earlier other lines are kept); empty after the guard.
    QString line(const QString& prefix, int guardMs = 30000);
    // The items of the next call of that method (the JSON after "call <iface> <method> ").
    QJsonObject call(const char* iface, const char* method, int guardMs = 30000);
    // Whether a call of that method arrives within the guard.
    bool noCall(const char* iface, const char* method, int guardMs = 300);
    // The lines not taken yet, for failure messages.
    std::string pending();

private:
    void pump();
    QProcess mProcess;
    QStringList mLines;
};

// Log lines that reached the system log hook since the last clear.
int logLinesWith(const std::string& part);
void clearLog();
std::string allLog();

class FmWireTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    testing_support::TempRootGuard root;
    Peer peer;
    std::unique_ptr<SubPanelFactory> factory;
    ISubDiskController* disk = nullptr;
    ISubExplorerController* explorer = nullptr;
    ISubExportController* exporter = nullptr;
    ISubImportController* importer = nullptr;
};

QJsonObject fileRecord(int id, const QString& name, int size = 1);
QJsonArray records(int firstId, int count);

} // namespace fmtest

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template <class F> bool fmtest::waitFor(F done, int guardMs) {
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
