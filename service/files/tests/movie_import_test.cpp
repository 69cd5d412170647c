// The movie import against a scripted media service: its answers come on a thread of their own like
// the IPC receiver's; client ids given or withheld, progress, error notices with codes and details,
// a thumbnail written or not, a cancel, and the one-connection rule.
#include <fixtures/files/FilesRoot.h>

#include <svcdata/IMediaPlayerManager.h>
#include <svcfiles/FileImportThread.h>
#include <svcfiles/IMovieMediaService.h>

#include <j4sys_capture/LogCapture.h>

#include <atomic>
#include <deque>
#include <functional>
#include <stdexcept>

using namespace filestest;

namespace {

class ScriptedMedia : public MovieMedia::Service {
public:
    // the script
    bool giveImporterID = true, giveDiscovererID = true;
    int idDelayMs = 0; // a busy service: its answers to the registrations come late
    int statusSteps = 3;
    int finishCode = 0;   // the importer's last notice
    int statusResult = 0; // a failing status request ends the progress loop
    bool writeThumbnail = true;
    std::atomic<bool> holdImport{false}; // no notice until released
    std::atomic<int> cancels{0};

    ScriptedMedia() : mThread([this] { run(); }) {}
    ~ScriptedMedia() override {
        {
            std::lock_guard<std::mutex> l(mLock);
            mStop = true;
        }
        mWake.notify_all();
        mThread.join();
    }

    void registerImporterCallBack(MovieMedia::Callbacks* cb) override {
        mCb = cb;
        {
            std::lock_guard<std::mutex> l(mLock);
            mHeld = true;
            mLetGo = false;
            ++mRegistration; // answers queued for an earlier job never reach this one
        }
        if (giveImporterID)
            later(afterIdDelay([cb] { cb->setImporterClientID(7); }));
    }
    void registerImporterNotify(int, MovieMedia::Callbacks*) override {}
    void initializeImporter(int) override {
        later([this] { mCb->initializeImporterCallBack(0); });
    }
    void import(MediaServiceDefine::_tagImportParam p) override {
        mDestination = p.wstrDestinationPath;
        std::ofstream(narrow(p.wstrDestinationPath)) << "partial clip";
        mStep = 0;
        later([this] { mCb->importCallBack(0); });
    }
    void cancel(int) override {
        ++cancels;
        later([this] { mCb->cancelCallBack(0); });
        later([this] { mCb->mediaImporterNotify(MovieMedia::ImporterNotice()); });
    }
    void getImporterStatus(int) override {
        later([this] {
            MovieMedia::ImporterStatus st;
            st.result = statusResult;
            st.duration = statusSteps;
            st.done = std::min(mStep.load(), statusSteps);
            mCb->getImporterStatusCallBack(st);
            if (++mStep > statusSteps && !holdImport.load()) {
                // A notice of its own: the status answer may have made the job let the service go.
                MovieMedia::ImporterNotice n;
                n.errorCode = finishCode;
                n.videoCodec = L"h264";
                n.audioCodec = L"aac";
                n.width = 1920;
                n.height = 1080;
                n.frameRateNum = 30000;
                n.frameRateDen = 1001;
                n.sampleRate = 48000;
                later([this, n] { mCb->mediaImporterNotify(n); });
            }
        });
    }
    void unregisterImporterCallBack(int) override {}
    void unregisterImporterNotify(int) override {}
    void registerDiscovererCallBack(MovieMedia::Callbacks* cb) override {
        if (giveDiscovererID)
            later(afterIdDelay([cb] { cb->setDiscovererClientID(9); }));
    }
    void initializeDiscoverer(int) override {
        later([this] { mCb->initializeDiscovererCallBack(0); });
    }
    void openDiscoverer(int, std::wstring) override {
        later([this] { mCb->openDiscovererCallBack(0); });
    }
    void closeDiscoverer(int) override {
        later([this] { mCb->closeDiscovererCallBack(0); });
    }
    void getMetadata(int) override {
        later([this] {
            MovieMedia::MetaInfo m;
            m.video.resize(1);
            m.video[0].width = 320;
            m.video[0].height = 240;
            mCb->getMetaDataCallBack(m);
        });
    }
    void getImage(MovieMedia::ImageRequest r) override {
        image = r;
        if (writeThumbnail)
            std::ofstream(narrow(r.output)) << "rgb";
        later([this] { mCb->getImageCallBack(0); });
    }
    void unregisterDiscovererCallBack(int) override {}
    // The job's last call on the service: as the real link does, it waits for an answer in progress
    // (unless it is made from inside one) and drops the answers still queued.
    void releaseCallbacks(MovieMedia::Callbacks*) override {
        {
            std::unique_lock<std::mutex> calling(mCallLock, std::defer_lock);
            if (std::this_thread::get_id() != mThread.get_id())
                calling.lock();
            std::lock_guard<std::mutex> l(mLock);
            mHeld = false;
        }
        // Told under the lock, last: once the waiter has it, this thread is done with the object.
        std::lock_guard<std::mutex> l(mLock);
        mLetGo = true;
        mWake.notify_all();
    }
    // Waits (bounded) until a job that registered has let the service go, so the service outlives it.
    void awaitReleased() {
        std::unique_lock<std::mutex> l(mLock);
        mWake.wait_for(l, std::chrono::seconds(10), [this] { return mLetGo; });
    }

    MovieMedia::ImageRequest image;

private:
    // An answer to a registration, given after the script's delay (on the answering thread, as a busy
    // service's comes).
    std::function<void()> afterIdDelay(std::function<void()> give) const {
        return [give, d = idDelayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(d));
            give();
        };
    }
    void later(std::function<void()> fn) {
        {
            std::lock_guard<std::mutex> l(mLock);
            mTasks.push_back({mRegistration, std::move(fn)});
        }
        mWake.notify_all();
    }
    void run() {
        std::unique_lock<std::mutex> l(mLock);
        while (true) {
            mWake.wait(l, [this] { return mStop || !mTasks.empty(); });
            if (mStop)
                return;
            auto task = std::move(mTasks.front());
            mTasks.pop_front();
            l.unlock();
            {
                std::lock_guard<std::mutex> calling(mCallLock);
                bool deliver;
                {
                    std::lock_guard<std::mutex> again(mLock);
                    deliver = mHeld && task.first == mRegistration;
                }
                if (deliver)
                    task.second();
            }
            l.lock();
        }
    }
    MovieMedia::Callbacks* mCb = nullptr;
    std::wstring mDestination;
    std::atomic<int> mStep{0};
    std::mutex mLock;
    std::mutex mCallLock; // held while an answer is delivered
    std::condition_variable mWake;
    std::deque<std::pair<int, std::function<void()>>> mTasks; // with the registration they answer
    int mRegistration = 0;
    bool mStop = false;
    bool mHeld = false;  // answers are delivered
    bool mLetGo = true;  // the job's release is over
    std::thread mThread;
};

class MovieImport : public FilesRoot {
public:
    std::unique_ptr<ScriptedMedia> media = std::make_unique<ScriptedMedia>();
    Panel* panel = nullptr;
    std::string usb, movies;
    std::chrono::milliseconds idBound{20000};
    double diskTotalKB = 4e9;
    std::function<void(const char*)> fault; // set before the job starts

    void SetUp() override {
        FilesRoot::SetUp();
        service->setImportJobMaker([this] { return std::make_shared<FileImportThread>(env()); });
        panel = &addPanel();
        usb = tempRoot.root().string() + "/media/usb";
        fs::create_directories(usb);
        movies = folder(&IPathManagerEx::getMPMoviesPath);
    }
    void TearDown() override {
        if (service)
            onWorker([this] {
                if (auto t = service->heldImportThread())
                    t->stopThread(true);
            });
        // The job has left its waits; the service's answers still queued are dropped with it.
        if (media)
            media->awaitReleased();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        media.reset();
        FilesRoot::TearDown();
    }
    FileImportThread::Environment env() {
        FileImportThread::Environment e;
        e.freeKB = [] { return 1e9; };
        e.totalKB = [this] { return diskTotalKB; };
        e.afterImport = std::chrono::milliseconds(0);
        e.media = media.get();
        e.clientIdBound = idBound;
        e.fault = [this](const char* step) {
            if (fault)
                fault(step);
        };
        return e;
    }
    std::wstring clip(const std::string& name) {
        const std::string p = usb + "/" + name;
        writeFile(p, "source clip");
        return wide(p);
    }
    void start(const std::vector<std::wstring>& paths) {
        std::vector<_tagImportInfo> items;
        for (auto& p : paths)
            items.push_back({p, false});
        onWorker([&] { service->startImportThread(panel->clientID, INFO_TYPE_MOVIE, items); });
    }
    std::vector<_tagFileManagerErrorMsgParam> reports() {
        std::vector<_tagFileManagerErrorMsgParam> out;
        for (auto& e : panel->errorReports())
            out.push_back(e.second);
        return out;
    }
    bool ended() {
        return waitUntil([&] {
            bool done = false;
            onWorker(
                [&] { done = !service->heldImportThread() || !service->heldImportThread()->isRunning(); });
            return done;
        });
    }
    size_t movieRecords() {
        size_t n = 0;
        onWorker([&] { n = service->libraryRecords(INFO_TYPE_MOVIE).size(); });
        return n;
    }
};

TEST(MovieErrorCodes, EveryCodeMapsAndUnknownOnesAreUnusable) {
    const std::vector<std::pair<int, int>> table{
        {1, 4},    {2, 1},    {3, 13},   {4, 4},    {5, 4},    {6, 4},    {100, 21},
        {101, 22}, {102, 23}, {103, 24}, {104, 25}, {110, 26}, {111, 27}, {112, 28},
        {120, 29}, {121, 30}, {0, 25},   {7, 25},   {-1, 25},  {99, 25},  {122, 25}};
    for (auto& c : table)
        EXPECT_EQ(c.second, MovieMedia::messageTypeOf(c.first)) << c.first;
}

TEST_F(MovieImport, AFinishedImportRegistersTheClipAndItsThumbnail) {
    start({clip("Holiday.mp4")});
    ASSERT_TRUE(waitUntil([&] {
        auto n = panel->importNotices();
        return !n.empty() && n.back().msgType == MSG_TYPE_NORMAL;
    }));
    auto n = panel->importNotices();
    int progress = 0;
    for (auto& x : n)
        progress += x.msgType == MSG_TYPE_MOVIE_PROGRESS;
    EXPECT_GE(progress, 1);
    EXPECT_EQ(1.0f, n.back().percent);
    EXPECT_EQ(L"Holiday", n.back().fileInfo.wstrName);
    EXPECT_TRUE(fs::exists(movies + "/Holiday.j4m"));
    EXPECT_TRUE(fs::exists(movies + "/Holiday.rgb"));
    EXPECT_EQ(240, media->image.width);
    EXPECT_EQ(135, media->image.height);
    EXPECT_EQ(10000000000LL, media->image.position);
    EXPECT_EQ(1u, movieRecords());
    EXPECT_TRUE(ended());
}

TEST_F(MovieImport, AMissingThumbnailDeletesTheClip) {
    media->writeThumbnail = false;
    start({clip("NoThumb.mp4")});
    ASSERT_TRUE(waitUntil([&] { return !reports().empty(); }));
    EXPECT_EQ(MSG_TYPE_ILLEGAL_FILE, reports()[0].msgType);
    onWorker([&] { service->importIllegalFileSkipOne(panel->clientID); });
    EXPECT_TRUE(ended());
    EXPECT_FALSE(fs::exists(movies + "/NoThumb.j4m"));
    EXPECT_EQ(0u, movieRecords());
}

TEST_F(MovieImport, AFailedConversionReportsTheMappedTypeWithItsDetails) {
    media->finishCode = 103;
    start({clip("Odd.mp4")});
    ASSERT_TRUE(waitUntil([&] { return !reports().empty(); }));
    auto r = reports()[0];
    EXPECT_EQ(24, r.msgType);
    EXPECT_EQ(L"aac", r.wstrAudioCodec);
    EXPECT_EQ(48000, r.iSampleRate);
    EXPECT_EQ(30000, r.iFrameRateNum);
    onWorker([&] { service->importUnsupportedAudioCodecSkipOne(panel->clientID); });
    EXPECT_TRUE(ended());
    EXPECT_FALSE(fs::exists(movies + "/Odd.j4m"));
}

TEST_F(MovieImport, AFailureWithoutACodeIsReportedAsUnusableNotAsAnOrdinaryNotice) {
    media->statusResult = 1; // the status request fails: no error code was given
    start({clip("Silent.mp4")});
    ASSERT_TRUE(waitUntil([&] { return !reports().empty(); }));
    EXPECT_EQ(25, reports()[0].msgType);
    for (auto& n : panel->importNotices())
        EXPECT_NE(MSG_TYPE_NORMAL, n.msgType);
    onWorker([&] { service->importIllegalFileSkipOne(panel->clientID); });
    EXPECT_TRUE(ended());
    EXPECT_FALSE(fs::exists(movies + "/Silent.j4m"));
}

// Each request to the media service is logged on its way in, out and on failure, with its own codes.
TEST_F(MovieImport, EveryMediaRequestLogsItsEntryExecAndOutcome) {
    LogCapture log;
    media->statusResult = 1; // the status request fails
    start({clip("Logged.mp4")});
    ASSERT_TRUE(waitUntil([&] { return !reports().empty(); }));
    for (const char* line : {
             "FileImportThread 101: FileImportThread::MPImportInitialBlockingProc Enter.",
             "FileImportThread 102: mpMediaImporterService->initializeImporter, Exec.",
             "FileImportThread 103: FileImportThread::MPImportInitialBlockingProc Leave, Success.",
             "FileImportThread 113: FileImportThread::MPDiscovererInitialBlockingProc Enter.",
             "FileImportThread 114: mpMediaDiscovererService->initializeDiscoverer, Exec.",
             "FileImportThread 115: FileImportThread::MPDiscovererInitialBlockingProc Leave, Success.",
             "FileImportThread 117: mpMediaDiscovererService->openDiscoverer, Exec.",
             "FileImportThread 127: FileImportThread::MPDiscovererGetMetadataBlockingProc Leave, Success.",
             "FileImportThread 121: FileImportThread::MPDiscovererCloseBlockingProc Leave, Success.",
             "FileImportThread 104: FileImportThread::MPImportImportBlockingProc Enter.",
             "FileImportThread 106: FileImportThread::MPImportImportBlockingProc Leave, Success.",
             "FileImportThread 420: mpMediaImporterService->getImporterStatus, Failed!!!!",
             "FileImportThread 421: FileImportThread::MPImportGetStatusBlockingProc Leave, Failed.",
         })
        EXPECT_TRUE(log.contains(line)) << line;
    // The status request, polled all through a conversion, logs nothing on its way in.
    EXPECT_FALSE(log.contains("MPImportGetStatusBlockingProc Enter."));
    EXPECT_FALSE(log.contains("getImporterStatus, Exec."));
    onWorker([&] { service->importIllegalFileSkipOne(panel->clientID); });
    EXPECT_TRUE(ended());
}

// A data disk whose size cannot be had is warned about under the notice that met it.
TEST_F(MovieImport, AZeroDiskTotalIsWarnedAboutByTheMovieProgressNotice) {
    LogCapture log;
    diskTotalKB = 0;
    start({clip("NoDisk.mp4")});
    ASSERT_TRUE(waitUntil([&] {
        auto n = panel->importNotices();
        return !n.empty() && n.back().msgType == MSG_TYPE_NORMAL;
    }));
    EXPECT_TRUE(
        log.contains("FileImportThread 307: notifyImportInfoMovieProgress.(dDiskTotalSize: 0 division)."));
    EXPECT_TRUE(log.contains("FileImportThread 304: notifyImportInfo.(dDiskTotalSize: 0 division)."));
    for (auto& n : panel->importNotices())
        EXPECT_EQ(1.0f, n.usedDiskPercent);
    EXPECT_TRUE(ended());
}

// An exception in a check of a movie skips that movie and the job goes on; one in a turn of the loop
// ends the loop: the job ends with the notice of files left. Either way it gives the media service back.
struct MovieFaultCase {
    const char* what;
    const char* step; // throws at its nth run
    int nth;
    int code;
    const char* signature;
    std::vector<int> notices; // message types of the job's notices, progress left out
};

class MovieStepFaults : public MovieImport, public testing::WithParamInterface<MovieFaultCase> {};

TEST_P(MovieStepFaults, AreLoggedWithTheStepsCodeAndEndOnlyWhatTheStepEnds) {
    const MovieFaultCase& c = GetParam();
    fault = filestest::faultAt(c.step, c.nth);
    LogCapture log;
    start({clip("A.mp4"), clip("B.mp4")});
    ASSERT_TRUE(waitUntil([&] { return log.contains("FileManager 292: Exit FileImportThread"); }));
    drain();
    auto notices = [&] {
        std::vector<int> out;
        for (auto& n : panel->importNotices())
            if (n.msgType != MSG_TYPE_MOVIE_PROGRESS)
                out.push_back(n.msgType);
        return out;
    };
    ASSERT_TRUE(waitUntil([&] { return notices().size() >= c.notices.size(); }));
    EXPECT_EQ(c.notices, notices());
    EXPECT_TRUE(reports().empty());
    const std::string line = filestest::unexpectedExceptionLine(c.code, c.signature);
    EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.contains("Exit FileImportThread (catch)"));
    // The media service was given back: the next job has it.
    ASSERT_TRUE(ended());
    fault = nullptr;
    const size_t before = panel->importNotices().size();
    start({clip("C.mp4")});
    EXPECT_TRUE(waitUntil([&] {
        auto n = panel->importNotices();
        return n.size() > before && n.back().msgType == MSG_TYPE_NORMAL;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MovieStepFaults,
    testing::Values(MovieFaultCase{"Unusable", "checkIllegalMovie", 1, 459,
                                   "bool FileImportThread::getCheckIllegalMovieResult(std::wstring)",
                                   {MSG_TYPE_FILE_SKIPPED, MSG_TYPE_NORMAL}},
                    MovieFaultCase{"Exists", "checkExists", 1, 452,
                                   "bool FileImportThread::getCheckExistMovieResult(std::wstring)",
                                   {MSG_TYPE_FILE_SKIPPED, MSG_TYPE_NORMAL}},
                    // The second notice is the one of a job that left files undone.
                    MovieFaultCase{"Loop", "loop", 2, 437, "void FileImportThread::importMovies()",
                                   {MSG_TYPE_NORMAL, MSG_TYPE_FILE_SKIPPED}}),
    [](const testing::TestParamInfo<MovieFaultCase>& i) { return std::string(i.param.what); });

TEST_F(MovieImport, ACancelDeletesThePartialClip) {
    media->holdImport = true;
    start({clip("Long.mp4")});
    ASSERT_TRUE(
        waitUntil([&] { return fs::exists(movies + "/Long.j4m") && !panel->importNotices().empty(); }));
    onWorker([&] { service->cancelOption(panel->clientID); });
    ASSERT_TRUE(waitUntil([&] { return !fs::exists(movies + "/Long.j4m"); }));
    EXPECT_EQ(1, media->cancels.load());
    EXPECT_EQ(0u, movieRecords());
    EXPECT_TRUE(waitUntil([&] { return !panel->cancelReplies().empty(); }));
}

// A media service that never gives a client id ends the job, and the panel is told so with the final
// notice of a job that left its files undone (it ends the panel's import), not left waiting.
TEST_F(MovieImport, WithheldClientIdsEndTheJobWithTheNoticeOfFilesLeft) {
    idBound = std::chrono::milliseconds(300);
    for (int which = 0; which < 2; ++which) {
        if (which) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            media = std::make_unique<ScriptedMedia>();
        }
        media->giveImporterID = which != 0;
        media->giveDiscovererID = false;
        const size_t before = panel->importNotices().size();
        start({clip("A.mp4")});
        EXPECT_TRUE(ended()) << which;
        drain();
        ASSERT_TRUE(waitUntil([&] { return panel->importNotices().size() == before + 1; })) << which;
        const auto n = panel->importNotices().back();
        EXPECT_EQ(MSG_TYPE_FILE_SKIPPED, n.msgType) << which;
        EXPECT_FLOAT_EQ(1.01f, n.percent) << which;
        EXPECT_FALSE(fs::exists(movies + "/A.j4m")) << which;
    }
}

// Client ids that come well after a quiet service's (here half a second) still make the import: a
// loaded box's media service is no reason to give the job up.
TEST_F(MovieImport, LateClientIdsStillImport) {
    media->idDelayMs = 500;
    start({clip("Late.mp4")});
    ASSERT_TRUE(waitUntil([&] {
        auto n = panel->importNotices();
        return !n.empty() && n.back().msgType == MSG_TYPE_NORMAL;
    }));
    EXPECT_EQ(L"Late", panel->importNotices().back().fileInfo.wstrName);
    EXPECT_TRUE(fs::exists(movies + "/Late.j4m"));
    EXPECT_EQ(1u, movieRecords());
    EXPECT_TRUE(ended());
}

TEST_F(MovieImport, ASecondImportThreadIsRefusedTheMediaService) {
    media->holdImport = true;
    start({clip("First.mp4")});
    ASSERT_TRUE(waitUntil([&] { return fs::exists(movies + "/First.j4m"); }));
    std::shared_ptr<FileImportThread> second;
    auto other = std::make_unique<ScriptedMedia>(); // goes before the second job
    FileImportThread::Environment e = env();
    e.media = other.get();
    second = std::make_shared<FileImportThread>(e);
    onWorker([&] {
        second->registerFileManager(service.get());
        second->queuePath({clip("Second.mp4"), false});
        second->startThread(panel->clientID, INFO_TYPE_MOVIE, second);
    });
    EXPECT_TRUE(waitUntil([&] { return !second->isRunning(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(movies + "/Second.j4m"));
    onWorker([&] { service->cancelOption(panel->clientID); });
    EXPECT_TRUE(waitUntil([&] { return !fs::exists(movies + "/First.j4m"); }));
}

// A movie job stopped in the middle of an import gives the media service back: the next movie job
// is not refused it.
TEST_F(MovieImport, AStoppedJobGivesTheMediaServiceBack) {
    media->holdImport = true;
    start({clip("First.mp4")});
    ASSERT_TRUE(waitUntil([&] { return fs::exists(movies + "/First.j4m"); }));
    onWorker([&] { service->heldImportThread()->stopThread(true); });
    ASSERT_TRUE(ended());
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the job leaves its wait
    media->holdImport = false;
    start({clip("Second.mp4")});
    EXPECT_TRUE(waitUntil([&] {
        auto n = panel->importNotices();
        return !n.empty() && n.back().msgType == MSG_TYPE_NORMAL && n.back().fileInfo.wstrName == L"Second";
    }));
    EXPECT_TRUE(fs::exists(movies + "/Second.rgb"));
    EXPECT_TRUE(ended());
}

} // namespace

namespace filestest {
namespace {

TEST_F(MovieImport, AClipThatReplacesOneOfTheSameNameResetsTheProjectsPlayerEntry) {
    IMediaPlayerManager* mp = registry()->getMediaPlayerMgrInstance();
    int entry = -1;
    onWorker([&] {
        entry = mp->createNewMovieStatus();
        mp->setMovieInfo(entry, L"Holiday", wide(movies + "/Holiday.j4m"), wide(movies + "/Holiday.rgb"),
                         static_cast<MediaPlayDefine::_emMediaPlayFileType>(4));
        mp->getMovieList()->at(entry)->volume = 5;
        mp->getMovieList()->at(entry)->position = 7;
    });
    const std::wstring source = clip("Holiday.mp4");
    start({source});
    ASSERT_TRUE(ended());
    EXPECT_EQ(5, mp->getMovieList()->at(entry)->volume); // a new clip replaces nothing
    start({source});
    ASSERT_TRUE(waitUntil([&] { return !reports().empty(); }));
    EXPECT_EQ(MSG_TYPE_FILE_EXIST, reports().back().msgType);
    onWorker([&] { service->importExistErrorOverWriteOne(panel->clientID); });
    ASSERT_TRUE(ended());
    drain();
    onWorker([&] {
        EXPECT_EQ(0, mp->getMovieList()->at(entry)->volume);
        EXPECT_EQ(0, mp->getMovieList()->at(entry)->position);
    });
}

} // namespace
} // namespace filestest
