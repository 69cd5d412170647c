// The export job: exported files equal their sources, the operator's choices when a file exists or
// does not fit, the FAT size limit, a device pulled during a copy, a cancel during a copy, and a
// target that is not on a mounted removable device.
#include <fixtures/files/LibraryFixtures.h>

#include <cmnfw/PathGuard.h>
#include <svcfiles/FileJobLink.h>

#include <atomic>
#include <cstdlib>

namespace filestest {
namespace {

// Fixture that runs the real export thread against a temporary folder posing as a mounted stick
// and a plain file posing as its device node. A test makes its clips, calls recordings() for the
// ids and exportIds() to start. The settings in the fields are taken up when the service calls the
// maker, so they have to be set before the job starts.
class Export : public LibraryRoot {
public:
    void SetUp() override {
        LibraryRoot::SetUp();
        usb = (tempRoot.root() / "media" / "usb").string();
        device = (tempRoot.root() / "dev" / "usb-stick").string();
        fs::create_directories(usb);
        writeFile(device, "");
        service->setExportThreadMaker([this] {
            FileExportThread::Environment env = FileExportThread::systemEnvironment();
            const std::string root = usb;
            env.onRemovableDevice = [root](const std::wstring& path) {
                return narrow(path) == root || PathGuard::isWithin(root, narrow(path));
            };
            // Read through the fixture at each call, unlike the free space and the copy settings,
            // which are fixed when the job is made.
            env.fsType = [this](const std::wstring&) { return fsType; };
            // A negative value leaves the system's own free-space function in place; 0 counts as a
            // set value and means no room at all.
            if (freeKB >= 0) {
                long free = freeKB;
                env.diskRemain = [free](const std::wstring&) { return free; };
            }
            env.afterBlock = afterBlock;
            env.kernelCopy = kernelCopy;
            return std::make_shared<FileExportThread>(env);
        });
        panel = &addPanel();
    }

    // Call this after the clips exist: the ids come from the service's list as it stands after the
    // reload.
    std::vector<int> recordings() {
        reloadLibraries();
        std::vector<int> ids;
        onWorker([&] {
            service->initializeRecodingList(panel->clientID);
            for (auto& e : service->list(INFO_TYPE_RECORDING))
                ids.push_back(e.first);
        });
        return ids;
    }
    // Returns when the request has been handed over, not when the files are copied; the job runs
    // on its own thread, so callers wait with finished() or for a report. num matches the length
    // of exportList because both come from ids.
    void exportIds(const std::vector<int>& ids) {
        onWorker([&] {
            _tagExportParam param;
            param.clientID = panel->clientID;
            param.num = static_cast<int>(ids.size());
            param.exportList.assign(ids.begin(), ids.end());
            param.exportPath = wide(usb);
            param.deviceUUID = wide(device);
            service->exportRecording(param);
        });
    }
    // The held thread is looked at on the worker. No held job counts as finished too, so the
    // answer says nothing before exportIds() has been called.
    bool finished() {
        bool done = false;
        // A job that ends on an error sends no last notice: its reference stays until the next job.
        onWorker([&] {
            auto t = service->heldExportThread();
            done = t == nullptr || !t->isRunning();
        });
        return done;
    }
    // Looks at the newest notice alone and compares exactly, so 0.999 is not enough. No notices
    // yet gives false.
    bool reachedOne() {
        auto n = panel->exportNotices();
        return !n.empty() && n.back().percent == 1.0f;
    }
    bool errorReported(int type, size_t count = 1) {
        size_t n = 0;
        for (auto& e : panel->errorReports())
            if (e.first == "export" && e.second.msgType == type)
                ++n;
        return n >= count;
    }
    // cmp ends with status 0 only when both files can be read and hold the same bytes, so a
    // missing copy also gives false.
    static bool sameFile(const std::string& a, const std::string& b) {
        return std::system(("cmp -s '" + a + "' '" + b + "'").c_str()) == 0;
    }
    // Lists whatever lies directly in the stick's folder under any name, so a leftover temporary
    // file shows up as well as a half-written target.
    std::vector<std::string> onStick() {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(usb))
            names.push_back(e.path().filename().string());
        return names;
    }

    std::string usb, device;
    std::wstring fsType = L"ext4";
    long freeKB = -1; // the real free space unless set
    bool kernelCopy = true;
    // Called by the job after a block of a copy. A callback that does not return holds the copy
    // there, which the tests use to act at a known point in the middle.
    std::function<void(const std::wstring&, uint64_t)> afterBlock;
    Panel* panel = nullptr;
};

class Copies : public Export, public ::testing::WithParamInterface<bool> {};

TEST_P(Copies, ExportedFilesEqualTheirSources) {
    kernelCopy = GetParam();
    std::string a = clip(&IPathManagerEx::getMXFsPath, "take1", ".mxf", 20000);
    // Two steps and 123457 bytes more, so that this copy takes several rounds and does not end on
    // the second step's boundary.
    std::string b =
        clip(&IPathManagerEx::getMXFsPath, "take2", ".mxf", 2 * FileExportThread::kStepBytes + 123457);
    exportIds(recordings());
    ASSERT_TRUE(waitUntil([&] { return finished(); }));
    EXPECT_TRUE(sameFile(a, usb + "/take1.mxf"));
    EXPECT_TRUE(sameFile(b, usb + "/take2.mxf"));
    ASSERT_TRUE(waitUntil([&] { return reachedOne(); }));
    auto notices = panel->exportNotices();
    float last = 0;
    for (auto& n : notices) {
        EXPECT_EQ(INFO_TYPE_RECORDING, n.fileType);
        EXPECT_GE(n.percent, last);
        last = n.percent;
    }
    EXPECT_TRUE(panel->errorReports().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, Copies, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
    return std::string(i.param ? "KernelCopy" : "ThroughTheBuffer");
});

struct ExistCase {
    const char* name;
    void (FileManagerController::*reply)(int);
    bool replaced;
};

class ExistingFile : public Export, public ::testing::WithParamInterface<ExistCase> {};

TEST_P(ExistingFile, WaitsForTheOperatorsChoice) {
    std::string source = clip(&IPathManagerEx::getMXFsPath, "take", ".mxf", 40000);
    // Far shorter than the 40000-byte source, so the content afterwards shows which of the two
    // files was kept.
    writeFile(usb + "/take.mxf", "an older copy");
    exportIds(recordings());
    ASSERT_TRUE(waitUntil([&] { return errorReported(MSG_TYPE_FILE_EXIST); }));
    EXPECT_EQ(L"take.mxf", panel->errorReports()[0].second.wstrName);
    EXPECT_FALSE(finished()); // waiting for the reply
    onWorker([&] { (service.get()->*GetParam().reply)(panel->clientID); });
    ASSERT_TRUE(waitUntil([&] { return finished(); }));
    if (GetParam().replaced)
        EXPECT_TRUE(sameFile(source, usb + "/take.mxf"));
    else
        EXPECT_EQ("an older copy", testing_support::TempRootGuard::readFile(usb + "/take.mxf"));
    EXPECT_TRUE(waitUntil([&] { return reachedOne(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExistingFile,
    ::testing::Values(ExistCase{"OverWriteOne", &FileManagerController::exportExistErrorOverWriteOne, true},
                      ExistCase{"OverWriteAll", &FileManagerController::exportExistErrorOverWriteAll, true},
                      ExistCase{"SkipOne", &FileManagerController::exportExistErrorSkipOne, false},
                      ExistCase{"SkipAll", &FileManagerController::exportExistErrorSkipAll, false}),
    [](const ::testing::TestParamInfo<ExistCase>& i) { return std::string(i.param.name); });

TEST_F(Export, SkipAllOnAFullDiskSkipsEveryFileAndProgressStillReachesOne) {
    clip(&IPathManagerEx::getMXFsPath, "take1", ".mxf", 30000);
    clip(&IPathManagerEx::getMXFsPath, "take2", ".mxf", 30000);
    freeKB = 1;
    exportIds(recordings());
    ASSERT_TRUE(waitUntil([&] { return errorReported(MSG_TYPE_DISK_FULL); }));
    onWorker([&] { service->exportDiskFullErrorSkipAll(panel->clientID); });
    ASSERT_TRUE(waitUntil([&] { return finished(); }));
    EXPECT_EQ(1u, panel->errorReports().size()); // the second file is skipped without asking
    EXPECT_TRUE(onStick().empty());
    // The first file's skip is reported; the second's comes with the job's end at 1. The notices
    // reach the panel after the job's thread has ended.
    EXPECT_TRUE(waitUntil([&] {
        for (auto& n : panel->exportNotices())
            if (n.msgType == MSG_TYPE_FILE_SKIPPED)
                return true;
        return false;
    }));
    EXPECT_TRUE(waitUntil([&] { return reachedOne(); }));
}

TEST_F(Export, ADeviceRemovedDuringACopyLeavesNoPartialFile) {
    clip(&IPathManagerEx::getMXFsPath, "take", ".mxf", 3 * FileExportThread::kStepBytes + 1000);
    const std::string dev = device;
    // The stick goes after the first step of the copy.
    afterBlock = [dev](const std::wstring&, uint64_t) { fs::remove(dev); };
    exportIds(recordings());
    ASSERT_TRUE(waitUntil([&] { return errorReported(MSG_TYPE_DEVICE_GONE); }));
    // Resuming does not bring the file across while the device is gone: the job is expected to end
    // with an empty stick.
    onWorker([&] { service->exportResume(panel->clientID); });
    ASSERT_TRUE(waitUntil([&] { return finished(); }));
    // A job seen ended has let everything go: no half file on the stick, the device released.
    EXPECT_TRUE(onStick().empty());
    EXPECT_EQ(0, SystemUtility::getInstance()->mediaUsersForTest());
}

TEST_F(Export, ACancelDuringACopyLeavesNoPartialFile) {
    clip(&IPathManagerEx::getMXFsPath, "take", ".mxf", 3 * FileExportThread::kStepBytes + 1000);
    // Shared ownership keeps the flags alive for as long as the job's environment holds the
    // callback, even if a failed assertion leaves the test body first.
    auto copying = std::make_shared<std::atomic<bool>>(false);
    auto released = std::make_shared<std::atomic<bool>>(false);
    afterBlock = [copying, released](const std::wstring&, uint64_t) {
        copying->store(true);
        waitUntil([&] { return released->load(); });
    };
    exportIds(recordings());
    ASSERT_TRUE(waitUntil([&] { return copying->load(); }));
    // The reference is taken before the cancel, since the service may let go of its own afterwards
    // and there would be nothing left to ask.
    std::shared_ptr<FileExportThread> thread;
    onWorker([&] { thread = service->heldExportThread(); });
    onWorker([&] { service->cancelOption(panel->clientID); });
    // The copy is let go only after the cancel has been given, so the cancel is sure to arrive in
    // the middle of the file.
    released->store(true);
    // A count of 1 means that the test holds the last reference: service and job have both let go,
    // so the stick can be inspected.
    ASSERT_TRUE(waitUntil([&] { return thread.use_count() == 1; }));
    EXPECT_FALSE(thread->isRunning());
    EXPECT_TRUE(onStick().empty());
    EXPECT_EQ(1u, panel->cancelReplies().size());
}

TEST_F(Export, ASecondExportWhileOneRunsIsRefusedWithTheBusyNotice) {
    clip(&IPathManagerEx::getMXFsPath, "take", ".mxf", 3 * FileExportThread::kStepBytes + 1000);
    auto released = std::make_shared<std::atomic<bool>>(false);
    // Holds the first job inside its copy, so it cannot have finished when the second request
    // comes.
    afterBlock = [released](const std::wstring&, uint64_t) { waitUntil([&] { return released->load(); }); };
    auto ids = recordings();
    exportIds(ids);
    exportIds(ids);
    auto notices = panel->exportNotices();
    bool busy = false;
    for (auto& n : notices)
        busy = busy || (n.msgType == MSG_TYPE_JOB_BUSY && n.ID == -1);
    EXPECT_TRUE(busy);
    released->store(true);
    ASSERT_TRUE(waitUntil([&] { return finished(); }));
}

struct FatCase {
    const char* name;
    uint64_t bytes;
    int report; // the first report of the job
};

class FatLimit : public Export, public ::testing::WithParamInterface<FatCase> {};

TEST_P(FatLimit, ComparesBytesWithTheLargestFatFile) {
    std::string source = clip(&IPathManagerEx::getMXFsPath, "big", ".mxf", 10);
    fs::resize_file(source, GetParam().bytes); // sparse
    fsType = L"vfat";
    freeKB = 1; // a file that passes the FAT check stops at the room check instead of copying
    exportIds(recordings());
    ASSERT_TRUE(waitUntil([&] { return !panel->errorReports().empty(); }));
    EXPECT_EQ(GetParam().report, panel->errorReports()[0].second.msgType);
    // Only the room check waits for an answer here; after the FAT report the job is expected to
    // end by itself.
    if (GetParam().report == MSG_TYPE_DISK_FULL)
        onWorker([&] { service->exportDiskFullErrorSkipOne(panel->clientID); });
    ASSERT_TRUE(waitUntil([&] { return finished(); }));
    EXPECT_TRUE(onStick().empty());
}

// The limit is 2^32 - 1 bytes. A file of 4294967295 bytes passes it and is then stopped by the 1
// kB of free space; 4294967296 bytes is reported as too large before the room check.
INSTANTIATE_TEST_SUITE_P(
    Files, FatLimit,
    ::testing::Values(FatCase{"LargestFatFile", 4294967295ULL, MSG_TYPE_DISK_FULL},
                      FatCase{"OneByteMore", 4294967296ULL, MSG_TYPE_FAT_FILE_TOO_LARGE}),
    [](const ::testing::TestParamInfo<FatCase>& i) { return std::string(i.param.name); });

TEST_F(Export, ATargetThatIsNotOnAMountedRemovableDeviceIsRefused) {
    clip(&IPathManagerEx::getMXFsPath, "take", ".mxf", 3000);
    // Replaces the maker of SetUp: without its environment the temporary folder is not taken for a
    // stick.
    service->setExportThreadMaker([] { return std::make_shared<FileExportThread>(); });
    exportIds(recordings());
    ASSERT_TRUE(waitUntil([&] { return finished(); }));
    // The report reaches the panel through the worker, possibly after the job has stopped running.
    EXPECT_TRUE(waitUntil([&] { return errorReported(MSG_TYPE_DEVICE_GONE); }));
    EXPECT_TRUE(onStick().empty());
}

TEST_F(Export, TheJobHoldsTheDeviceSoThatAListingMeanwhileLeavesItMounted) {
    clip(&IPathManagerEx::getMXFsPath, "take", ".mxf", 3 * FileExportThread::kStepBytes + 1000);
    // Starts at -1, a value the count cannot be expected to have, so a callback that was not
    // called fails the check for 1.
    auto users = std::make_shared<std::atomic<int>>(-1);
    afterBlock = [users](const std::wstring&, uint64_t) {
        users->store(SystemUtility::getInstance()->mediaUsersForTest());
    };
    exportIds(recordings());
    ASSERT_TRUE(waitUntil([&] { return finished() && reachedOne(); }));
    EXPECT_EQ(1, users->load());
    EXPECT_TRUE(waitUntil([] { return SystemUtility::getInstance()->mediaUsersForTest() == 0; }));
}

} // namespace
} // namespace filestest
