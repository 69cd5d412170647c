/*
 * Drives the file manager controllers against a Python peer that talks in text lines over its
 * stdin and stdout. Commands go out as one-line JSON; lines coming back are queued, and a test
 * takes the first one with a given prefix while the others stay for later. The fixture brings up
 * the data folders, logging, the peer, the factory and the controllers in that order, and waits
 * for the controllers' first messages before the test body starts. Log lines are caught by a hook
 * into a process-wide list that each set-up empties.
 */
#include <subpaneltest/FmWireSupport.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <fixtures/FreePort.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QJsonDocument>

#include <filesystem>
#include <mutex>

namespace fmtest {

namespace {
// Guards gLines in the hook and in each reader, so the hook may be called from a thread other than
// the test's.
std::mutex gLock;
std::vector<std::string> gLines;

void hook(int, const char* line, void*) {
    std::lock_guard<std::mutex> g(gLock);
    gLines.emplace_back(line);
}
} // namespace

// Counts lines, not occurrences: a line holding the part twice adds 1.
int logLinesWith(const std::string& part) {
    std::lock_guard<std::mutex> g(gLock);
    int n = 0;
    for (const auto& l : gLines)
        n += l.find(part) != std::string::npos;
    return n;
}

std::string allLog() {
    std::lock_guard<std::mutex> g(gLock);
    std::string all;
    for (const auto& l : gLines)
        all += l + "\n";
    return all;
}

void clearLog() {
    std::lock_guard<std::mutex> g(gLock);
    gLines.clear();
}

// False if the process does not start within 30 s or prints no "ready" within 60 s. The base
// travels as an argument, not through the environment.
bool Peer::start(long base) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONPATH", FM_PEER_PYTHONPATH);
    env.insert("PYTHONDONTWRITEBYTECODE", "1");
    env.insert("PTC_CATALOGUE", FM_PEER_CATALOGUE);
    mProcess.setProcessEnvironment(env);
    mProcess.setProgram(FM_PYTHON);
    mProcess.setArguments({QStringLiteral(FM_PEER), QString::number(base)});
    mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mProcess.start();
    if (!mProcess.waitForStarted(30000))
        return false;
    return !line("ready", 60000).isEmpty();
}

void Peer::stop() {
    // Makes a second call, or one after a failed start, do nothing.
    if (mProcess.state() == QProcess::NotRunning)
        return;
    mProcess.write("{\"cmd\": \"quit\"}\n");
    mProcess.closeWriteChannel();
    if (!mProcess.waitForFinished(30000))
        mProcess.kill();
}

void Peer::send(const QJsonObject& command) {
    // The compact form has no line breaks, which matters because a newline ends the command.
    mProcess.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + "\n");
    mProcess.waitForBytesWritten(10000);
}

void Peer::reply(const char* to, const char* method, const QJsonObject& values, const QJsonObject& words) {
    QJsonObject c{{"to", to}, {"method", method}, {"values", values}};
    if (!words.isEmpty())
        c["words"] = words;
    send(c);
    // Waits for the peer's confirmation and takes it off the queue, so replies leave in the order
    // of the calls and their "sent" lines do not pile up.
    line(QStringLiteral("sent ") + method);
}

void Peer::pump() {
    // canReadLine() holds only for a complete line; a partial one stays in the process's buffer
    // until its end arrives.
    while (mProcess.canReadLine())
        mLines << QString::fromUtf8(mProcess.readLine()).trimmed();
}

QString Peer::line(const QString& prefix, int guardMs) {
    QString found;
    waitFor(
        [&] {
            pump();
            for (int i = 0; i < mLines.size(); ++i) {
                if (mLines[i].startsWith(prefix)) {
                    // Taking the line out means each one answers a single request, so two equal
                    // calls need two lines from the peer.
                    found = mLines.takeAt(i);
                    return true;
                }
            }
            mProcess.waitForReadyRead(5);
            return false;
        },
        guardMs);
    return found;
}

QJsonObject Peer::call(const char* iface, const char* method, int guardMs) {
    // The space at the end keeps a method from matching a longer name that begins the same way.
    const QString prefix = QStringLiteral("call %1 %2 ").arg(iface, method);
    const QString l = line(prefix, guardMs);
    if (l.isEmpty())
        return QJsonObject{{"missing", true}};
    return QJsonDocument::fromJson(l.mid(prefix.size()).toUtf8()).object();
}

// True when no such call came, which takes the whole guard to establish. A call that does arrive
// gives false and is removed from the queue.
bool Peer::noCall(const char* iface, const char* method, int guardMs) {
    return line(QStringLiteral("call %1 %2 ").arg(iface, method), guardMs).isEmpty();
}

std::string Peer::pending() {
    pump();
    return mLines.join("\n").toStdString();
}

QJsonObject fileRecord(int id, const QString& name, int size) {
    return QJsonObject{{"iID", id},
                       {"iParentID", -1},
                       {"wstrName", name},
                       {"wstrThumbnailPath", "/thumb/" + name},
                       {"wstrFilePath", "/files/" + name},
                       {"iSize", size},
                       {"bIsFolder", false},
                       {"iYear", 2026},
                       {"iMonth", 1},
                       {"iDay", 2},
                       {"iHour", 3},
                       {"iMinute", 4},
                       {"iSecond", 5}};
}

// records(5, 2) gives clip5 and clip6 with ids and sizes 5 and 6, so each entry can be told apart
// by any of the three; a count of 0 gives an empty array.
QJsonArray records(int firstId, int count) {
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(fileRecord(firstId + i, QStringLiteral("clip%1").arg(firstId + i), firstId + i));
    return a;
}

void FmWireTest::SetUp() {
    // The data folders as the installed system names them (the still folder lies under "tmp").
    std::filesystem::create_directories(root.data() / "defaultuser");
    // copy_file does not create folders, so the directory has to exist first.
    std::filesystem::copy_file(FM_PATHINFO, root.data() / "defaultuser" / "PathInfo.xml");
    j4sys_exit();
    j4sys_init();
    j4sys_set_log_hook(hook, nullptr);
    INIT_LOGGING(L"subpanel");
    // Drops the lines of earlier tests and of opening the log, so each test counts from zero.
    clearLog();
    const long base = fixtures::freeIdentityBase();
    ASSERT_GT(base, 0);
    PTC::setIdentityBase(base);
    ASSERT_TRUE(peer.start(base)) << "the Python peer did not start";
    factory = std::make_unique<SubPanelFactory>();
    ASSERT_TRUE(factory->initialize());
    // As the shell's main controller does: disk, explorer, export, import.
    disk = ISubDiskController::getInstance();
    explorer = ISubExplorerController::getInstance();
    exporter = ISubExportController::getInstance();
    importer = ISubImportController::getInstance();
    disk->initialize(factory.get());
    explorer->initialize(factory.get());
    exporter->initialize(factory.get());
    importer->initialize(factory.get());
    // These three take the controllers' opening messages off the queue, so a test does not mistake
    // them for an effect of its own. Their order of arrival does not matter, since other lines are
    // kept.
    ASSERT_FALSE(peer.line("notify IFileManagerController 11").isEmpty());
    ASSERT_FALSE(peer.line("notify IRemoteDeviceController 12").isEmpty());
    ASSERT_FALSE(peer.call("IMediaDiscovererService", "getSupportedExtensions").contains("missing"))
        << peer.pending();
}

void FmWireTest::TearDown() {
    // The controllers go before the factory they were initialized with, and the peer outlives
    // both. The log hook is removed only after logging has closed, so closing lines are still
    // caught.
    ISubDiskController::clearInstance();
    ISubExplorerController::clearInstance();
    ISubExportController::clearInstance();
    ISubImportController::clearInstance();
    factory.reset();
    peer.stop();
    IPathManagerEx::clearUp();
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_set_log_hook(nullptr, nullptr);
    j4sys_exit();
}

} // namespace fmtest
