// The import job on the real libraries of a temporary data root, with pictures made by ffmpeg at build
// time: the check chain of each category with its limits, the operator's choices after an error
// report (skip one, skip all, overwrite all, resume during the wait, stop), the progress of the last
// file, the template limit and the free-space reserve (free space through the job's environment), and an
// exception in a step of the job (through the job's environment).
#include <fixtures/files/FilesRoot.h>

#include <svcfiles/FileImportThread.h>

#include <j4sys.h>
#include <j4sys_capture/LogCapture.h>

#include <atomic>
#include <functional>
#include <stdexcept>

using namespace filestest;

namespace {

std::string fixture(const std::string& name) {
    return std::string(IMPORT_FIXTURES) + "/" + name;
}

// Fixture for import jobs: sources are laid in a temporary folder posing as a stick, start() hands
// them to the service, and the tests follow the job through the panel's reports (a question to the
// operator) and notices (one file settled), answering with reply(). Reports and notices pile up
// over several jobs of one test, so the counts waited for are totals.
class Import : public FilesRoot {
public:
    // Atomic because the job asks for the free space on its own thread while a test may change it.
    // The default of 1e9 kB is far above the reserve of 200,000 kB.
    std::atomic<double> freeKB{1e9};
    std::shared_ptr<FileImportThread> made; // the last job the service made
    std::function<void(const char*)> fault; // set before the job starts
    Panel* panel = nullptr;
    std::string usb;

    void SetUp() override {
        FilesRoot::SetUp();
        service->setImportJobMaker([this] {
            FileImportThread::Environment env;
            env.freeKB = [this] { return freeKB.load(); };
            env.totalKB = [] { return 4e9; };
            env.afterImport = std::chrono::milliseconds(0);
            env.fault = [this](const char* step) {
                // Calling an empty std::function throws, which would itself look like a failing
                // step, so tests without a fault have to pass by here.
                if (fault)
                    fault(step);
            };
            made = std::make_shared<FileImportThread>(env);
            return made;
        });
        panel = &addPanel();
        usb = tempRoot.root().string() + "/media/usb";
        fs::create_directories(usb);
    }
    // A test that failed early may leave a job waiting for an answer or paused. It is stopped on
    // the worker, before the base class takes down what the job works on; service is null if SetUp
    // did not get that far.
    void TearDown() override {
        if (service)
            onWorker([this] {
                if (auto t = service->heldImportThread())
                    t->stopThread(true);
            });
        FilesRoot::TearDown();
    }

    // A copy of a generated picture (or of any bytes) on the "device".
    std::wstring source(const std::string& fixtureName, const std::string& as) {
        // The name on the stick is chosen apart from the picture, so name rules and size rules can
        // be tested independently; overwriting lets a test lay the same name twice.
        const std::string path = usb + "/" + as;
        fs::copy_file(fixture(fixtureName), path, fs::copy_options::overwrite_existing);
        return wide(path);
    }
    // The content is a run of 'x' and no real picture or font: right for the illegal-file case,
    // and enough for fonts, which are accepted by their flag here.
    std::wstring bytes(size_t n, const std::string& as) {
        const std::string path = usb + "/" + as;
        writeFile(path, std::string(n, 'x'));
        return wide(path);
    }

    // One fontFlag goes to all items of the job. The call returns when the job has been requested,
    // so the result has to be waited for.
    void start(_emINFO_TYPE type, const std::vector<std::wstring>& paths, bool fontFlag = false) {
        std::vector<_tagImportInfo> items;
        for (const auto& p : paths)
            items.push_back({p, fontFlag});
        onWorker([&] { service->startImportThread(panel->clientID, type, items); });
    }
    // A copy of the import reports in the order they came; index 0 is the first question of the
    // test, not of the current job.
    std::vector<_tagFileManagerErrorMsgParam> reports() {
        std::vector<_tagFileManagerErrorMsgParam> out;
        for (auto& e : panel->errorReports())
            if (e.first == "import")
                out.push_back(e.second);
        return out;
    }
    bool waitReports(size_t n) {
        return waitUntil([&] { return reports().size() >= n; });
    }
    bool waitNotices(size_t n) {
        return waitUntil([&] { return panel->importNotices().size() >= n; });
    }
    bool waitEnd() {
        // Each poll looks at the held job on the worker. A job no longer held and one held but
        // stopped both count as ended, so this is also true before a job has been started.
        return waitUntil([&] {
            bool ended = false;
            onWorker(
                [&] { ended = !service->heldImportThread() || !service->heldImportThread()->isRunning(); });
            return ended;
        });
    }
    void reply(void (FileManagerController::*op)(int)) {
        onWorker([&] { (service.get()->*op)(panel->clientID); });
    }
    std::vector<int> msgTypes() {
        std::vector<int> out;
        for (auto& n : panel->importNotices())
            out.push_back(n.msgType);
        return out;
    }
};

// ---- the check chains ----

struct ChainCase {
    const char* what;
    _emINFO_TYPE type;
    const char* fixtureName; // "" for bytes
    size_t bytes;
    std::string as;
    bool fontFlag;
    double freeKB;
    int report; // -1: imported without a report
    // The size expected in the report; 0, 0 where the file is no picture, and unused for imported
    // files.
    int width, height;
};

class Chains : public Import, public testing::WithParamInterface<ChainCase> {};

TEST_P(Chains, AFileIsImportedOrReportedAndSkipped) {
    const ChainCase& c = GetParam();
    freeKB = c.freeKB;
    const std::wstring src = *c.fixtureName ? source(c.fixtureName, c.as) : bytes(c.bytes, c.as);
    start(c.type, {src}, c.fontFlag);
    if (c.report < 0) {
        ASSERT_TRUE(waitNotices(1));
        auto n = panel->importNotices()[0];
        EXPECT_EQ(MSG_TYPE_NORMAL, n.msgType);
        EXPECT_EQ(1.0f, n.percent);
        EXPECT_EQ(src, n.path);
        EXPECT_GE(n.fileInfo.iID, 0);
        EXPECT_TRUE(reports().empty());
        return;
    }
    ASSERT_TRUE(waitReports(1));
    auto r = reports()[0];
    EXPECT_EQ(c.report, r.msgType);
    EXPECT_EQ(wide(c.as), r.wstrName);
    EXPECT_EQ(c.width, r.iFileWidth);
    EXPECT_EQ(c.height, r.iFileHeight);
    // Any skip-one answer: the file is skipped with progress 1.
    reply(c.report == MSG_TYPE_DISK_FULL ? &FileManagerController::importDiskFullErrorSkipOne
                                         : &FileManagerController::importIllegalFileSkipOne);
    ASSERT_TRUE(waitNotices(1));
    EXPECT_EQ(MSG_TYPE_FILE_SKIPPED, panel->importNotices()[0].msgType);
    EXPECT_EQ(1.0f, panel->importNotices()[0].percent);
    EXPECT_TRUE(waitEnd());
    EXPECT_EQ(1u, reports().size());
}

// Stems of 64 and 65 characters lie on both sides of the name limit; the extension is not counted.
const std::string k64(64, 'n');
const std::string k65(65, 'n');

// Several rows sit on both sides of a limit: a title of 1920x1080 passes while 1921 or 1081 gives
// report 12, a logo of 320x320 passes while a width of 321 gives 5. For free space, 240,001 - 1 -
// 40,000 = 200,000 is not below the reserve, so that font is imported. The two face.ttf rows show
// that the flag alone decides between import and report 4 for the same bytes.
INSTANTIATE_TEST_SUITE_P(
    PerCategory, Chains,
    testing::Values(
        ChainCase{"title1920", INFO_TYPE_TITLE, "p1920x1080.png", 0, "full.png", false, 1e9, -1, 0, 0},
        ChainCase{"title1921", INFO_TYPE_TITLE, "p1921x1080.png", 0, "wide.png", false, 1e9, 12, 1921, 1080},
        ChainCase{"title1081", INFO_TYPE_TITLE, "p1920x1081.png", 0, "tall.png", false, 1e9, 12, 1920, 1081},
        ChainCase{"logo320", INFO_TYPE_LOGO, "p320x320.png", 0, "square.png", false, 1e9, -1, 0, 0},
        ChainCase{"logo321", INFO_TYPE_LOGO, "p321x100.png", 0, "big.png", false, 1e9, 5, 321, 100},
        ChainCase{"logoNotPicture", INFO_TYPE_LOGO, "", 500, "fake.png", false, 1e9, 4, 0, 0},
        ChainCase{"stem64", INFO_TYPE_TITLE, "p64x48.png", 0, k64 + ".png", false, 1e9, -1, 0, 0},
        ChainCase{"stem65", INFO_TYPE_TITLE, "p64x48.png", 0, k65 + ".png", false, 1e9, 14, 64, 48},
        ChainCase{"fontFlagged", INFO_TYPE_FONT, "", 1000, "face.ttf", true, 1e9, -1, 0, 0},
        ChainCase{"fontNotFlagged", INFO_TYPE_FONT, "", 1000, "face.ttf", false, 1e9, 4, 0, 0},
        // 240,000 - 1 - 40,000 = 199,999 is below the reserve of 200,000 kB.
        ChainCase{"free240000", INFO_TYPE_FONT, "", 1000, "one.ttf", true, 240000, 17, 0, 0},
        ChainCase{"free240001", INFO_TYPE_FONT, "", 1000, "one.ttf", true, 240001, -1, 0, 0},
        ChainCase{"templatePicture", INFO_TYPE_TITLER_TEMPLATE, "p64x48.png", 0, "tpl.png", false, 1e9, -1, 0,
                  0}),
    [](const testing::TestParamInfo<ChainCase>& i) { return std::string(i.param.what); });

TEST_F(Import, ALogoFileMeetsAStoredLogoWhatEverTheCaseOfItsName) {
    start(INFO_TYPE_LOGO, {source("p64x48.png", "logo.png")});
    ASSERT_TRUE(waitNotices(1));
    ASSERT_EQ(MSG_TYPE_NORMAL, panel->importNotices()[0].msgType);
    // The first job must be over before the second request, which would otherwise meet a job still
    // running.
    ASSERT_TRUE(waitEnd());
    start(INFO_TYPE_LOGO, {source("p64x48.png", "Logo.PNG")});
    ASSERT_TRUE(waitReports(1));
    EXPECT_EQ(MSG_TYPE_FILE_EXIST, reports()[0].msgType);
    EXPECT_EQ(L"Logo.PNG", reports()[0].wstrName);
    reply(&FileManagerController::importExistErrorSkipOne);
    ASSERT_TRUE(waitNotices(2));
    EXPECT_EQ(MSG_TYPE_FILE_SKIPPED, panel->importNotices()[1].msgType);
}

TEST_F(Import, OversizeLogosAllPassAfterTheAcceptAllChoice) {
    start(INFO_TYPE_LOGO, {source("p321x100.png", "a.png"), source("p321x100.png", "b.png"),
                           source("p320x320.png", "c.png")});
    ASSERT_TRUE(waitReports(1));
    EXPECT_EQ(MSG_TYPE_LOGO_TOO_LARGE, reports()[0].msgType);
    // What this reply skips is the question, not the file: the two oversize logos are imported,
    // a.png after the reply and b.png without a report, so all three notices are 0.
    reply(&FileManagerController::importLogoOverSizeSkipAll);
    ASSERT_TRUE(waitNotices(3));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), msgTypes());
    EXPECT_EQ(1u, reports().size());
    EXPECT_EQ(1.0f, panel->importNotices().back().percent);
    size_t logos = 0;
    onWorker([&] { logos = service->libraryRecords(INFO_TYPE_LOGO).size(); });
    EXPECT_EQ(3u, logos);
}

// ---- the choice protocol ----

TEST_F(Import, SkipOneAsksAgainAtTheNextFailingFileSkipAllDoesNot) {
    // Three titles one pixel too wide, then one that passes. a.png is asked about and skipped,
    // b.png is asked about again because skip-one covers a single file, and skip-all then settles
    // b.png and c.png without a third report. d.png must still be imported, since skip-all applies
    // to failing files.
    start(INFO_TYPE_TITLE, {source("p1921x1080.png", "a.png"), source("p1921x1080.png", "b.png"),
                            source("p1921x1080.png", "c.png"), source("p64x48.png", "d.png")});
    ASSERT_TRUE(waitReports(1));
    EXPECT_EQ(L"a.png", reports()[0].wstrName);
    reply(&FileManagerController::importTitleOverSizeSkipOne);
    ASSERT_TRUE(waitReports(2));
    EXPECT_EQ(L"b.png", reports()[1].wstrName);
    reply(&FileManagerController::importTitleOverSizeSkipAll);
    ASSERT_TRUE(waitNotices(4));
    EXPECT_EQ((std::vector<int>{18, 18, 18, 0}), msgTypes());
    EXPECT_EQ(2u, reports().size());
    // Progress counts every file; the last, imported one is exactly 1.
    auto n = panel->importNotices();
    EXPECT_FLOAT_EQ(0.25f, n[0].percent);
    EXPECT_FLOAT_EQ(0.5f, n[1].percent);
    EXPECT_EQ(1.0f, n[3].percent);
    EXPECT_TRUE(waitEnd());
}

TEST_F(Import, OverwriteAllReplacesEveryLaterExistingItemWithoutAsking) {
    // The first job puts two small titles into the library, so that both files of the second job
    // meet an existing item; ONE.png does so despite its capitals.
    start(INFO_TYPE_TITLE, {source("p64x48.png", "one.png"), source("p64x48.png", "two.png")});
    ASSERT_TRUE(waitNotices(2));
    ASSERT_TRUE(waitEnd());
    size_t before = 0;
    onWorker([&] { before = service->libraryRecords(INFO_TYPE_TITLE).size(); });
    start(INFO_TYPE_TITLE, {source("p320x320.png", "ONE.png"), source("p320x320.png", "two.png")});
    ASSERT_TRUE(waitReports(1));
    EXPECT_EQ(MSG_TYPE_FILE_EXIST, reports()[0].msgType);
    reply(&FileManagerController::importExistErrorOverWriteAll);
    // The panel still has the two notices of the first job, so the second job's two files bring
    // the total to four.
    ASSERT_TRUE(waitNotices(4));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), msgTypes());
    EXPECT_EQ(1u, reports().size());
    size_t after = 0;
    onWorker([&] { after = service->libraryRecords(INFO_TYPE_TITLE).size(); });
    EXPECT_EQ(before, after);
}

TEST_F(Import, ResumeDuringTheWaitAsksAgainForTheSameFile) {
    start(INFO_TYPE_TITLE, {source("p1921x1080.png", "same.png"), source("p64x48.png", "next.png")});
    ASSERT_TRUE(waitReports(1));
    // Resume is no decision about the file. The check runs again on same.png and asks a second
    // time, and no notice has gone out by then because the file is still unsettled.
    reply(&FileManagerController::importResume);
    ASSERT_TRUE(waitReports(2));
    EXPECT_EQ(L"same.png", reports()[1].wstrName);
    EXPECT_TRUE(panel->importNotices().empty());
    reply(&FileManagerController::importTitleOverSizeSkipOne);
    ASSERT_TRUE(waitNotices(2));
    EXPECT_EQ((std::vector<int>{18, 0}), msgTypes());
    EXPECT_EQ(2u, reports().size());
}

TEST_F(Import, TheStopChoiceEndsTheJob) {
    // One kB under the reserve of 200,000, so the job finds the disk full whatever the size of its
    // files.
    freeKB = 199999;
    start(INFO_TYPE_TITLE, {source("p64x48.png", "a.png"), source("p64x48.png", "b.png")});
    ASSERT_TRUE(waitReports(1));
    EXPECT_EQ(MSG_TYPE_DISK_ALREADY_FULL, reports()[0].msgType);
    // This report is about the disk and not about a file, so it has no name and a width of -1.
    EXPECT_EQ(L"", reports()[0].wstrName);
    EXPECT_EQ(-1, reports()[0].iFileWidth);
    reply(&FileManagerController::importDiskAlreadyFullStop);
    ASSERT_TRUE(waitEnd());
    // Notices on their way are let through first; without this the check that there are none could
    // pass too early.
    drain();
    EXPECT_TRUE(panel->importNotices().empty());
    EXPECT_EQ(1u, reports().size());
    size_t titles = 1;
    onWorker([&] { titles = service->libraryRecords(INFO_TYPE_TITLE).size(); });
    EXPECT_EQ(0u, titles);
}

TEST_F(Import, AJobWhoseSourcesAreAllMissingReportsTheDeviceGone) {
    // The path is handed over but no file is made there. The job ends after its report without an
    // answer from the test.
    start(INFO_TYPE_LOGO, {wide(usb + "/gone.png")});
    ASSERT_TRUE(waitReports(1));
    EXPECT_EQ(MSG_TYPE_DEVICE_GONE, reports()[0].msgType);
    EXPECT_TRUE(waitEnd());
}

TEST_F(Import, PauseHoldsBetweenFilesAndResumeFinishes) {
    start(INFO_TYPE_TITLE, {source("p1921x1080.png", "a.png"), source("p64x48.png", "b.png")});
    ASSERT_TRUE(waitReports(1));
    // The pause is given while the job still waits for an answer. In the other order b.png could
    // be imported before the pause arrives.
    reply(&FileManagerController::importPause);
    reply(&FileManagerController::importTitleOverSizeSkipOne);
    ASSERT_TRUE(waitNotices(1));
    // That nothing happens cannot be waited for, so the job gets 300 ms in which a notice for
    // b.png would show up if the pause did not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(1u, panel->importNotices().size());
    reply(&FileManagerController::importResume);
    ASSERT_TRUE(waitNotices(2));
    EXPECT_EQ((std::vector<int>{18, 0}), msgTypes());
}

// An interruption of the pause wait is logged and ends the wait; the job goes on with its next file.
TEST_F(Import, AnInterruptedPauseIsLoggedAndTheJobGoesOn) {
    LogCapture log;
    start(INFO_TYPE_TITLE, {source("p1921x1080.png", "a.png"), source("p64x48.png", "b.png")});
    ASSERT_TRUE(waitReports(1));
    reply(&FileManagerController::importPause);
    reply(&FileManagerController::importTitleOverSizeSkipOne);
    ASSERT_TRUE(waitNotices(1));
    made->threadDestroy(); // the pause wait is the job's next interruption point
    ASSERT_TRUE(waitNotices(2));
    EXPECT_EQ((std::vector<int>{18, 0}), msgTypes());
    EXPECT_TRUE(log.contains(
        "FileManager 319: FileImportThread: WARNING: Unexpected exception boost::thread_interrupted was thrown."));
}

// ---- a step that throws ----

// An exception in a step is logged with the step's own code and signature. A check refuses its file,
// which is skipped without a question, and the job goes on with the next file. A turn of the loop ends
// the loop, and the job ends as a job does (not through the thread's last catch). A failed taking of
// the next file loses nothing: the file is taken on the next turn.
struct FaultCase {
    const char* what;
    _emINFO_TYPE type;
    const char* step; // the step that throws, at its nth run
    int nth;
    // The code and the signature together make the expected log line. Code 462 is used by two
    // different checks, so the code alone would not tell which step failed.
    int code;
    const char* signature;
    std::vector<int> notices; // the message types of the job's notices, in order
    // Picture for the first file. A row that needs a real refusal names another one: a title 1921
    // pixels wide gets as far as the report, where the ask step then throws.
    const char* first = "p64x48.png";
};

class StepFaults : public Import, public testing::WithParamInterface<FaultCase> {};

TEST_P(StepFaults, AreLoggedWithTheStepsCodeAndEndOnlyWhatTheStepEnds) {
    const FaultCase& c = GetParam();
    // The fault has to be in place before start(), because the job's thread reads it without a
    // lock.
    fault = filestest::faultAt(c.step, c.nth);
    LogCapture log;
    if (c.type == INFO_TYPE_FONT)
        start(c.type, {bytes(1000, "a.ttf"), bytes(1000, "b.ttf")}, true);
    else
        start(c.type, {source(c.first, "a.png"), source("p64x48.png", "b.png")});
    ASSERT_TRUE(waitNotices(c.notices.size()));
    // The notices may all be there while the job is still running. Waiting for the regular exit
    // line and then draining makes sure that the comparison sees a surplus notice too.
    ASSERT_TRUE(waitUntil([&] { return log.contains("FileManager 292: Exit FileImportThread"); }));
    drain();
    EXPECT_EQ(c.notices, msgTypes());
    EXPECT_TRUE(reports().empty());
    const std::string line = filestest::unexpectedExceptionLine(c.code, c.signature);
    EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.contains("Exit FileImportThread (catch)"));
}

const std::vector<int> kSkippedThenImported{MSG_TYPE_FILE_SKIPPED, MSG_TYPE_NORMAL};
// With the loop failing at its second turn, the first file is imported and the second gets no
// notice at all.
const std::vector<int> kFirstOnly{MSG_TYPE_NORMAL};
const std::vector<int> kBoth{MSG_TYPE_NORMAL, MSG_TYPE_NORMAL};

INSTANTIATE_TEST_SUITE_P(
    Steps, StepFaults,
    testing::Values(
        FaultCase{"LogoDiskAlreadyFull", INFO_TYPE_LOGO, "checkDiskAlreadyFull", 1, 462,
                  "bool FileImportThread::checkDiskAlreadyFull()", kSkippedThenImported},
        FaultCase{"LogoUnusable", INFO_TYPE_LOGO, "checkIllegalPicture", 1, 457,
                  "bool FileImportThread::getCheckIllegalLogoResult(std::wstring)", kSkippedThenImported},
        FaultCase{"LogoSize", INFO_TYPE_LOGO, "checkPictureSize", 1, 466,
                  "bool FileImportThread::getCheckLogoErrorSizeResult(std::wstring)", kSkippedThenImported},
        FaultCase{"LogoNameLengthTest", INFO_TYPE_LOGO, "nameLengthTest", 1, 455,
                  "bool FileImportThread::checkNameOverLength(std::wstring)", kSkippedThenImported},
        FaultCase{"LogoNameLength", INFO_TYPE_LOGO, "checkNameLength", 1, 461,
                  "bool FileImportThread::getCheckNameOverLengthResult(std::wstring)", kSkippedThenImported},
        FaultCase{"LogoOverSize", INFO_TYPE_LOGO, "checkLogoOverSize", 1, 463,
                  "bool FileImportThread::getCheckLogoOverSizeResult(std::wstring)", kSkippedThenImported},
        FaultCase{"LogoExists", INFO_TYPE_LOGO, "checkExists", 1, 450,
                  "bool FileImportThread::getCheckExistLogoResult(std::wstring)", kSkippedThenImported},
        FaultCase{"LogoDiskFull", INFO_TYPE_LOGO, "checkDiskFull", 1, 462,
                  "bool FileImportThread::getCheckDiskFullResult(std::wstring)", kSkippedThenImported},
        FaultCase{"TitleUnusable", INFO_TYPE_TITLE, "checkIllegalPicture", 1, 458,
                  "bool FileImportThread::getCheckIllegalTitleResult(std::wstring)", kSkippedThenImported},
        FaultCase{"TitleSize", INFO_TYPE_TITLE, "checkPictureSize", 1, 464,
                  "bool FileImportThread::getCheckTitleOverSizeResult(std::wstring)", kSkippedThenImported},
        FaultCase{"TitleExists", INFO_TYPE_TITLE, "checkExists", 1, 451,
                  "bool FileImportThread::getCheckExistTitleResult(std::wstring)", kSkippedThenImported},
        // The report of a check that fails: the file is skipped, not asked about again.
        FaultCase{"TitleSizeReport", INFO_TYPE_TITLE, "ask", 1, 464,
                  "bool FileImportThread::getCheckTitleOverSizeResult(std::wstring)", kSkippedThenImported,
                  "p1921x1080.png"},
        FaultCase{"TemplateLimit", INFO_TYPE_TITLER_TEMPLATE, "checkTemplateLimit", 1, 456,
                  "bool FileImportThread::checkTitlerTemplateFileLimit(std::wstring)", kSkippedThenImported},
        FaultCase{"TemplateExists", INFO_TYPE_TITLER_TEMPLATE, "checkExists", 1, 454,
                  "bool FileImportThread::getCheckExistTitlerTemplateResult(std::wstring)",
                  kSkippedThenImported},
        FaultCase{"FontUnusable", INFO_TYPE_FONT, "checkIllegalFont", 1, 460,
                  "bool FileImportThread::getCheckIllegalFontResult(std::wstring)", kSkippedThenImported},
        FaultCase{"FontExists", INFO_TYPE_FONT, "checkExists", 1, 453,
                  "bool FileImportThread::getCheckExistFontResult(std::wstring)", kSkippedThenImported},
        FaultCase{"LogoLoop", INFO_TYPE_LOGO, "loop", 2, 440, "void FileImportThread::importLogos()",
                  kFirstOnly},
        FaultCase{"TitleLoop", INFO_TYPE_TITLE, "loop", 2, 445, "void FileImportThread::importTitles()",
                  kFirstOnly},
        FaultCase{"FontLoop", INFO_TYPE_FONT, "loop", 2, 442, "void FileImportThread::importFonts()",
                  kFirstOnly},
        FaultCase{"TemplateLoop", INFO_TYPE_TITLER_TEMPLATE, "loop", 2, 443,
                  "void FileImportThread::importTitlerTemplates()", kFirstOnly},
        FaultCase{"TakingTheNextFile", INFO_TYPE_TITLE, "takeFile", 2, 439,
                  "bool FileImportThread::getNextImportInfo(FileManagerDefine::_tagImportInfo&)", kBoth}),
    [](const testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.what); });

// ---- fonts ----

// The copy goes through the whole-file writer (synced before its rename, so a power cut never leaves a
// font of zero bytes): a write of it cut short leaves neither a font nor a part of one.
TEST_F(Import, AFontWhoseCopyFailsIsNeitherRegisteredNorNotifiedAsImported) {
    const std::string fonts = folder(&IPathManagerEx::getFontsPath);
    size_t before = 0;
    onWorker([&] { before = service->libraryRecords(INFO_TYPE_FONT).size(); });
    // 500 is half of the 1000-byte font, so the copy breaks off in the middle.
    j4sys_fault_write_after(500);
    start(INFO_TYPE_FONT, {bytes(1000, "broken.ttf")}, true);
    // The outcome is kept and asserted only after the fault is switched off with -1. An ASSERT
    // here would leave the test at once and the fault would stay on for the tests that follow.
    const bool noticed = waitNotices(1);
    j4sys_fault_write_after(-1);
    ASSERT_TRUE(noticed);
    EXPECT_EQ(MSG_TYPE_FILE_SKIPPED, panel->importNotices()[0].msgType);
    drain();
    size_t after = 0;
    onWorker([&] { after = service->libraryRecords(INFO_TYPE_FONT).size(); });
    EXPECT_EQ(before, after);
    EXPECT_FALSE(fs::exists(fonts + "/broken.ttf"));
    // rfind with position 0 matches only at the start of a name: it gives 0 for a temporary file
    // such as .broken.ttf followed by a suffix, and npos for others.
    for (auto& e : fs::directory_iterator(fonts))
        EXPECT_EQ(e.path().filename().string().rfind(".broken.ttf", 0), std::string::npos) << e.path();
}

// A picture whose prepared pictures cannot all be written is no imported item: it is reported as
// skipped and leaves no record. (A folder standing where a prepared picture goes makes the write fail;
// the folder was there before the import, so it stays.)
struct UnwrittenCase {
    const char* what;
    _emINFO_TYPE type;
    const char* fixture;
    const char* as;
    std::wstring (IPathManagerEx::*library)();
};

class UnwrittenPictures : public Import, public testing::WithParamInterface<UnwrittenCase> {};

TEST_P(UnwrittenPictures, AreSkippedAndLeaveNoRecord) {
    const UnwrittenCase& c = GetParam();
    // Cuts at the last dot: square.png gives square, the folder name the library uses for the
    // item.
    const std::string stem = std::string(c.as).substr(0, std::string(c.as).rfind('.'));
    // The x inside matters: Hardware.png becomes a folder that is not empty, so it can be neither
    // opened for writing, nor replaced by a rename, nor removed as an empty folder.
    const std::string blocker = folder(c.library) + "/" + stem + "/Hardware.png/x";
    fs::create_directories(blocker);
    size_t before = 0;
    onWorker([&] { before = service->libraryRecords(c.type).size(); });
    start(c.type, {source(c.fixture, c.as)}, false);
    ASSERT_TRUE(waitNotices(1));
    EXPECT_EQ(MSG_TYPE_FILE_SKIPPED, panel->importNotices()[0].msgType);
    EXPECT_EQ(1.0f, panel->importNotices()[0].percent);
    drain();
    size_t after = 0;
    onWorker([&] { after = service->libraryRecords(c.type).size(); });
    EXPECT_EQ(before, after);
    EXPECT_TRUE(fs::exists(blocker));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnwrittenPictures,
                         testing::Values(UnwrittenCase{"Logo", INFO_TYPE_LOGO, "p320x320.png", "square.png",
                                                       &IPathManagerEx::getLogosPath},
                                         UnwrittenCase{"TitleImage", INFO_TYPE_TITLE, "p1920x1080.png",
                                                       "full.png", &IPathManagerEx::getTitleImagesPath}),
                         [](const testing::TestParamInfo<UnwrittenCase>& i) {
                             return std::string(i.param.what);
                         });

TEST_F(Import, AFontOverwriteReplacesTheOldFileAndKeepsItsId) {
    const std::string fonts = folder(&IPathManagerEx::getFontsPath);
    start(INFO_TYPE_FONT, {bytes(1000, "face.ttf")}, true);
    ASSERT_TRUE(waitNotices(1));
    ASSERT_TRUE(waitEnd());
    const int id = panel->importNotices()[0].fileInfo.iID;
    // The name differs in case only, so it meets the stored font, and 3000 bytes against 1000 tell
    // by size which file is in place.
    start(INFO_TYPE_FONT, {bytes(3000, "FACE.ttf")}, true);
    ASSERT_TRUE(waitReports(1));
    reply(&FileManagerController::importExistErrorOverWriteOne);
    ASSERT_TRUE(waitNotices(2));
    auto n = panel->importNotices()[1];
    EXPECT_EQ(MSG_TYPE_NORMAL, n.msgType);
    EXPECT_EQ(id, n.fileInfo.iID);
    drain();
    std::vector<FileInfo> records;
    onWorker([&] { records = service->libraryRecords(INFO_TYPE_FONT); });
    int withId = 0;
    // Counting the records with the ID catches both ways to go wrong: 0 means that the record got
    // a new ID, 2 that the old one stayed beside the new.
    for (const auto& r : records) {
        if (r.iID != id)
            continue;
        ++withId;
        EXPECT_EQ(3000u, fs::file_size(narrow(r.wstrFilePath)));
    }
    EXPECT_EQ(1, withId);
    // Nothing but the folder the library keeps replaced fonts in begins with a dot.
    for (auto& e : fs::directory_iterator(fonts))
        EXPECT_TRUE(e.path().filename() == ".replaced" || e.path().filename().string().rfind(".", 0) != 0)
            << e.path();
}

// ---- the titler-template limit ----

class Templates : public Import {
public:
    // Fills the library on disk with n template folders of four files each, then has the manager
    // read it again on the worker. The files hold only an x; for these tests the folders just have
    // to be counted.
    void storeTemplates(int n) {
        const std::string root = folder(&IPathManagerEx::getTitlerTemplatesPath);
        for (int i = 0; i < n; ++i) {
            const std::string f = root + "/stored" + std::to_string(i);
            fs::create_directories(f);
            for (const char* file :
                 {"Titler.xml", "Titler_240.png", "Titler_source_1280.png", "Titler_source_1920.png"})
                std::ofstream(f + "/" + file) << "x";
        }
        // Has to come after the loop: the folders are written behind the manager's back, and it
        // learns of them here.
        onWorker([] { registry()->getUserTemplateFileManagerInstance()->initialize(); });
    }
};

TEST_F(Templates, WithRoomForOneOfTwoTheFirstIsReportedAndTheSecondImported) {
    // The maximum is 999. 998 + 2 = 1000 is one too many, so ta.png is reported and skipped; then
    // 998 + 1 = 999 fits, and tb.png is imported without a question, which brings the count to
    // 999.
    storeTemplates(998);
    start(INFO_TYPE_TITLER_TEMPLATE, {source("p64x48.png", "ta.png"), source("p64x48.png", "tb.png")});
    ASSERT_TRUE(waitReports(1));
    EXPECT_EQ(MSG_TYPE_TEMPLATES_BEYOND_MAX, reports()[0].msgType);
    EXPECT_EQ(L"ta.png", reports()[0].wstrName);
    reply(&FileManagerController::importTitlerTemplateFileAtMax);
    ASSERT_TRUE(waitNotices(2));
    EXPECT_EQ((std::vector<int>{18, 0}), msgTypes());
    EXPECT_EQ(1u, reports().size());
    int count = 0;
    onWorker([&] { count = registry()->getUserTemplateFileManagerInstance()->getTitlerTemplateDataCount(); });
    EXPECT_EQ(999, count);
}

TEST_F(Templates, AtTheMaximumTheFirstIsReportedAndTheOthersSkipSilently) {
    // With 999 stored there is room for none. The one answer covers the rest of the job: tb.png
    // and tc.png are skipped without a report.
    storeTemplates(999);
    start(INFO_TYPE_TITLER_TEMPLATE,
          {source("p64x48.png", "ta.png"), source("p64x48.png", "tb.png"), source("p64x48.png", "tc.png")});
    ASSERT_TRUE(waitReports(1));
    EXPECT_EQ(MSG_TYPE_TEMPLATES_AT_MAX, reports()[0].msgType);
    reply(&FileManagerController::importTitlerTemplateFileAtMax);
    ASSERT_TRUE(waitNotices(3));
    EXPECT_EQ((std::vector<int>{18, 18, 18}), msgTypes());
    EXPECT_EQ(1u, reports().size());
}

} // namespace
