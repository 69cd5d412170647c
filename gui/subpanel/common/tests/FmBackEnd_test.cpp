// The file manager controllers against the real back-end: its recording list, read in batches by the
// shared reply receiver through the export controller, equals the listing a ptcpeer client of the same
// service reads independently (fm_backend.py).
#include <subpanelcommon/ISubDiskController.h>
#include <subpanelcommon/ISubExplorerController.h>
#include <subpanelcommon/ISubExportController.h>
#include <subpanelcommon/ISubImportController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// QCoreApplication keeps references to these for its whole life, so they cannot be locals of
// SetUp.
int gArgc = 1;
char gArg0[] = "subpanelcommon_backend_tests";
char* gArgv[] = {gArg0, nullptr};

// Polls the condition while running the event loop, so queued signals and replies can arrive in
// between. The condition is tested before the time, and a slow condition can make the wait longer
// than guardMs.
template <class F> bool waitFor(F done, int guardMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > guardMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the short sleep keeps the loop
        // from using a whole core.
        QThread::usleep(500);
    }
    return true;
}

class FmBackEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made once and left in place, so later tests in the same process find it through
        // instance().
        if (!QCoreApplication::instance())
            new QCoreApplication(gArgc, gArgv);
        if (QString::fromLatin1(FM_UCS).isEmpty())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"subpanel");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PYTHONPATH", FM_PEER_PYTHONPATH);
        env.insert("PYTHONDONTWRITEBYTECODE", "1");
        env.insert("ORVANTA_BUILD", FM_BUILD);
        env.insert("UCS_PROGRAM", FM_UCS);
        env.insert("SYSDAEMONS", FM_SYSDAEMONS);
        env.insert("PTC_WORKERS", FM_WORKERS);
        env.insert("PTC_CATALOGUE", FM_PEER_CATALOGUE);
        // The back-end makes its own root; this process keeps the test's.
        for (const char* v : {"QV_ROOT", "QV_PREFIX", "QV_DATA", "PTC_TEST_IDENTITY_BASE"})
            env.remove(QString::fromLatin1(v));
        const QString tmp = QString::fromStdString(root.root().string()) + "/peer-tmp";
        // The folder must exist before the peer starts, because TMPDIR points to it.
        QDir().mkpath(tmp);
        env.insert("TMPDIR", tmp);
        peer.setProcessEnvironment(env);
        peer.setProgram(FM_PYTHON);
        peer.setArguments({QStringLiteral(FM_BACKEND)});
        // Errors go straight to the test's own output, which leaves standard output to the lines
        // that line() reads.
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start();
        ASSERT_TRUE(peer.waitForStarted(30000));
        const QString ready = line("ready ", 180000);
        ASSERT_FALSE(ready.isEmpty()) << "the back-end did not start";
        // The second word of the ready line is the identity base. It is set before the factory and
        // the controllers are initialized.
        PTC::setIdentityBase(ready.split(' ').value(1).toLong());
        factory = std::make_unique<SubPanelFactory>();
        ASSERT_TRUE(factory->initialize());
        ISubDiskController::getInstance()->initialize(factory.get());
        ISubExplorerController::getInstance()->initialize(factory.get());
        ISubExportController::getInstance()->initialize(factory.get());
        ISubImportController::getInstance()->initialize(factory.get());
    }
    // Runs even when SetUp skipped or failed early, so it has to cope with a null factory and a
    // peer that never started. The controllers hold a plain pointer to the factory and are
    // therefore cleared before it is reset.
    void TearDown() override {
        ISubDiskController::clearInstance();
        ISubExplorerController::clearInstance();
        ISubExportController::clearInstance();
        ISubImportController::clearInstance();
        factory.reset();
        if (peer.state() != QProcess::NotRunning) {
            // Closing its input tells the peer to finish; it is killed only if it is still running
            // after 90 seconds.
            peer.closeWriteChannel();
            if (!peer.waitForFinished(90000))
                peer.kill();
        }
        IPathManagerEx::clearUp();
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }
    // Returns the first output line with the prefix, or an empty string when the time runs out.
    // Lines read before it are dropped, so lines must be asked for in the order the peer prints
    // them: ready, then listing.
    QString line(const QString& prefix, int guardMs) {
        QString found;
        waitFor(
            [&] {
                while (peer.canReadLine()) {
                    const QString l = QString::fromUtf8(peer.readLine()).trimmed();
                    if (l.startsWith(prefix)) {
                        found = l;
                        return true;
                    }
                }
                peer.waitForReadyRead(20);
                return false;
            },
            guardMs);
        return found;
    }

    // Members are destroyed in reverse order, so the peer, whose temporary folder lies under root,
    // goes before root does.
    testing_support::TempRootGuard root;
    QProcess peer;
    std::unique_ptr<SubPanelFactory> factory;
};

TEST_F(FmBackEndTest, TheRecordingListEqualsAnIndependentClientsListing) {
    const QString listing = line("listing ", 60000);
    ASSERT_FALSE(listing.isEmpty());
    // Skips the 8 characters of the prefix, its space included, leaving the JSON text.
    const QJsonArray want = QJsonDocument::fromJson(listing.mid(8).toUtf8()).array();
    ASSERT_EQ(want.size(), 3) << listing.toStdString();

    ISubExportController* exporter = ISubExportController::getInstance();
    // Connected before the first request so that no reply can be missed.
    QSignalSpy done(exporter, &ISubExportController::signalsGetRecodingResourceOK);
    // The client id comes with the registration's reply; the request before it is dropped.
    ASSERT_TRUE(waitFor(
        [&] {
            // Sends the request again about every 500 ms until the signal arrives, for at most
            // about 60 seconds.
            if (done.count() == 0)
                exporter->getRecodingResource();
            return waitFor([&] { return done.count() > 0; }, 500);
        },
        60000));
    const FileManagerDefine::_tagFileParam* got = exporter->getRecodingData();
    ASSERT_NE(got, nullptr);
    // Stops the test on a mismatch, because the loop uses the wanted count to index the received
    // list.
    ASSERT_EQ(static_cast<int>(got->fileList.size()), want.size());
    EXPECT_EQ(got->num, want.size());
    for (int i = 0; i < want.size(); ++i) {
        // Each wanted row is an array in the fixed order id, name, size. The rows are compared by
        // position, so the order of the list is checked as well.
        const QJsonArray w = want[i].toArray();
        const FileManagerDefine::_tagFileInfo& g = got->fileList[static_cast<size_t>(i)];
        EXPECT_EQ(g.iID, w[0].toInt()) << i;
        EXPECT_EQ(QString::fromStdWString(g.wstrName), w[1].toString()) << i;
        EXPECT_EQ(g.iSize, w[2].toInt()) << i;
    }
}

} // namespace
