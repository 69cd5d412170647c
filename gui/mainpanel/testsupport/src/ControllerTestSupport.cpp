/*
 * Runs controllers in a test without a back-end: a factory hands out generated proxies by
 * interface id, and the frames sent through them are appended to the test's FakeBackEnd. The
 * fixture sets up j4sys, logging, ticks and the factory around each test. Log lines pass through a
 * hook into a shared list that tests can count.
 */
#include <mainpaneltest/ControllerTestSupport.h>

#include <APPEventFilterRemoteProxy.h>
#include <AudioMixerControllerRemoteProxy.h>
#include <CurrentStatusManagerRemoteProxy.h>
#include <FileManagerControllerRemoteProxy.h>
#include <MediaPlayControllerRemoteProxy.h>
#include <MessageCenterRemoteProxy.h>
#include <PowerManagerRemoteProxy.h>
#include <ProjectDataManagerRemoteProxy.h>
#include <RecordingControllerRemoteProxy.h>
#include <StreamingControllerRemoteProxy.h>
#include <SubPanelControllerRemoteProxy.h>
#include <SystemSetupManagerRemoteProxy.h>
#include <TransManagerRemoteProxy.h>

#include <j4sys.h>

#include <QCoreApplication>

#include <functional>
#include <mutex>

namespace ctltest {

namespace {

std::mutex gLock;
std::vector<std::string> gLines;

void hook(int, const char* line, void*) {
    std::lock_guard<std::mutex> g(gLock);
    gLines.emplace_back(line);
}

// A generated stub whose frames go to the journal instead of a sender.
template <class Remote> class JournalProxy : public Remote {
public:
    JournalProxy(long id, FakeBackEnd& backEnd) : Remote(id), mBackEnd(backEnd) {}
    // The payload is copied by length, so zero bytes inside it survive and the entry does not
    // depend on the caller's buffer.
    void invokeMethod(long method, void* payload, long length) override {
        mBackEnd.sent.push_back(
            {this->getId(), method,
             std::string(static_cast<const char*>(payload), static_cast<size_t>(length))});
    }
    // A second target under the same class id replaces the first. The id returned is the counter
    // before it is raised: with adapters at 5 it returns 5 and leaves 6.
    long createAdapter(long classId, void* target) override {
        mBackEnd.targets[classId] = target;
        return mBackEnd.adapters++;
    }

private:
    FakeBackEnd& mBackEnd;
};

// Converts to Face before the pointer becomes void*, because the receiver casts it back to Face
// and a base's address may differ from the object's.
template <class Remote, class Face> void* make(long id, FakeBackEnd& b) {
    return static_cast<Face*>(new JournalProxy<Remote>(id, b));
}

const std::map<long, std::function<void*(long, FakeBackEnd&)>>& makers() {
    static const std::map<long, std::function<void*(long, FakeBackEnd&)>> table = {
        {1, make<APPEventFilterRemoteProxy, IAPPEventFilter>},
        {13, make<AudioMixerControllerRemoteProxy, IAudioMixerController>},
        {29, make<CurrentStatusManagerRemoteProxy, ICurrentStatusManager>},
        {36, make<FileManagerControllerRemoteProxy, IFileManagerController>},
        {59, make<MediaPlayControllerRemoteProxy, IMediaPlayController>},
        {65, make<MessageCenterRemoteProxy, IMessageCenter>},
        {71, make<PowerManagerRemoteProxy, IPowerManager>},
        {76, make<ProjectDataManagerRemoteProxy, IProjectDataManager>},
        {81, make<RecordingControllerRemoteProxy, IRecordingController>},
        {99, make<StreamingControllerRemoteProxy, IStreamingController>},
        {110, make<SubPanelControllerRemoteProxy, ISubPanelController>},
        {114, make<SystemSetupManagerRemoteProxy, ISystemSetupManager>},
        {122, make<TransManagerRemoteProxy, ITransManager>},
    };
    return table;
}

// QCoreApplication keeps references to these, so they need static storage.
int gArgc = 1;
char gArg0[] = "mainpanelcontrollers_tests";
char* gArgv[] = {gArg0, nullptr};

} // namespace

// Keeps the sending order; a negative method matches every method of the interface.
std::vector<Sent> FakeBackEnd::to(long interfaceId, long method) const {
    std::vector<Sent> out;
    for (const Sent& s : sent)
        if (s.interfaceId == interfaceId && (method < 0 || s.method == method))
            out.push_back(s);
    return out;
}

int decodeInt(const Sent& s) {
    return decode<int>(s, [](PTC::PayloadReader& r, int& v) { return r.readIntAs(v); });
}

// Message centres die with the factory, so a test must not delete them; other proxies are left to
// whoever asked for them.
FakeFactory::~FakeFactory() {
    for (IMessageCenter* c : mMessageCenters)
        delete c;
}

// An unknown id or a null out writes nothing, so callers should start from a null pointer.
void FakeFactory::createInstance(long id, void** out) {
    auto it = makers().find(id);
    if (!out || it == makers().end())
        return;
    *out = it->second(id, mBackEnd);
    if (id == 65)
        mMessageCenters.push_back(static_cast<IMessageCenter*>(*out));
}

void ControllerTest::SetUp() {
    if (!QCoreApplication::instance())
        new QCoreApplication(gArgc, gArgv);
    j4sys_exit();
    j4sys_init();
    j4sys_set_log_hook(hook, nullptr);
    INIT_LOGGING(L"mainpanel");
    // Drops lines from start-up and from the previous test, so counts begin at zero.
    clearLog();
    ticks = std::make_unique<VXTickSource>();
    factory = std::make_unique<FakeFactory>(backEnd);
}

// The factory goes first, so its message centres are deleted while logging and j4sys are still up.
void ControllerTest::TearDown() {
    factory.reset();
    ticks.reset();
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_set_log_hook(nullptr, nullptr);
    j4sys_exit();
}

// Counts lines, not hits: a line holding part twice adds one, and an empty part matches every
// line.
int ControllerTest::logLinesWith(const std::string& part) {
    std::lock_guard<std::mutex> g(gLock);
    int n = 0;
    for (const auto& l : gLines)
        n += l.find(part) != std::string::npos;
    return n;
}

void ControllerTest::clearLog() {
    std::lock_guard<std::mutex> g(gLock);
    gLines.clear();
}

} // namespace ctltest
