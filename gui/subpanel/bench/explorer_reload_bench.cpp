// Speed of the explorer's reload (built with -DORVANTA_BENCH=ON, never run by CTest): a 2000-entry
// recording list from the real back-end, from the request to the rows shown with the view state
// restored, beside a ptcpeer client pulling the same 100 batches of 20 from the same back-end in the
// same run (explorer_backend.py), the two in turns for 25 rounds, the one that goes first changing
// from round to round. Goal: the view within twice the bare pull (the median of the rounds' ratios
// view / pull at most 2, with its quartiles).
#include <subpanelfilemanager/FileManagerExplorerFileListWidget.h>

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
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>

#include <benchfigure/RatioRounds.h>

namespace {

constexpr int kEntries = 2000;
constexpr int kRounds = 25;

std::unique_ptr<testing_support::TempRootGuard> gRoot;
QProcess* gPeer = nullptr;
FileManagerExplorerFileListWidget* gList = nullptr;
int gLoads = 0;

template <class F> bool waitFor(F done, int guardMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > guardMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The next line of the back-end script that starts with prefix; empty after the guard.
QString peerLine(const QString& prefix, int guardMs) {
    QString found;
    waitFor(
        [&] {
            while (gPeer->canReadLine()) {
                const QString l = QString::fromUtf8(gPeer->readLine()).trimmed();
                if (l.startsWith(prefix)) {
                    found = l;
                    return true;
                }
            }
            gPeer->waitForReadyRead(5);
            return false;
        },
        guardMs);
    return found;
}

int shownRows() {
    return gList->treeModel()->rowCount();
}

// One reload as the list makes it after a notice: the view state kept, the list asked for, the rows
// shown with the state restored.
bool reload(int guardMs = 60000) {
    const int before = gLoads;
    gList->setState();
    ISubExplorerController::getInstance()->getRecodingResource();
    if (!waitFor([&] { return gLoads > before; }, guardMs))
        return false;
    QCoreApplication::processEvents();
    return shownRows() == kEntries;
}

// Milliseconds of one reload of the view; negative when the list did not arrive whole.
double viewMs() {
    QElapsedTimer t;
    t.start();
    if (!reload())
        return -1;
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Milliseconds of the peer's pull of the same list, as it timed it; negative when it failed.
double pullMs() {
    gPeer->write("pull\n");
    const QStringList words = peerLine("pulled ", 60000).split(' ');
    if (words.size() != 3 || words[1].toInt() != kEntries)
        return -1;
    return words[2].toDouble() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    gRoot = std::make_unique<testing_support::TempRootGuard>();
    j4sys_exit();
    j4sys_init();
    INIT_LOGGING(L"subpanel");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((gRoot->root() / "tmp").string()));
    QApplication app(argc, argv);

    QProcess peer;
    gPeer = &peer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONPATH", BENCH_PYTHONPATH);
    env.insert("PYTHONDONTWRITEBYTECODE", "1");
    env.insert("ORVANTA_BUILD", BENCH_BUILD);
    env.insert("UCS_PROGRAM", BENCH_UCS);
    env.insert("SYSDAEMONS", BENCH_SYSDAEMONS);
    env.insert("PTC_WORKERS", BENCH_WORKERS);
    env.insert("PTC_CATALOGUE", BENCH_CATALOGUE);
    // The back-end makes its own root; this process keeps its own.
    for (const char* v : {"QV_ROOT", "QV_PREFIX", "QV_DATA", "PTC_TEST_IDENTITY_BASE"})
        env.remove(QString::fromLatin1(v));
    const QString tmp = QString::fromStdString(gRoot->root().string()) + "/peer-tmp";
    QDir().mkpath(tmp);
    env.insert("TMPDIR", tmp);
    peer.setProcessEnvironment(env);
    peer.setProgram(BENCH_PYTHON);
    peer.setArguments({QStringLiteral(BENCH_BACKEND)});
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start();
    int rc = 1;
    const QString ready = peer.waitForStarted(30000) ? peerLine("ready ", 300000) : QString();
    if (ready.isEmpty()) {
        std::fprintf(stderr, "the back-end did not start\n");
    } else {
        PTC::setIdentityBase(ready.split(' ').value(1).toLong());
        auto factory = std::make_unique<SubPanelFactory>();
        if (factory->initialize()) {
            ISubDiskController::getInstance()->initialize(factory.get());
            ISubExportController::getInstance()->initialize(factory.get());
            ISubImportController::getInstance()->initialize(factory.get());
            ISubExplorerController* explorer = ISubExplorerController::getInstance();
            explorer->initialize(factory.get());
            QFont font;
            font.setPixelSize(24);
            auto list = std::make_unique<FileManagerExplorerFileListWidget>(&font, nullptr);
            gList = list.get();
            list->setCurrView(FileManagerDefine::INFO_TYPE_RECORDING);
            // As the category view does: the delivered list shown.
            QObject::connect(explorer, &ISubExplorerController::signalsGetRecodingResourceOK, list.get(),
                             [&] {
                                 list->setFileSource(explorer->getRecodingData());
                                 ++gLoads;
                             });
            list->show();
            // The client id comes with the registration's reply; requests before it are dropped.
            waitFor([&] { return reload(2000); }, 60000);
            if (shownRows() != kEntries) {
                std::fprintf(stderr, "the first load did not arrive whole: %d rows after %d loads\n",
                             shownRows(), gLoads);
            } else {
                // A state worth restoring: sorted by name, a row current, scrolled down.
                list->treeView()->sortByColumn(0, Qt::AscendingOrder);
                list->treeView()->setCurrentIndex(list->treeModel()->index(kEntries / 2, 0));
                benchfigure::RatioRounds figure(benchfigure::Goal::atMost(2.0));
                bool failed = false;
                for (int r = 0; r < kRounds && !failed; ++r) {
                    double view = 0, pull = 0;
                    if (r % 2 == 0) {
                        view = viewMs();
                        pull = pullMs();
                    } else {
                        pull = pullMs();
                        view = viewMs();
                    }
                    failed = view < 0 || pull < 0;
                    if (failed) {
                        std::fprintf(stderr, "round %d: %s\n", r + 1,
                                     view < 0 ? "the list did not arrive whole" : "the peer's pull failed");
                        break;
                    }
                    figure.add(view, pull);
                    std::printf("round %d: view %.1f ms, pull %.1f ms, view / pull %.2f\n", r + 1, view, pull,
                                view / pull);
                }
                if (!failed) {
                    figure.print(
                        "explorer reload, 2000 recordings in 100 batches, ms (peer: ptcpeer client pull)", 1);
                    rc = 0;
                }
            }
            list.reset();
            ISubDiskController::clearInstance();
            ISubExplorerController::clearInstance();
            ISubExportController::clearInstance();
            ISubImportController::clearInstance();
        }
        factory.reset();
    }
    peer.closeWriteChannel();
    if (!peer.waitForFinished(90000))
        peer.kill();
    IPathManagerEx::clearUp();
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_exit();
    gRoot.reset();
    return rc;
}
