// The jobs of the service: the delete queue of each category, pause, cancel by the job's own client
// only, the release of a finished job, the busy refusal of a second job, and the import notices of a
// stand-in import job.
#include <fixtures/files/LibraryFixtures.h>

#include <j4sys_capture/LogCapture.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcfiles/FileJobLink.h>
#include <svcsystem/PowerStatus.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>

namespace filestest {
namespace {

// Drives the file service through whole jobs and checks the notices, lists, files on disk and job
// handles that result. This base fixture wraps the calls the cases share, and calls into the live
// service go through onWorker, whose closure has run by the time it returns. Delete cases write
// files, reload, add a panel, initialise the lists, then pick ids and start a job; the job runs on
// its own thread, so results are awaited with waitUntil. Import cases replace the real job with
// ScriptedImport, which records what it was given and plays back prepared notices through the
// service's link.
class Jobs : public LibraryRoot {
public:
    std::vector<int> idsOf(_emINFO_TYPE type) {
        std::vector<int> ids;
        onWorker([&] {
            for (auto& e : service->list(type))
                ids.push_back(e.first);
        });
        return ids;
    }
    // Delete cases call this once their files are written and before they read ids, so the ids
    // they pick come from freshly initialised lists.
    void initializeAll(Panel& p) {
        onWorker([&] {
            service->initializeLogoList(p.clientID);
            service->initializeTitleList(p.clientID);
            service->initializeRecodingList(p.clientID);
            service->initializeStreamingList(p.clientID);
            service->initializeProjectList(p.clientID);
            service->initializeFontList(p.clientID);
            service->initializeMovieList(p.clientID);
            service->initializeTitlerTemplateList(p.clientID);
        });
    }
    // The count and the list travel separately in the parameter, so num is taken from ids.size()
    // to keep the two in step.
    void deleteIds(Panel& p, _emINFO_TYPE type, const std::vector<int>& ids) {
        onWorker([&] {
            _tagDeleteParam d;
            d.clientID = p.clientID;
            d.fileType = type;
            d.num = static_cast<int>(ids.size());
            d.deleteList.assign(ids.begin(), ids.end());
            service->deleteInfo(d);
        });
    }
    // Only the newest notice is looked at, and its percent must be exactly 1.0. With no notice yet
    // the answer is false, so this can be polled from the moment the job starts.
    bool deleteFinished(Panel& p) {
        auto n = p.deleteNotices();
        return !n.empty() && n.back().percent == 1.0f;
    }
};

struct DeleteCase {
    const char* name;
    _emINFO_TYPE type;
    // Puts the entry on disk. It must run before reloadLibraries, which is what makes the service
    // see it.
    std::function<void(LibraryRoot&)> write;
    int entries; // notices the job sends
    // Paths that must exist before the job and be gone after it. They are computed by a function
    // because the table is built when the suite is instantiated, before a fixture is set up, while
    // the library paths are needed only when the case runs.
    std::function<std::vector<std::string>()> gone;
    bool folderOnly = false; // a titler folder: asked for alone, removed with its titles in one step
};

// Takes the path getter as a member pointer and calls it on the singleton at the moment of use, so
// the result follows the library root in force then.
std::string at(std::wstring (IPathManagerEx::*getter)(), const std::string& rest) {
    return narrow((IPathManagerEx::getInstance()->*getter)()) + "/" + rest;
}

const std::vector<DeleteCase>& deleteCases() {
    // Built on the first call and kept, so the reference handed out stays valid for the rest of
    // the run.
    static const std::vector<DeleteCase> c = {
        {"Logo", INFO_TYPE_LOGO, [](LibraryRoot& t) { t.logo("Alpha"); }, 1,
         [] { return std::vector<std::string>{at(&IPathManagerEx::getLogosPath, "Alpha")}; }},
        {"TitleFolderWithItsTitles", INFO_TYPE_TITLE,
         [](LibraryRoot& t) {
             // Two titles in one folder, yet the case expects a single notice: the folder goes as
             // one entry and its titles are not reported one by one.
             t.titlerTitle("news", "a.xml");
             t.titlerTitle("news", "b.xml");
         },
         1, [] { return std::vector<std::string>{at(&IPathManagerEx::getTitleResourcesPath, "news")}; },
         true},
        {"TitleImage", INFO_TYPE_TITLE, [](LibraryRoot& t) { t.titleImage("Pic"); }, 1,
         [] { return std::vector<std::string>{at(&IPathManagerEx::getTitleImagesPath, "Pic")}; }},
        {"Recording", INFO_TYPE_RECORDING,
         [](LibraryRoot& t) { t.clip(&IPathManagerEx::getMXFsPath, "take", ".mxf"); }, 1,
         [] { return std::vector<std::string>{at(&IPathManagerEx::getMXFsPath, "take")}; }},
        {"Streaming", INFO_TYPE_STREAMING,
         [](LibraryRoot& t) { t.clip(&IPathManagerEx::getVODsPath, "vod", ".f4v"); }, 1,
         [] { return std::vector<std::string>{at(&IPathManagerEx::getVODsPath, "vod")}; }},
        {"Font", INFO_TYPE_FONT, [](LibraryRoot& t) { t.font("Anton.ttf"); }, 1,
         [] { return std::vector<std::string>{at(&IPathManagerEx::getFontsPath, "Anton.ttf")}; }},
        {"MovieClipAndThumbnail", INFO_TYPE_MOVIE, [](LibraryRoot& t) { t.movie("clip"); }, 1,
         [] {
             // One movie entry owns two files, the clip and its .rgb companion; listing both makes
             // the case fail if either is left behind.
             return std::vector<std::string>{at(&IPathManagerEx::getMPMoviesPath, "clip.j4m"),
                                             at(&IPathManagerEx::getMPMoviesPath, "clip.rgb")};
         }},
        {"TitlerTemplateFolder", INFO_TYPE_TITLER_TEMPLATE, [](LibraryRoot& t) { t.titlerTemplate("T1"); }, 1,
         [] { return std::vector<std::string>{at(&IPathManagerEx::getTitlerTemplatesPath, "T1")}; }},
    };
    return c;
}

class DeleteQueues : public Jobs, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteQueues, EveryEntryIsRemovedReportedAndTheJobReleased) {
    const DeleteCase& c = GetParam();
    c.write(*this);
    reloadLibraries();
    Panel& p = addPanel();
    initializeAll(p);
    std::vector<int> ids = idsOf(c.type);
    // The folder alone is asked for: its titles come with it.
    if (c.folderOnly)
        ids = {ids.front()};
    ASSERT_FALSE(ids.empty());
    // Checked before the job starts; otherwise a wrong path in the table would pass the later "no
    // longer there" check without anything having been deleted.
    for (const auto& f : c.gone())
        ASSERT_TRUE(fs::exists(f)) << f;
    deleteIds(p, c.type, ids);
    ASSERT_TRUE(waitUntil([&] { return deleteFinished(p); }));
    // The wait above ends on what the panel received, while the checks below also look at the
    // service's list and handle, hence the drain in between.
    drain();
    auto notices = p.deleteNotices();
    ASSERT_EQ(static_cast<size_t>(c.entries), notices.size());
    for (size_t i = 0; i < notices.size(); ++i) {
        EXPECT_EQ(c.type, notices[i].fileType);
        EXPECT_EQ(0, notices[i].msgType);
        // Progress is the share of entries done, this one included: a single entry reports 1.0
        // straight away, and two would report 0.5 and then 1.0.
        EXPECT_FLOAT_EQ(float(i + 1) / float(notices.size()), notices[i].percent);
    }
    if (c.folderOnly) {
        // One notice, the folder's; its titles left the list with it.
        EXPECT_EQ(ids.front(), notices.back().ID);
        onWorker([&] { EXPECT_TRUE(service->list(c.type).empty()); });
    }
    for (const auto& f : c.gone())
        EXPECT_FALSE(fs::exists(f)) << f;
    onWorker([&] {
        EXPECT_EQ(nullptr, service->heldDeleteThread()); // released with the last notice
        EXPECT_EQ(0u, service->list(c.type).count(ids.front()));
    });
}

INSTANTIATE_TEST_SUITE_P(Files, DeleteQueues, ::testing::ValuesIn(deleteCases()),
                         [](const ::testing::TestParamInfo<DeleteCase>& i) {
                             // The case name becomes part of the test name, so each must be unique
                             // and made of letters, digits or underscores only.
                             return std::string(i.param.name);
                         });

TEST_F(Jobs, ProjectDeleteRemovesTheProjectFolder) {
    ASSERT_TRUE(registry()->getProjectDataInstance()->saveProject(L"Show", ""));
    Panel& p = addPanel();
    initializeAll(p);
    // Stays -1 if no listed project matches, which the ASSERT_GE below turns into a failure before
    // anything is deleted.
    int id = -1;
    onWorker([&] {
        // Matched by prefix: rfind with start position 0 can only find "Show" at the very
        // beginning, so a listed name with something after it is accepted too.
        for (auto& e : service->list(INFO_TYPE_PROJECT))
            if (e.second->wstrName.rfind(L"Show", 0) == 0)
                id = e.first;
    });
    ASSERT_GE(id, 0);
    const std::string projectFolder = at(&IPathManagerEx::getProjectsPath, "Show");
    ASSERT_TRUE(fs::exists(projectFolder));
    deleteIds(p, INFO_TYPE_PROJECT, {id});
    ASSERT_TRUE(waitUntil([&] { return deleteFinished(p); }));
    EXPECT_FALSE(fs::exists(projectFolder));
    // The parent folder has to survive: a delete that resolved to the projects root instead of the
    // project would also pass the check above.
    EXPECT_TRUE(fs::exists(narrow(paths()->getProjectsPath())));
}

TEST_F(Jobs, PauseHoldsBetweenFilesAndResumeFinishes) {
    for (const char* n : {"A", "B", "C"})
        logo(n);
    reloadLibraries();
    Panel& p = addPanel();
    initializeAll(p);
    auto ids = idsOf(INFO_TYPE_LOGO);
    // Start and pause are sent in one closure so that nothing else on the worker comes between
    // them. The job's thread may still have taken its first item by then, which is why the checks
    // below allow one notice.
    onWorker([&] {
        _tagDeleteParam d;
        d.clientID = p.clientID;
        d.fileType = INFO_TYPE_LOGO;
        d.num = 3;
        d.deleteList.assign(ids.begin(), ids.end());
        service->deleteInfo(d);
        service->deletePause(p.clientID);
    });
    // A reference of the test's own, so the job can be questioned here whatever the service does
    // with its handle.
    std::shared_ptr<FileDeleteThread> thread;
    onWorker([&] { thread = service->heldDeleteThread(); });
    ASSERT_NE(nullptr, thread);
    // Paused: at most the item under way is finished, the rest stays queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_LE(p.deleteNotices().size(), 1u);
    // Three items were queued and at most one can have been taken before the pause, so at least
    // two must remain.
    EXPECT_GE(thread->queued(), 2u);
    // A paused job still counts as running; this is also why it goes on blocking a second job
    // until it is resumed or cancelled.
    EXPECT_TRUE(thread->isRunning());
    onWorker([&] { service->deleteResume(p.clientID); });
    ASSERT_TRUE(waitUntil([&] { return deleteFinished(p); }));
    EXPECT_EQ(3u, p.deleteNotices().size());
}

// Both outcomes of cancelOption on a delete job: a foreign client gets its reply but the job goes
// on, while the owner's cancel stops the job and drops the service's handle. The job is paused
// first so that it cannot finish by itself and make either check meaningless.
TEST_F(Jobs, CancelByAnotherClientLeavesTheJobRunning) {
    for (const char* n : {"A", "B"})
        logo(n);
    reloadLibraries();
    Panel& owner = addPanel();
    Panel& other = addPanel();
    initializeAll(owner);
    auto ids = idsOf(INFO_TYPE_LOGO);
    onWorker([&] {
        _tagDeleteParam d;
        d.clientID = owner.clientID;
        d.fileType = INFO_TYPE_LOGO;
        d.num = 2;
        d.deleteList.assign(ids.begin(), ids.end());
        service->deleteInfo(d);
        service->deletePause(owner.clientID);
        service->cancelOption(other.clientID);
    });
    std::shared_ptr<FileDeleteThread> thread;
    onWorker([&] { thread = service->heldDeleteThread(); });
    ASSERT_NE(nullptr, thread);
    EXPECT_TRUE(thread->isRunning());
    // The reply goes to the client that asked, even though its cancel stopped nothing.
    ASSERT_EQ(1u, other.cancelReplies().size());
    EXPECT_EQ(other.clientID, other.cancelReplies()[0].clientID);
    // The job's own client stops it: the reference goes and the queued items stay.
    onWorker([&] {
        service->cancelOption(owner.clientID);
        EXPECT_EQ(nullptr, service->heldDeleteThread());
    });
    EXPECT_FALSE(thread->isRunning());
    EXPECT_EQ(1u, owner.cancelReplies().size());
    // A count of one means that only the test's reference is left. Waiting for it lets every other
    // holder finish with the job before the folders are examined.
    ASSERT_TRUE(waitUntil([&] { return thread.use_count() == 1; }));
    // With two items and a pause right after the start, at most one folder can have gone. Which
    // one was first in line is not assumed, so either survivor will do.
    EXPECT_TRUE(fs::exists(at(&IPathManagerEx::getLogosPath, "B")) ||
                fs::exists(at(&IPathManagerEx::getLogosPath, "A")));
}

TEST_F(Jobs, ASecondDeleteWhileOneRunsIsRefusedWithTheBusyNotice) {
    for (const char* n : {"A", "B"})
        logo(n);
    reloadLibraries();
    Panel& p = addPanel();
    initializeAll(p);
    auto ids = idsOf(INFO_TYPE_LOGO);
    // The first job is paused before the second request is made, so it is certainly still running
    // when the service has to decide; an unpaused job with one item could already be over.
    onWorker([&] {
        _tagDeleteParam d;
        d.clientID = p.clientID;
        d.fileType = INFO_TYPE_LOGO;
        d.num = 1;
        d.deleteList = {ids[0]};
        service->deleteInfo(d);
        service->deletePause(p.clientID);
        auto first = service->heldDeleteThread();
        d.deleteList = {ids[1]};
        service->deleteInfo(d);
        EXPECT_EQ(first, service->heldDeleteThread()); // the first job is kept
    });
    // The first job's own notice of its first item may come either side of the refusal's.
    ASSERT_TRUE(waitUntil([&] {
        // Searches all notices instead of reading the last, because the order of the two is not
        // fixed. The refusal is told apart by its message type together with ID -1, which stands
        // for no list entry.
        auto notices = p.deleteNotices();
        return std::any_of(notices.begin(), notices.end(),
                           [](const auto& n) { return n.msgType == MSG_TYPE_JOB_BUSY && n.ID == -1; });
    }));
    onWorker([&] { service->deleteResume(p.clientID); });
    ASSERT_TRUE(waitUntil([&] { return deleteFinished(p); }));
    // The inequality is true when exactly one folder is left: the first job removed its item and
    // the refused request removed nothing. Comparing this way avoids assuming which id belongs to
    // which name.
    EXPECT_TRUE(fs::exists(at(&IPathManagerEx::getLogosPath, "B")) !=
                fs::exists(at(&IPathManagerEx::getLogosPath, "A")));
}

TEST_F(Jobs, PowerOffClearsTheListsAndDropsTheJobs) {
    for (const char* n : {"A", "B"})
        logo(n);
    reloadLibraries();
    Panel& p = addPanel();
    initializeAll(p);
    auto ids = idsOf(INFO_TYPE_LOGO);
    std::shared_ptr<FileDeleteThread> thread;
    onWorker([&] {
        _tagDeleteParam d;
        d.clientID = p.clientID;
        d.fileType = INFO_TYPE_LOGO;
        d.num = 2;
        d.deleteList.assign(ids.begin(), ids.end());
        service->deleteInfo(d);
        service->deletePause(p.clientID);
        // The handle has to be copied before clearAllResources, which drops the service's own;
        // afterwards the job could no longer be reached from here.
        thread = service->heldDeleteThread();
        service->clearAllResources();
        EXPECT_TRUE(service->list(INFO_TYPE_LOGO).empty());
        EXPECT_EQ(nullptr, service->heldDeleteThread());
    });
    // The job was only let go: it runs on under its own reference.
    ASSERT_NE(nullptr, thread);
    EXPECT_TRUE(thread->isRunning());
    // Resumed directly on the job, since the service no longer holds it. Without this the paused
    // job would never run to its end and the wait below would time out.
    thread->resumeThread();
    ASSERT_TRUE(waitUntil([&] { return !thread->isRunning(); }));
}

// The power-off sequence reaches the service through the power status: the service registers itself
// when made and is forgotten when it goes.
TEST_F(Jobs, ThePowerOffReachesTheServiceThroughThePowerStatus) {
    logo("A");
    reloadLibraries();
    Panel& p = addPanel();
    initializeAll(p);
    ASSERT_FALSE(idsOf(INFO_TYPE_LOGO).empty());
    PowerStatus* power = PowerStatus::getInstance();
    ASSERT_NE(nullptr, power);
    // The two pointers are compared as plain addresses, so the power status must have registered
    // this very service object.
    EXPECT_EQ(static_cast<void*>(service.get()), power->getFileManagerInstance());
    onWorker([&] { EXPECT_TRUE(power->clearFileManager()); });
    // Read before the reset below, because idsOf goes through the service.
    EXPECT_TRUE(idsOf(INFO_TYPE_LOGO).empty());

    // Destroying the service must also remove its registration. The power status then has nothing
    // to clear and answers false, where the same call returned true above.
    service.reset();
    EXPECT_EQ(nullptr, power->getFileManagerInstance());
    EXPECT_FALSE(power->clearFileManager());
}

// ---- import through a stand-in job ----

// An import job that sends the notices the test scripts, on its own thread, and ends when told.
class ScriptedImport : public IFileImportJob, public std::enable_shared_from_this<ScriptedImport> {
public:
    // Each notice is paired with the flag that is passed on unchanged as the second argument of
    // importInfoNotify.
    std::vector<std::pair<_tagImportNotify, bool>> script;
    std::atomic<bool> running{false};
    std::atomic<bool> stopped{false};
    std::atomic<int> pauses{0};
    // Counts the replies that reach the job, whichever they are. It is raised on the calling
    // thread and read by the test, hence atomic.
    std::atomic<int> choices{0};
    std::atomic<bool> hold{false}; // wait before the first notice until released, stopped or not
    // When set, a job that was stopped reports its end through cancelOptionCallBackMovieImport, as
    // the movie cancel case needs.
    bool movieCancelReply = false;
    std::vector<_tagImportInfo> queued;

    ~ScriptedImport() override {
        // The thread's lambda uses a bare this, so the object must outlive it; besides, destroying
        // a std::thread that is still joinable ends the process.
        if (worker.joinable())
            worker.join();
    }
    // Keeps the service's link and not the pointer it was given; each later call back goes through
    // with(), which supplies the service for the length of that call.
    void registerFileManager(FileManagerController* s) override { service = s->jobLink(); }
    void pushImportPath(const _tagImportInfo& item) override { queued.push_back(item); }
    bool startThread(int clientID, _emINFO_TYPE, std::shared_ptr<IFileImportJob>) override {
        client = clientID;
        // Set before the thread is created, so isRunning is already true when startThread returns.
        // Set inside the thread, it would leave a gap in which a second job could be let in.
        running = true;
        worker = std::thread([this] {
            while (hold.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (auto& step : script) {
                // Looked at before each step, so a stop takes effect between notices: one being
                // delivered is completed, and the rest of the script is skipped.
                if (stopped.load())
                    break;
                service->with([&](FileManagerController& s) { s.importInfoNotify(step.first, step.second); });
            }
            // Cleared before the cancel reply goes out, so whoever receives that reply finds the
            // job already ended.
            running = false;
            if (stopped.load() && movieCancelReply)
                service->with([](FileManagerController& s) { s.cancelOptionCallBackMovieImport(); });
        });
        return true;
    }
    // Only raises the flag and does not wait. While hold is set the thread keeps waiting, so a
    // stopped job still counts as running until it is released.
    void stopThread(bool) override { stopped = true; }
    bool isRunning() const override { return running.load(); }
    int getClientID() const override { return client; }
// Applied by FILE_IMPORT_REPLIES to produce the overrides, so each reply does the same thing here:
// it adds one to choices. The reply and the two code arguments are ignored.
#define COUNT_CHOICE(reply, operation, entryCode, successCode)                                               \
    void operation() override {                                                                              \
        ++choices;                                                                                           \
    }
    FILE_IMPORT_REPLIES(COUNT_CHOICE)
#undef COUNT_CHOICE

    std::shared_ptr<FileJobLink> service;
    std::thread worker;
    int client = 0;
};

_tagImportNotify notice(_emINFO_TYPE type, int id, const std::wstring& name, float percent, int msgType = 0) {
    _tagImportNotify n;
    n.fileType = type;
    n.msgType = msgType;
    n.percent = percent;
    n.fileInfo.iID = id;
    n.fileInfo.wstrName = name;
    return n;
}

// Hands one and the same ScriptedImport to the service whenever a job is wanted. A case may
// therefore start only one import: startThread assigns to worker, and assigning over a joinable
// std::thread ends the process. Cases that need several jobs use ImportPieces.
class Imports : public Jobs {
public:
    std::shared_ptr<ScriptedImport> job = std::make_shared<ScriptedImport>();
    void SetUp() override {
        Jobs::SetUp();
        // The maker captures a copy of the shared pointer, not the fixture, so it stays valid for
        // as long as the service keeps it.
        auto j = job;
        service->setImportJobMaker([j] { return j; });
    }
    void TearDown() override {
        // The order matters: stopped is set before hold is lifted, so a waiting thread wakes to
        // find itself stopped and sends none of its script. It is joined before the base tears
        // down, so no call back arrives during that.
        job->stopped = true;
        job->hold = false;
        if (job->worker.joinable())
            job->worker.join();
        Jobs::TearDown();
    }
    void start(Panel& p, _emINFO_TYPE type, int items = 1) {
        onWorker([&] {
            // The entries are default-constructed; only their number matters, as the notices come
            // from the script and not from this list.
            std::vector<_tagImportInfo> list(items);
            service->startImportThread(p.clientID, type, list);
        });
    }
};

TEST_F(Imports, ThreeLogosJoinTheListAndTheJobIsReleasedAfterTheLast) {
    Panel& p = addPanel();
    job->script = {{notice(INFO_TYPE_LOGO, 11, L"a", 0.33f), false},
                   {notice(INFO_TYPE_LOGO, 12, L"b", 0.67f), false},
                   {notice(INFO_TYPE_LOGO, 13, L"c", 1.0f), false}};
    start(p, INFO_TYPE_LOGO, 3);
    EXPECT_EQ(3u, job->queued.size());
    ASSERT_TRUE(waitUntil([&] { return p.importNotices().size() == 3; }));
    drain();
    onWorker([&] {
        EXPECT_EQ(3u, service->list(INFO_TYPE_LOGO).size());
        // Notices add to the list but leave the total alone. Nothing was initialised in this case,
        // so it is still 0 beside three entries.
        EXPECT_EQ(0, service->total(INFO_TYPE_LOGO)); // counted at the last initialisation
        EXPECT_EQ(nullptr, service->heldImportThread());
    });
}

TEST_F(Imports, AnImportInPiecesStartsOnceWithEveryEntry) {
    Panel& p = addPanel();
    // Keeps the started job from ending while the handle and the queue are being checked.
    job->hold = true;
    int n = 0;
    for (int piece : {40, 40, 5}) {
        // Only the piece of 5 carries the finish flag. The handle must be null after each piece of
        // 40 and set after the last, when 40 + 40 + 5 = 85 entries are handed over together.
        onWorker([&] {
            _tagImportParam param;
            param.clientID = p.clientID;
            param.num = piece;
            for (int i = 0; i < piece; ++i)
                param.importList.push_back({L"/media/usb/t" + std::to_wstring(n++) + L".png", false});
            param.isSendFinish = piece == 5;
            param.total = 85;
            service->importTitles(param);
            EXPECT_EQ(piece == 5, service->heldImportThread() != nullptr);
        });
    }
    ASSERT_EQ(85u, job->queued.size());
    // n runs on across the pieces from 0, so the 85th entry is t84; finding it last shows the
    // order was kept.
    EXPECT_EQ(L"/media/usb/t84.png", job->queued.back().path);
    job->hold = false;
}

TEST_F(Imports, MovieProgressChangesNoListButIsBroadcast) {
    Panel& p = addPanel();
    job->script = {{notice(INFO_TYPE_MOVIE, 5, L"clip", 0.5f, MSG_TYPE_MOVIE_PROGRESS), false},
                   {notice(INFO_TYPE_MOVIE, 5, L"clip", 1.0f), false}};
    start(p, INFO_TYPE_MOVIE);
    ASSERT_TRUE(waitUntil([&] { return p.importNotices().size() == 2; }));
    drain();
    onWorker([&] { EXPECT_EQ(1u, service->list(INFO_TYPE_MOVIE).size()); });
    EXPECT_EQ(MSG_TYPE_MOVIE_PROGRESS, p.importNotices()[0].msgType);
}

// The job is held back because its single notice, at 1.0, would release it before the replies were
// sent.
TEST_F(Imports, ChoiceRepliesReachTheJobOnlyWhileItIsHeld) {
    Panel& p = addPanel();
    job->hold = true;
    job->script = {{notice(INFO_TYPE_LOGO, 1, L"a", 1.0f), false}};
    onWorker([&] { service->importExistErrorSkipOne(p.clientID); }); // no job held: nothing
    EXPECT_EQ(0, job->choices.load());
    start(p, INFO_TYPE_LOGO);
    onWorker([&] {
        service->importExistErrorOverWriteAll(p.clientID);
        service->importPause(p.clientID);
        service->importResume(p.clientID);
    });
    // One overwrite reply, one pause and one resume make 3; the skip sent before the start was not
    // kept for the job.
    EXPECT_EQ(3, job->choices.load());
    job->hold = false;
    ASSERT_TRUE(waitUntil([&] { return !p.importNotices().empty(); }));
}

TEST_F(Imports, ASecondImportWhileOneRunsIsRefusedWithTheBusyNotice) {
    Panel& p = addPanel();
    job->hold = true;
    job->script = {{notice(INFO_TYPE_LOGO, 1, L"a", 1.0f), false}};
    start(p, INFO_TYPE_LOGO);
    start(p, INFO_TYPE_TITLE);
    // The held job has sent nothing yet, so the single notice present can only be the refusal.
    // Once the job is released its own notice makes two.
    auto notices = p.importNotices();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(MSG_TYPE_JOB_BUSY, notices[0].msgType);
    EXPECT_EQ(0, notices[0].fileType);
    job->hold = false;
    ASSERT_TRUE(waitUntil([&] { return p.importNotices().size() == 2; }));
}

// A movie import answers its cancel only when the job has really ended, so the reply must stay
// away while hold is set. The order of the steps below keeps both sides apart: a foreign cancel,
// the owner's cancel, and only then the release.
TEST_F(Imports, ACancelledMovieImportIsAnsweredByTheJobAnyOtherAtOnce) {
    Panel& p = addPanel();
    Panel& other = addPanel();
    job->hold = true;
    job->movieCancelReply = true;
    job->script = {{notice(INFO_TYPE_MOVIE, 1, L"clip", 1.0f), false}};
    start(p, INFO_TYPE_MOVIE);
    // Another client's cancel stops nothing, and gets no reply while the import is held.
    onWorker([&] { service->cancelOption(other.clientID); });
    EXPECT_TRUE(other.cancelReplies().empty());
    onWorker([&] { EXPECT_NE(nullptr, service->heldImportThread()); });
    // The job's own cancel: the reply comes once the job has ended, and the held job ends only when
    // released.
    onWorker([&] { service->cancelOption(p.clientID); });
    EXPECT_TRUE(p.cancelReplies().empty());
    // The thread wakes with stopped already set, skips its script, marks itself ended and sends
    // the cancel reply the next line waits for.
    job->hold = false;
    ASSERT_TRUE(waitUntil([&] { return p.cancelReplies().size() == 1; }));
    EXPECT_EQ(p.clientID, p.cancelReplies()[0].clientID);
    // Later cancels, with no movie import stopped, are answered at once again.
    onWorker([&] { service->cancelOption(p.clientID); });
    // One reply came from the job and this second one directly from cancelOption; it is checked
    // without waiting, which proves it was immediate.
    EXPECT_EQ(2u, p.cancelReplies().size());
}

} // namespace
} // namespace filestest

namespace filestest {
namespace {

// ---- import pieces: gathered per client and kind ----

// Every job the service makes, with what it was given.
class ImportPieces : public Jobs {
public:
    // In order of creation. The references kept here let a case read a job's queue after the
    // service has let the job go.
    std::vector<std::shared_ptr<ScriptedImport>> made;
    void SetUp() override {
        Jobs::SetUp();
        // Makes a new job for each request, unlike Imports, so one case can start several one
        // after another.
        service->setImportJobMaker([this] {
            made.push_back(std::make_shared<ScriptedImport>());
            return made.back();
        });
    }
    void TearDown() override {
        for (auto& j : made) {
            // None of these jobs is put on hold, so raising stopped and joining is enough. This
            // must come before the base teardown, as the jobs call into the service.
            j->stopped = true;
            if (j->worker.joinable())
                j->worker.join();
        }
        Jobs::TearDown();
    }
    // One piece of n entries named prefix0.. (continuing count), the last one finishing.
    void piece(Panel& p, void (FileManagerController::*request)(_tagImportParam), const std::string& prefix,
               int n, bool finish, int& count) {
        _tagImportParam param;
        param.clientID = p.clientID;
        param.num = n;
        // count carries on across calls, whereas i restarts for each piece. The flag therefore
        // alternates from true within every piece, while the path numbers never repeat.
        for (int i = 0; i < n; ++i)
            param.importList.push_back({wide("/media/usb/" + prefix + std::to_string(count++)), i % 2 == 0});
        param.isSendFinish = finish;
        // The same total whatever the piece holds: a finishing piece with a single entry still
        // starts a job, so it is the finish flag that decides and not the number gathered.
        param.total = 100;
        onWorker([&] { (service.get()->*request)(param); });
        // The job ends at once (nothing scripted); the next one may start.
        if (finish) {
            // A failed ASSERT leaves only this helper; the case that called it goes on.
            ASSERT_FALSE(made.empty());
            // The next import would be refused as busy while this job still ran.
            ASSERT_TRUE(waitUntil([&] { return !made.back()->isRunning(); }));
        }
    }
    static std::vector<std::string> paths(const std::vector<_tagImportInfo>& items) {
        std::vector<std::string> out;
        for (auto& i : items)
            out.push_back(narrow(i.path));
        return out;
    }
    // The range is half open: names("a", 4, 5) gives just /media/usb/a4.
    static std::vector<std::string> names(const std::string& prefix, int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i)
            out.push_back("/media/usb/" + prefix + std::to_string(i));
        return out;
    }
};

TEST_F(ImportPieces, HundredLogosInFortyFortyTwentyStartOneJobInOrder) {
    Panel& p = addPanel();
    int n = 0;
    piece(p, &FileManagerController::importLogos, "logo", 40, false, n);
    piece(p, &FileManagerController::importLogos, "logo", 40, false, n);
    // Eighty of the hundred entries have arrived, but without the finish flag no job may even be
    // made.
    EXPECT_TRUE(made.empty());
    piece(p, &FileManagerController::importLogos, "logo", 20, true, n);
    ASSERT_EQ(1u, made.size());
    EXPECT_EQ(names("logo", 0, 100), paths(made[0]->queued));
    EXPECT_TRUE(made[0]->queued[0].flag);
    EXPECT_FALSE(made[0]->queued[1].flag);
    // The accumulator was emptied: the next import starts with its own entries only.
    piece(p, &FileManagerController::importLogos, "next", 1, true, n);
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ(1u, made[1]->queued.size());
}

// A finishing piece may be empty. With nothing gathered the job still starts, with an empty queue;
// after three entries without the flag, the empty piece starts a job with exactly those three.
TEST_F(ImportPieces, AnEmptyLastPieceStartsAJobWithWhatWasGathered) {
    Panel& p = addPanel();
    int n = 0;
    piece(p, &FileManagerController::importFonts, "none", 0, true, n);
    ASSERT_EQ(1u, made.size());
    EXPECT_TRUE(made[0]->queued.empty());
    piece(p, &FileManagerController::importFonts, "font", 3, false, n);
    piece(p, &FileManagerController::importFonts, "font", 0, true, n);
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ(names("font", 0, 3), paths(made[1]->queued));
}

// One counter numbers all pieces, so a path shows which call it came from. Title entries 0 and 1
// of the first client must be joined by 6 and by nothing from its movies (2, 3) or from the other
// client's titles (4, 5).
TEST_F(ImportPieces, KindsAndClientsInterleavedGiveSeparateJobs) {
    Panel& a = addPanel();
    Panel& b = addPanel();
    int n = 0;
    piece(a, &FileManagerController::importTitles, "title", 2, false, n); // 0 1
    piece(a, &FileManagerController::importMovies, "movie", 2, false, n); // 2 3
    piece(b, &FileManagerController::importTitles, "other", 2, false, n); // 4 5
    piece(a, &FileManagerController::importTitles, "title", 1, true, n);  // 6
    ASSERT_EQ(1u, made.size());
    EXPECT_EQ((std::vector<std::string>{"/media/usb/title0", "/media/usb/title1", "/media/usb/title6"}),
              paths(made[0]->queued));
    EXPECT_EQ(a.clientID, made[0]->getClientID());
    piece(a, &FileManagerController::importMovies, "movie", 1, true, n); // 7
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ((std::vector<std::string>{"/media/usb/movie2", "/media/usb/movie3", "/media/usb/movie7"}),
              paths(made[1]->queued));
    piece(b, &FileManagerController::importTitles, "other", 1, true, n); // 8
    ASSERT_EQ(3u, made.size());
    EXPECT_EQ((std::vector<std::string>{"/media/usb/other4", "/media/usb/other5", "/media/usb/other8"}),
              paths(made[2]->queued));
    EXPECT_EQ(b.clientID, made[2]->getClientID());
}

TEST_F(ImportPieces, CancelAndUnregistrationEmptyOnlyThatClientsPieces) {
    Panel& a = addPanel();
    Panel& b = addPanel();
    int n = 0;
    piece(a, &FileManagerController::importLogos, "a", 2, false, n);
    piece(b, &FileManagerController::importLogos, "b", 2, false, n);
    onWorker([&] { service->cancelOption(a.clientID); });
    piece(a, &FileManagerController::importLogos, "a", 1, true, n);
    ASSERT_EQ(1u, made.size());
    // Entries 0 and 1 were dropped by the cancel, so only number 4 is left; the other client's 2
    // and 3 stay gathered and turn up in its own job below.
    EXPECT_EQ(names("a", 4, 5), paths(made[0]->queued));
    piece(a, &FileManagerController::importLogos, "a", 2, false, n);
    onWorker([&] { service->unregisterCallBack(a.clientID); });
    piece(b, &FileManagerController::importLogos, "b", 1, true, n);
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ((std::vector<std::string>{"/media/usb/b2", "/media/usb/b3", "/media/usb/b7"}),
              paths(made[1]->queued));
    // The unregistered client's pieces are gone and its later pieces are refused.
    onWorker([&] { service->registerCallBack(&a); });
    // The client is registered again first, since pieces from an unknown client start no job. That
    // only a8 arrives shows that a5 and a6 went with the unregistration and did not wait for its
    // return.
    piece(a, &FileManagerController::importLogos, "a", 1, true, n);
    ASSERT_EQ(3u, made.size());
    EXPECT_EQ(names("a", 8, 9), paths(made[2]->queued));
}

} // namespace
} // namespace filestest

namespace filestest {
namespace {

// The last notice of a job lets go of the service's handle only while it is that job's handle.
TEST_F(Jobs, AnOlderJobsLastNoticeLeavesANewerJobsHandle) {
    Panel& p = addPanel();
    // Never started; it only supplies an address that differs from the held job's.
    FileDeleteThread older;
    std::shared_ptr<FileDeleteThread> held;
    onWorker([&] {
        std::vector<int> none;
        // With an empty list the job ends without sending a notice, so the service still holds its
        // handle although nothing runs. That gives the case a stable handle to work on.
        service->startDeleteThread(p.clientID, INFO_TYPE_FONT, none);
        held = service->heldDeleteThread();
    });
    ASSERT_NE(nullptr, held);
    ASSERT_TRUE(waitUntil([&] { return !held->isRunning(); })); // nothing queued: it ends at once
    _tagDeleteNotify last;
    last.ID = 1;
    last.fileType = INFO_TYPE_FONT;
    last.msgType = MSG_TYPE_FILE_SKIPPED;
    // Just below 1 and still distinct from it as a float, so the service must compare with a
    // tolerance and not for equality.
    last.percent = 0.9999995f; // counts as the last
    onWorker([&] { service->deleteInfoNotify(last, &older); });
    drain();
    onWorker([&] { EXPECT_EQ(held, service->heldDeleteThread()); });
    // The same notice again, now with the held job's own address: only the sender differs, so the
    // sender alone decides whether the handle is released.
    onWorker([&] { service->deleteInfoNotify(last, held.get()); });
    drain();
    onWorker([&] { EXPECT_EQ(nullptr, service->heldDeleteThread()); });
}

// The log lines of the requests, worded as the operation log keeps them.
TEST_F(Jobs, RequestsLogTheirTextsAndCodes) {
    Panel& p = addPanel();
    LogCapture log;
    onWorker([&] {
        _tagDeleteParam d;
        // The only panel has p.clientID, so this id belongs to no registered client and the
        // request is turned away; the import requests below use the same means.
        d.clientID = p.clientID + 50;
        service->deleteInfo(d);
        _tagReNameParam r;
        r.clientID = p.clientID;
        r.reNameType = 6;
        r.reNameInfo.ID = 4;
        r.reNameInfo.name = L"x";
        service->setName(r);
        _tagImportParam i;
        i.clientID = p.clientID + 50;
        i.num = 2;
        i.size = 9;
        i.isSendFinish = true;
        i.total = 7;
        service->importFonts(i);
        service->importMovies(i);
        _tagTitleChangeStatusParam t;
        t.iClientID = p.clientID;
        // One path without a folder and one with a folder; between them they must produce the
        // codes 431 and 432 expected below.
        t.wstrArchivePath = L"a.xml";
        t.emType = 2;
        service->updateTitlerStatus(t);
        t.wstrArchivePath = L"dir/a.xml";
        service->updateTitlerStatus(t);
    });
    // The texts are compared letter for letter, including places with no separator such as "ID4"
    // and "namex", so rewording a log line in the service fails here. The importFonts line is
    // looked up in two parts, leaving out what is printed for the import list.
    for (const char* text :
         {"FileManager 135: FileManagerController::deleteInfo Enter.",
          "FileManager 422: FileManagerController::deleteInfo Leave, isEnableID(tagDeleteParamater.clientID) "
          "== "
          "false.",
          "FileManager 133: FileManagerController::setName Enter, tagReNameParamater.reNameType = 6, "
          "tagReNameParamater.reNameInfo.ID4, tagReNameParamater.reNameInfo.namex",
          "FileManager 134: FileManagerController::setName Leave, Success.",
          "FileManager 143: FileManagerController::importFonts Enter, tagImportParamater.num = 2, "
          "tagImportParamater.size = 9, tagImportParamater.importList = ",
          ", tagImportParamater.isSendFinish = true, tagImportParamater.total = 7",
          "FileManager 426: FileManagerController::importFonts Leave, false.",
          "FileManager 424: FileManagerController::importMovies Leave, "
          "isEnableID(tagImportParamater.clientID) == false.",
          "FileManager 175: FileManagerController::updateTitlerStatus Enter, wstrArchivePath = a.xml, emType "
          "= 2",
          "FileManager 431:", "FileManager 432:"})
        EXPECT_TRUE(log.contains(text)) << text;
    EXPECT_FALSE(log.contains("FileManager 178:")); // neither key error writes the leave line
}

} // namespace
} // namespace filestest
