// The service-log list in batches, the export to a USB folder under the test root (checked with
// unzip and bzip2), the operator's choices, a device removed during the copy, and the batched replies
// as a panel reads them (Python's msgpack).
#include <fixtures/system/SystemSetupFixture.h>

#include <cmnfw/PathManagerEx.h>
#include <ptc/StubSupport.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "ptc_records_SystemSetupDef.h"

namespace fs = std::filesystem;
using namespace SystemSetupDef;
using ssfakes::Panel;

namespace {

// Returns what the command writes to standard output; error output is caught only if the command
// redirects it. The status is the one from pclose, 0 when the command exits with 0. If popen
// fails, the status is left alone, which is why callers start it at -1.
std::string shell(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    if (!f)
        return out;
    char buf[512];
    // fgets stops at a line end or after 511 characters. A longer line arrives in pieces, which
    // are simply joined again.
    while (fgets(buf, sizeof buf, f))
        out += buf;
    const int s = pclose(f);
    if (status)
        *status = s;
    return out;
}

// Makes one shell word of any text. Inside single quotes just the quote itself is special, so it
// is written as close, escaped quote, reopen: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Polls every 5 ms and gives up after 30 seconds, so a hanging export fails the test instead of
// blocking it. The condition runs on the test's thread while the export reports from another, so
// it must read through functions that lock.
bool waitUntil(const std::function<bool()>& cond) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The fixed seed gives the same bytes on each run. Such bytes hardly compress, so an archive stays
// about as large as the logs put into it.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(gen() & 0xff);
    return s;
}

// What the export thread reports, for the tests that drive it directly.
class Receiver : public IExportReceiver {
public:
    // Runs on the export thread while the test polls from its own, so both sides take the mutex.
    // The readers below return copies, which stay valid after the lock is released.
    void exportProcessNotify(tagSystemLogExportProcessParam p) override {
        std::lock_guard<std::mutex> lock(m);
        progress.push_back(p.iPercent);
    }
    void getLogExportError(tagServiceLogErrorMsgParam p, int) override {
        std::lock_guard<std::mutex> lock(m);
        messages.push_back(p.iErrorType);
        names.push_back(p.wstrFileName);
    }
    std::vector<int> progressSeen() {
        std::lock_guard<std::mutex> lock(m);
        return progress;
    }
    std::vector<int> messagesSeen() {
        std::lock_guard<std::mutex> lock(m);
        return messages;
    }
    std::mutex m;
    std::vector<int> progress, messages;
    std::vector<std::wstring> names;
};

} // namespace

// The device folder and the export folder lie side by side under the USB path. A test can remove
// the device and still look into the export folder for a file left behind.
class SystemSetupLogs : public SystemSetupFixture {
protected:
    void SetUp() override {
        // GoogleTest calls just the most derived SetUp, so the base version has to be called here,
        // before its test root is used.
        SystemSetupFixture::SetUp();
        usb = tempRoot.root() / "media/usb0";
        device = usb / "device";
        target = usb / "export";
        fs::create_directories(device);
        fs::create_directories(target);
        // The data root's tmp folder, where the archive is packed.
        fs::create_directories(
            CommonFunction::wstringToStringType(IPathManagerEx::getInstance()->getTmpPath()));
    }
    fs::path log(const std::string& name) { return tempRoot.sys("/var/log/" + name); }
    void writeLog(const std::string& name, const std::string& bytes) { tempRoot.writeFile(log(name), bytes); }
    // The index has one line per rotated log: file name, start date and time, end date and time.
    // The spans that name the archives come from these dates.
    void writeIndex(const std::string& text) { tempRoot.writeFile(log("loglist"), text); }
    // The two rotated logs of 2014-12-24 09:30 to 2014-12-26 08:00, and the operation log of one day.
    void twoRotatedLogs() {
        writeIndex("syslog-20141225.bz2 2014/12/24 09:30 2014/12/25 10:15\n"
                   "syslog-20141226.bz2 2014/12/25 10:15 2014/12/26 08:00\n");
        writeLog("syslog-20141225.bz2", randomBytes(9000, 1));
        writeLog("syslog-20141226.bz2", randomBytes(7000, 2));
        // The operation log has no line in the index. The export finds it through the date it
        // shares with syslog-20141225.
        writeLog("j4_ope.log-20141225.bz2", randomBytes(300, 3));
    }
    // Builds the list, fetches up to 100 entries and returns their ids. The list has to be
    // initialized before entries can be fetched. The recorded replies are cleared at the end, so
    // that later checks see just those of the export.
    std::vector<int> logIds(Panel& p) {
        manager->initializeLogList(p.id);
        manager->getLogList({p.id, 0, 100});
        std::vector<int> ids;
        for (const auto& b : p.callback->args<tagLogParam>("getLogListCallBack"))
            for (const auto& item : b.items)
                ids.push_back(item.iID);
        p.callback->clear();
        return ids;
    }
    tagLogFileIDList exportRequest(int id, const std::vector<int>& ids) {
        tagLogFileIDList r;
        r.iClientID = id;
        r.ids = ids;
        r.wstrExportPath = CommonFunction::stringToWstring(target.string());
        // The tests pass the path of the device folder as the device id; removing that folder is
        // what makes the device count as gone.
        r.wstrDeviceUUID = CommonFunction::stringToWstring(device.string());
        return r;
    }
    // The types the tests expect are 0 for a finished export, 5 when no known log was asked for, 6
    // when the target exists and 11 when the device is gone. They come as replies to the
    // requester, while progress comes as notifications.
    std::vector<int> errorTypes(Panel& p) {
        std::vector<int> out;
        for (const auto& e : p.callback->args<tagServiceLogErrorMsgParam>("serviceLogErrorCallBack"))
            out.push_back(e.iErrorType);
        return out;
    }
    // The values run from 0 to 100, with 200 as the mark of a finished export. Tests wait for 200
    // because 100 is reported before the end.
    std::vector<int> progress(Panel& p) {
        std::vector<int> out;
        for (const auto& e : p.notify->args<tagSystemLogExportProcessParam>("exportLogNotify"))
            out.push_back(e.iPercent);
        return out;
    }
    // The order of a directory iterator is unspecified. The tests therefore compare the result
    // with an empty list or a single name; more names would need sorting first.
    std::vector<std::string> filesIn(const fs::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        return out;
    }
    fs::path usb, device, target;
};

TEST_F(SystemSetupLogs, BatchesOfTwelveEntries) {
    std::string index;
    // One log per day gives twelve entries with ids 1 to 12 in date order. Position 10 therefore
    // starts at id 11.
    for (int d = 1; d <= 12; ++d) {
        char name[64], line[128];
        std::snprintf(name, sizeof name, "syslog-201412%02d.bz2", d);
        std::snprintf(line, sizeof line, "%s 2014/12/%02d 00:00 2014/12/%02d 23:59\n", name, d, d);
        index += line;
        writeLog(name, std::string(100 * d, 'x'));
    }
    writeIndex(index);
    make();
    Panel& p = addPanel();
    manager->initializeLogList(p.id);
    EXPECT_EQ(std::vector<int>{12}, p.callback->args<int>("initializeLogListCallBack"));
    // The fields are client id, start position and number wanted. From position 10 five are wanted
    // but two are left, so 2 are sent and 0 remain. Position 12 is exactly the end and 13 is past
    // it. The four requests bring three replies.
    manager->getLogList({p.id, 10, 5});
    manager->getLogList({p.id, 12, 5});
    manager->getLogList({p.id, 13, 5});
    manager->getLogList({p.id, 0, 0});
    const auto batches = p.callback->args<tagLogParam>("getLogListCallBack");
    ASSERT_EQ(3u, batches.size());
    EXPECT_EQ(2, batches[0].iSendNum);
    EXPECT_EQ(0, batches[0].iRemainNum);
    EXPECT_EQ(10, batches[0].iTransPos);
    ASSERT_EQ(2u, batches[0].items.size());
    EXPECT_EQ(11, batches[0].items[0].iID);
    EXPECT_EQ(12, batches[0].items[1].iID);
    // Each entry carries its date text.
    EXPECT_EQ(0u, batches[0].items[1].wstrFileName.find(L"2014/12/"));
    EXPECT_EQ(0, batches[1].iSendNum);
    EXPECT_TRUE(batches[1].items.empty());
    // The request for no entries from position 0 sends nothing and reports all twelve as
    // remaining.
    EXPECT_EQ(0, batches[2].iSendNum);
    EXPECT_EQ(12, batches[2].iRemainNum);
}

TEST_F(SystemSetupLogs, ExportNamesTheArchiveAfterTheSpanOfItsLogs) {
    twoRotatedLogs();
    make();
    Panel& p = addPanel();
    const auto ids = logIds(p);
    ASSERT_EQ(2u, ids.size());
    // Unknown ids are skipped.
    manager->exportLogFiles(exportRequest(p.id, {ids[1], 99, ids[0]}));
    ASSERT_TRUE(waitUntil([&] { return !progress(p).empty() && progress(p).back() == 200; }));
    // The ids are passed in reverse order, yet the name runs from the earliest start, 2014/12/24
    // 09:30, to the latest end, 2014/12/26 08:00, with the separators dropped.
    const fs::path zip = target / "201412240930_201412260800.zip";
    ASSERT_TRUE(fs::exists(zip));
    // The archive must be alone in the folder, so no working file of the copy may remain beside
    // it.
    EXPECT_EQ(std::vector<std::string>{"201412240930_201412260800.zip"}, filesIn(target));
    int status = -1;
    shell("unzip -t " + quote(zip.string()) + " >/dev/null 2>&1", &status);
    EXPECT_EQ(0, status);
    const std::string names = shell("unzip -Z1 " + quote(zip.string()));
    // Entries are stored by bare file name; a slash would mean that the log folder's path had gone
    // into the archive.
    EXPECT_EQ(std::string::npos, names.find('/'));
    EXPECT_NE(std::string::npos, names.find("syslog-20141225.bz2"));
    EXPECT_NE(std::string::npos, names.find("syslog-20141226.bz2"));
    EXPECT_NE(std::string::npos, names.find("j4_ope.log-20141225.bz2"));
    // This is read without another wait, so the closing message 0 has to be there by the time
    // progress 200 is seen.
    EXPECT_EQ(std::vector<int>{0}, errorTypes(p));
    // Progress starts at 0, rises and ends with 200.
    const auto seen = progress(p);
    EXPECT_EQ(0, seen.front());
    // The comparison starts with the third value, so the second may repeat the 0, and it stops
    // before the final 200. The value just before that one must be 100.
    for (size_t i = 2; i + 1 < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_EQ(100, seen[seen.size() - 2]);
}

TEST_F(SystemSetupLogs, AnExistingTargetWaitsAndSkipLeavesItUntouched) {
    twoRotatedLogs();
    const fs::path zip = target / "201412240930_201412260800.zip";
    // The file has the very name the export will build from the two logs, which is what brings up
    // the question to the operator.
    tempRoot.writeFile(zip, "the operator's own file");
    make();
    Panel& p = addPanel();
    manager->exportLogFiles(exportRequest(p.id, logIds(p)));
    ASSERT_TRUE(waitUntil([&] { return !errorTypes(p).empty(); }));
    EXPECT_EQ(std::vector<int>{6}, errorTypes(p));
    EXPECT_EQ(L"201412240930_201412260800",
              p.callback->args<tagServiceLogErrorMsgParam>("serviceLogErrorCallBack")[0].wstrFileName);
    manager->exportLogExistErrorSkipOne(p.id);
    // The stop comes before the folder is examined. It also removes the thread object, as the null
    // pointer below shows, so nothing can write to the target during the checks.
    manager->exportLogStop(p.id);
    EXPECT_EQ(nullptr, manager->exportThread());
    EXPECT_EQ("the operator's own file", tempRoot.readFile(zip));
    EXPECT_EQ(std::vector<std::string>{zip.filename().string()}, filesIn(target));
    for (int v : progress(p))
        EXPECT_NE(200, v);
}

TEST_F(SystemSetupLogs, OverwriteReplacesTheTargetWhole) {
    twoRotatedLogs();
    const fs::path zip = target / "201412240930_201412260800.zip";
    tempRoot.writeFile(zip, "old");
    make();
    Panel& p = addPanel();
    manager->exportLogFiles(exportRequest(p.id, logIds(p)));
    ASSERT_TRUE(waitUntil([&] { return !errorTypes(p).empty(); }));
    // The answer is sent after error 6 has arrived, when the export is waiting for it. The wait
    // below then covers the rest of the export.
    manager->exportLogExistErrorOverWriteOne(p.id);
    ASSERT_TRUE(waitUntil([&] { return !progress(p).empty() && progress(p).back() == 200; }));
    int status = -1;
    shell("unzip -t " + quote(zip.string()) + " >/dev/null 2>&1", &status);
    EXPECT_EQ(0, status);
    // The question comes first and the success message second; overwriting is not reported as a
    // further error.
    EXPECT_EQ((std::vector<int>{6, 0}), errorTypes(p));
    EXPECT_EQ(std::vector<std::string>{zip.filename().string()}, filesIn(target));
}

TEST_F(SystemSetupLogs, NoKnownLogReportsAnErrorNotAnArchive) {
    twoRotatedLogs();
    make();
    Panel& p = addPanel();
    // Called for its effect: it builds the list, so that 77 is an unknown id in a filled list and
    // not a request against an empty one.
    logIds(p);
    manager->exportLogFiles(exportRequest(p.id, {77}));
    ASSERT_TRUE(waitUntil([&] { return !errorTypes(p).empty(); }));
    EXPECT_EQ(std::vector<int>{5}, errorTypes(p));
    // Stopping first makes sure that the empty folder checked next is the final state and not just
    // an early one.
    manager->exportLogStop(p.id);
    EXPECT_TRUE(filesIn(target).empty());
    for (int v : progress(p))
        EXPECT_NE(200, v);
}

TEST_F(SystemSetupLogs, ASecondExportReplacesTheFirstObject) {
    twoRotatedLogs();
    const fs::path zip = target / "201412240930_201412260800.zip";
    tempRoot.writeFile(zip, "keep");
    make();
    Panel& p = addPanel();
    const auto ids = logIds(p);
    manager->exportLogFiles(exportRequest(p.id, ids));
    ASSERT_TRUE(waitUntil([&] { return !errorTypes(p).empty(); }));
    // The first export is still waiting for an answer to error 6 when the second request arrives.
    SystemSetupServiceExportThread* first = manager->exportThread();
    manager->exportLogFiles(exportRequest(p.id, ids));
    // The new pointer is not compared with the first, since the new object may be given the
    // address of the freed one. The proof of a second export is its own error 6, the second
    // message waited for below.
    EXPECT_NE(nullptr, manager->exportThread());
    (void)first;
    ASSERT_TRUE(waitUntil([&] { return errorTypes(p).size() == 2; }));
    manager->exportLogStop(p.id);
    EXPECT_EQ("keep", tempRoot.readFile(zip));
}

// ---- the export thread on its own ----

class ExportThread : public SystemSetupLogs {
protected:
    // Builds an export object without the manager. It holds a plain pointer to the receiver, so
    // the tests declare the receiver first; locals are destroyed in reverse order, and the thread
    // goes before the object it reports to.
    std::unique_ptr<SystemSetupServiceExportThread> thread(Receiver& r) {
        auto t = std::make_unique<SystemSetupServiceExportThread>();
        t->registerFileManager(&r);
        t->setExportTargetPath(CommonFunction::stringToWstring(target.string()));
        t->setExportDeviceUUID(CommonFunction::stringToWstring(device.string()));
        return t;
    }
};

TEST_F(ExportThread, DeviceRemovedDuringTheCopyLeavesNoPartialFile) {
    // The content hardly compresses, so the archive is large enough to reach the first full block.
    // With a smaller one the hook below would not fire.
    writeLog("syslog-20141225.bz2", randomBytes(30000, 4));
    Receiver r;
    auto t = thread(r);
    t->pushExportPath(CommonFunction::stringToWstring(log("syslog-20141225.bz2").string()),
                      L"2014/12/24 09:30 2014/12/25 10:15");
    const fs::path dev = device;
    // The hook gets the number of bytes written so far, so the comparison holds once, after the
    // first block. It captures the path by value because it is called later, from the export.
    t->setBlockHook([dev](long long written) {
        if (written == SystemSetupServiceExportThread::kBlockSize)
            fs::remove_all(dev);
    });
    t->startThread(1);
    ASSERT_TRUE(waitUntil([&] { return !r.messagesSeen().empty(); }));
    EXPECT_EQ(std::vector<int>{11}, r.messagesSeen());
    t->stopThread();
    // The export folder is outside the removed device folder and still exists, so a partly copied
    // archive would show up here.
    EXPECT_TRUE(filesIn(target).empty());
    for (int v : r.progressSeen())
        EXPECT_NE(200, v);
}

TEST_F(ExportThread, AnObjectDroppedWhileWaitingForTheOperatorStops) {
    writeLog("syslog-20141225.bz2", randomBytes(5000, 5));
    // The device is gone before the export starts, so error 11 comes without a copy having begun,
    // and the thread then waits for an answer that this test does not give.
    fs::remove_all(device);
    Receiver r;
    auto t = thread(r);
    t->pushExportPath(CommonFunction::stringToWstring(log("syslog-20141225.bz2").string()),
                      L"2014/12/24 09:30 2014/12/25 10:15");
    t->startThread(1);
    ASSERT_TRUE(waitUntil([&] { return !r.messagesSeen().empty(); }));
    EXPECT_EQ(std::vector<int>{11}, r.messagesSeen());
    EXPECT_FALSE(t->isRunning());
    t.reset(); // returns: the waiting thread is stopped, not waited for
    EXPECT_TRUE(filesIn(target).empty());
}

TEST_F(ExportThread, CurrentLogsGoInCompressed) {
    writeLog("syslog", "current system log\n");
    writeLog("j4_ope.log", "operator pressed take\n");
    Receiver r;
    auto t = thread(r);
    // Just the system log is pushed; the current operation log has to join it by itself. The date
    // text has a readable start and no readable end, so the test checks the start of the archive's
    // name and takes the rest as it comes.
    t->pushExportPath(CommonFunction::stringToWstring(log("syslog").string()), L"2014/12/24 09:30_x");
    t->startThread(1);
    ASSERT_TRUE(waitUntil([&] { return !r.progressSeen().empty() && r.progressSeen().back() == 200; }));
    t->stopThread();
    const auto files = filesIn(target);
    ASSERT_EQ(1u, files.size());
    EXPECT_EQ(0u, files[0].find("201412240930_"));
    const fs::path zip = target / files[0];
    // The order of entries in the archive does not matter, hence the sort. Both logs must have
    // gained the .bz2 ending.
    EXPECT_EQ("j4_ope.log.bz2\nsyslog.bz2\n", shell("unzip -Z1 " + quote(zip.string()) + " | sort"));
    const fs::path out = tempRoot.root() / "unpacked";
    fs::create_directories(out);
    shell("unzip -q " + quote(zip.string()) + " -d " + quote(out.string()));
    int status = -1;
    shell("bzip2 -t " + quote((out / "syslog.bz2").string()) + " 2>&1", &status);
    EXPECT_EQ(0, status);
    // The text must come back unchanged, including its line end; a test of the compressed file
    // alone would not show a wrong or empty content.
    EXPECT_EQ("current system log\n", shell("bzip2 -dc " + quote((out / "syslog.bz2").string())));
    // The compressed copies were moved into the archive; the logs stay.
    EXPECT_FALSE(fs::exists(log("syslog.bz2")));
    EXPECT_FALSE(fs::exists(log("j4_ope.log.bz2")));
    EXPECT_TRUE(fs::exists(log("syslog")));
}

TEST_F(ExportThread, NamesAreArchivedLiterally) {
    // The name holds a blank, a semicolon and a command substitution. If it were pasted into a
    // shell command line, touch would run and create a file x.
    const std::string hostile = "a b;$(touch x)";
    writeLog(hostile, "text\n");
    Receiver r;
    auto t = thread(r);
    t->pushExportPath(CommonFunction::stringToWstring(log(hostile).string()),
                      L"2014/12/24 09:30 2014/12/25 10:15");
    t->startThread(1);
    ASSERT_TRUE(waitUntil([&] { return !r.progressSeen().empty() && r.progressSeen().back() == 200; }));
    t->stopThread();
    const fs::path zip = target / "201412240930_201412251015.zip";
    EXPECT_EQ(hostile + "\n", shell("unzip -Z1 " + quote(zip.string())));
    // A stray x would land in the working directory of whatever ran the command, so the current
    // folder, the test root and the log folder are all checked.
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_FALSE(fs::exists(tempRoot.root() / "x"));
    EXPECT_FALSE(fs::exists(log("x")));
}

TEST_F(ExportThread, TinyArchiveReportsProgressWithoutDividingByZero) {
    // A log of one byte makes an archive so small that one percent of its size can round down to
    // almost nothing. The progress must still be exactly 0, 100 and 200.
    writeLog("syslog-20141225.bz2", "x");
    Receiver r;
    auto t = thread(r);
    t->pushExportPath(CommonFunction::stringToWstring(log("syslog-20141225.bz2").string()),
                      L"2014/12/24 09:30 2014/12/25 10:15");
    t->startThread(1);
    ASSERT_TRUE(waitUntil([&] { return !r.progressSeen().empty() && r.progressSeen().back() == 200; }));
    t->stopThread();
    EXPECT_EQ((std::vector<int>{0, 100, 200}), r.progressSeen());
    EXPECT_EQ(std::vector<int>{0}, r.messagesSeen());
}

struct SpanCase {
    const char* name;
    std::wstring date;
    bool ok;
    long long start, end;
};

class DateSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(DateSpans, StartAndEndFromTheDateText) {
    // Both start at -1 so that a failed reading can be told from a stored value: on failure spanOf
    // has to leave them as they were.
    long long s = -1, e = -1;
    EXPECT_EQ(GetParam().ok, SystemSetupServiceExportThread::spanOf(GetParam().date, s, e));
    EXPECT_EQ(GetParam().start, s);
    EXPECT_EQ(GetParam().end, e);
}

// "2014/12/24 09:30" becomes 201412240930, the digits without separators, so later times are
// larger numbers. One missing character at the end makes the whole text fail. In the last row the
// start is readable, but it must not be stored since the end is not.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateSpans,
    ::testing::Values(SpanCase{"Whole", L"2014/12/24 09:30 2014/12/25 10:15", true, 201412240930LL,
                               201412251015LL},
                      SpanCase{"CutShort", L"2014/12/24 09:30 2014/12/25 10:1", false, -1, -1},
                      SpanCase{"Empty", L"", false, -1, -1},
                      SpanCase{"NotDigits", L"2014/12/24 09:30 yyyy/12/25 10:15", false, -1, -1}),
    [](const ::testing::TestParamInfo<SpanCase>& i) { return std::string(i.param.name); });

// ---- the batched replies as a panel reads them ----

namespace {

// Runs a generated pack function and returns its bytes. They are copied with their length, because
// packed data contains zero bytes, and before the buffer is destroyed.
template <typename Record> std::string packed(void (*pack)(simplebuffer*, const Record&), const Record& r) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    pack(&b, r);
    std::string out(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return out;
}

// msgpack's reading of the bytes: {"hex": ..., "items": [...], "records": [...]}.
std::string decode(const testing_support::TempRootGuard& root, const std::string& bytes,
                   const std::string& block = "") {
    const fs::path f = root.root() / "reply.bin";
    testing_support::TempRootGuard::writeFile(f, bytes);
    // The path is quoted but the block argument must not be: the shell has to split "3 10" into
    // two arguments, the position of the block and the items per record.
    return shell(std::string(PYTHON3) + " " + DECODER + " " + quote(f.string()) +
                 (block.empty() ? "" : " " + block));
}

} // namespace

TEST_F(SystemSetupLogs, BatchedRepliesAsAPanelReadsThem) {
    cameras.types = {{0, 3}, {7, 8}};
    make();
    Panel& p = addPanel();
    manager->initializeLogList(p.id); // no logs at all
    manager->getLogList({p.id, 0, 10});
    manager->getUsbDeviceList(p.id);
    manager->getCameraName(p.id);
    manager->getVideoSetupInput(p.id);

    const auto logs = p.callback->args<tagLogParam>("getLogListCallBack");
    ASSERT_EQ(1u, logs.size());
    const std::string emptyLog = packed(&ptc_pack_SystemSetupDef_tagLogParam_wire, logs[0]);
    // In msgpack d2 marks a 32-bit integer, followed by four bytes with the highest first. The
    // reply is the client id 1, four zeros, and a0, an empty string in the place of the entries.
    EXPECT_NE(
        std::string::npos,
        decode(tempRoot, emptyLog).find("\"hex\": \"d200000001d200000000d200000000d200000000d200000000a0\""));

    const auto usb = p.callback->args<tagUsbParam>("getUsbDeviceListCallBack");
    ASSERT_EQ(1u, usb.size());
    EXPECT_NE(std::string::npos, decode(tempRoot, packed(&ptc_pack_SystemSetupDef_tagUsbParam_wire, usb[0]))
                                     .find("\"hex\": \"d200000000d200000000d200000000a0\""));

    const auto cams = p.callback->args<tagSystemCameraNameID>("getCameraNameCallBack");
    ASSERT_EQ(1u, cams.size());
    const std::string camJson =
        decode(tempRoot, packed(&ptc_pack_SystemSetupDef_tagSystemCameraNameID_wire, cams[0]));
    // The types travel as one block of raw bytes: eight numbers of four bytes, lowest byte first,
    // so 3 is 03000000 at the front and 8 is 08000000 at the end. Behind the block come its
    // length, 32, and the count, 8.
    EXPECT_NE(std::string::npos,
              camJson.find("\"items\": [1, {\"hex\": "
                           "\"0300000000000000000000000000000000000000000000000000000008000000\"}, 32, 8]"))
        << camJson;

    const auto inputs = p.callback->args<tagSystemInputSettingList>("getVideoSetupInputCallBack");
    ASSERT_EQ(1u, inputs.size());
    const std::string inJson =
        decode(tempRoot, packed(&ptc_pack_SystemSetupDef_tagSystemInputSettingList_wire, inputs[0]), "3 10");
    // Byte length second, count third; six records of ten items.
    EXPECT_NE(std::string::npos, inJson.find("\"items\": [1, ")) << inJson;
    EXPECT_NE(std::string::npos, inJson.find(", 6, {\"hex\"")) << inJson;
    EXPECT_NE(std::string::npos, inJson.find("\"records\": [[")) << inJson;
    EXPECT_EQ(std::string::npos, inJson.find("error")) << inJson;
}

TEST(SystemSetupWire, InputSettingsReadAlikeWithInt32OrIntEnumerations) {
    tagSystemVideoInputSetting in;
    in.iPortNumber = 3;
    in.iCamUuid = 9;
    in.wstrName = L"Cam";
    in.emConnnector = SYSTEM_CONNECTOR_HDMI;
    in.emVideoFormat = SYSTEM_HD;
    in.emBeddedAudio = SYSTEM_CH_3_4;
    in.emRemoteControl = SYSTEM_VISCA2;
    in.emSDInputAspect = SD_INPUT_ASPECT_16_9_WIDE_ZOOM;
    in.emAutoTracking = AUTO_TRACKING_ON;
    // Both pack functions are read back by the same unpack function, so a panel's request and the
    // service's own form must be interchangeable.
    for (auto pack : {&ptc_pack_SystemSetupDef_tagSystemVideoInputSetting_wire,
                      &ptc_pack_SystemSetupDef_tagSystemVideoInputSetting_request}) {
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        // The record read below is a client id followed by the setting, so the id has to be packed
        // first. Without it the port number would be taken for the id.
        CPack_Simplebuffer::pack_simplebuffer_int32(&b, 4);
        pack(&b, in);
        PTC::PayloadReader reader(reinterpret_cast<const unsigned char*>(b.data), static_cast<long>(b.size));
        tagSystemInputSettingInfo out;
        ASSERT_TRUE(ptc_unpack_SystemSetupDef_tagSystemInputSettingInfo_wire(reader, out));
        // The reader was given a pointer to the buffer's bytes, so the buffer is released after
        // unpacking and not before.
        CSimpleBuffer::simplebuffer_destroy(&b);
        EXPECT_EQ(4, out.iClientID);
        EXPECT_EQ(3, out.setting.iPortNumber);
        EXPECT_EQ(L"Cam", out.setting.wstrName);
        EXPECT_EQ(SYSTEM_CONNECTOR_HDMI, out.setting.emConnnector);
        EXPECT_EQ(SYSTEM_VISCA2, out.setting.emRemoteControl);
        EXPECT_EQ(AUTO_TRACKING_ON, out.setting.emAutoTracking);
    }
}

TEST_F(SystemSetupLogs, VersionAndLastErrorCarryTheirClientIdsAsInt) {
    tagGetSystemVersionParam v;
    v.iClientID = 5;
    v.emVersion = 4;
    // Packed as a4 54 42 44 00: a string of four bytes, the three letters and a closing zero that
    // counts in the length.
    v.wstrVersion = L"TBD";
    // The shortest form: a positive fixint, not d2 00 00 00 05.
    EXPECT_NE(std::string::npos,
              decode(tempRoot, packed(&ptc_pack_SystemSetupDef_tagGetSystemVersionParam_wire, v))
                  .find("\"hex\": \"0504a454424400\""));
    tagGetLastError e;
    e.iClientID = 2;
    // The enumeration value 2 takes one byte, like the client id, so the whole record is 02 02.
    e.emLastError = LAST_ERROR_SYSTEM_FORMAT_MISMATCH;
    EXPECT_NE(
        std::string::npos,
        decode(tempRoot, packed(&ptc_pack_SystemSetupDef_tagGetLastError_wire, e)).find("\"hex\": \"0202\""));
}
