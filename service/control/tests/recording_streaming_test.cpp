// The recording and streaming controllers on the real data registry, with the worker services played
// by in-process fakes that journal every call in order, panels that journal their replies and notices
// into the same list, and the free space and the card's time code given by the test.
#include "ControlRoot.h"

#include <svccontrol/ClipNames.h>
#include <svccontrol/RecordingController.h>
#include <svccontrol/StreamingController.h>

#include <cmnfw/CommonFunction.h>
#include <j4sys_cmd.h>
#include <netanalyzer/INetworkAnalyzer.h>
#include <ptc/PTC.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IRecordingSetting.h>
#include <svcdata/IStreamingSetting.h>
#include <svcdata/MediaItemReaders.h>

#include <cmn/frame_mode.h>
#include <cmn/timecode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using controltest::ControlRoot;

// Wide strings from the interfaces are narrowed here before they enter a journal line or a path,
// so the expectations can be written as plain narrow literals.
std::string n(const std::wstring& w) {
    return CommonFunction::wstringToStringType(w);
}

// What a command writes on its standard output.
std::string commandOutput(const std::string& cmd) {
    std::string out;
    // A command that cannot be started gives the same empty string as one that prints nothing; the
    // callers below take both as "no picture could be read".
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    // The inner n is the byte count and hides the function n above. Blocks are appended by count,
    // not as C strings, because firstPixel reads raw colour bytes through here and a zero byte
    // must survive. A count of zero ends the loop.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    pclose(p);
    return out;
}

// The width and height ffprobe reads from a picture file ("w,h"), empty when it reads none.
std::string pictureSize(const std::string& path) {
    // The path is put between single quotes for the shell, so it may hold spaces but no single
    // quote. Error text is dropped, so a file ffprobe cannot read yields an empty size instead of
    // a message.
    std::string size = commandOutput("ffprobe -v error -show_entries stream=width,height -of csv=p=0 '" +
                                     path + "' 2>/dev/null");
    // Cuts at the first line end: "240,135\n" becomes "240,135". With no line end find_first_of
    // gives npos and the whole string is kept.
    size = size.substr(0, size.find_first_of("\r\n"));
    return size;
}

// One ordered journal for the fakes and the panels; written from the receiver and worker threads.
struct Journal {
    std::mutex lock;
    std::vector<std::string> lines;
    void add(const std::string& s) {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(s);
    }
    // Hands over the lines and leaves the journal empty in one locked step, so a line added
    // meanwhile lands in this batch or the next, never in both. The tests also call it with the
    // result dropped, to forget the lines of their preparation.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> g(lock);
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
};

// Plays the recording worker by noting each call; it never answers by itself. A test that needs an
// answer calls the controller's own receiver, such as setClientID or getRemainTimeCallBack, which
// keeps the order of events in the test's hands.
struct FakeRecordingService : IRecordingService {
    Journal& j;
    IRecordingServiceCallBack* callback = nullptr;
    explicit FakeRecordingService(Journal& journal) : j(journal) {}
    void getRemainTime(RecordingServiceDefine::_tagRemainTimeParam p) override {
        // The service client's id comes first and the asking panel's id second: "rec.getRemainTime
        // 3 2 ..." is client 3 asking for panel 2. The second id is what leads the answer back to
        // that panel.
        j.add("rec.getRemainTime " + std::to_string(p.iClientID) + " " + std::to_string(p.iRequestClientID) +
              " " + n(p.mxfRootPath) + " " + std::to_string(p.bitRate));
    }
    void getSystemTime(RecordingServiceDefine::_tagInt) override { j.add("rec.getSystemTime"); }
    void getVersion(RecordingServiceDefine::_tagInt) override { j.add("rec.getVersion"); }
    void startRecording(int id) override { j.add("rec.startRecording " + std::to_string(id)); }
    void stopRecording(int id) override { j.add("rec.stopRecording " + std::to_string(id)); }
    void configRecordingData(RecordingServiceDefine::_tagRecordingServiceParam p) override {
        // The order of these fields is part of the expectation in
        // ReserveOfFreeSpaceRefusesOrStartsARecording, so a field added or moved here has to be
        // moved there too.
        j.add("rec.configRecordingData " + std::to_string(p.audioSource) + " " +
              std::to_string(p.videoSource) + " " + std::to_string(p.bitRate) + " " +
              std::to_string(p.timeCodeMode) + " " + std::to_string(p.displayMode) + " " + n(p.mxfFileName) +
              " " + n(p.mxfFilePath) + " " + n(p.startTimeCode) + " " + std::to_string(p.iReserved) + " " +
              std::to_string(p.iClientID) + " " + n(p.systemTimeCode));
    }
    void registerCallBack(IRecordingServiceCallBack* cb) override {
        callback = cb;
        j.add("rec.registerCallBack");
    }
    void registerNotify(_tagRecordingServiceNotify r) override {
        j.add("rec.registerNotify " + std::to_string(r.clientID));
    }
    void unregisterCallBack(int) override { j.add("rec.unregisterCallBack"); }
    void unregisterNotify(int) override { j.add("rec.unregisterNotify"); }
    void powerOffRecording(int) override { j.add("rec.powerOffRecording"); }
    void setSystemFormat(int f) override { j.add("rec.setSystemFormat " + std::to_string(f)); }
};

// Plays the discoverer without opening a file or writing a picture. The thumbnail tests write the
// raw block themselves, at the path the getImage line names, and then call getImageCallBack.
struct FakeDiscoverer : IMediaDiscovererService {
    Journal& j;
    explicit FakeDiscoverer(Journal& journal) : j(journal) {}
    void initializeDiscoverer(int id) override { j.add("disc.initializeDiscoverer " + std::to_string(id)); }
    void openDiscoverer(MediaServiceDefine::_tagFileName f) override {
        j.add("disc.openDiscoverer " + std::to_string(f.iClientID) + " " + n(f.fileName));
    }
    void closeDiscoverer(int id) override { j.add("disc.closeDiscoverer " + std::to_string(id)); }
    void getMetadata(int) override { j.add("disc.getMetadata"); }
    void getImage(MediaServiceDefine::_tagImageParam p) override {
        // The last field stands in brackets so that an empty one still shows as "[]". The tests
        // below cut exactly the three characters " []" off the line's end to get the picture's
        // path, so this ending must stay as it is.
        j.add("disc.getImage " + std::to_string(p.iClientID) + " " + std::to_string(p.width) + " " +
              std::to_string(p.height) + " " + std::to_string(p.position) + " " + n(p.dstfile_name) + " [" +
              n(p.auxName) + "]");
    }
    void getSupportedExtensions(int) override { j.add("disc.getSupportedExtensions"); }
    void registerCallBack(IMediaDiscovererServiceCallBack*) override { j.add("disc.registerCallBack"); }
    void unregisterCallBack(int) override { j.add("disc.unregisterCallBack"); }
};

// Plays the streaming worker in the same way: calls are noted and nothing is answered. Status
// reports come from the tests through liveStatusNotify and its neighbours on the controller.
struct FakeStreamingService : IStreamingService {
    Journal& j;
    explicit FakeStreamingService(Journal& journal) : j(journal) {}
    void setFileName(StreamingServiceDefine::_tagFileName f) override {
        j.add("str.setFileName " + std::to_string(f.iClientID) + " " + n(f.fileName) + " " + n(f.filePath));
    }
    void startVODRecord(int id) override { j.add("str.startVODRecord " + std::to_string(id)); }
    void stopVODRecord(int id) override { j.add("str.stopVODRecord " + std::to_string(id)); }
    void startStreaming(int id) override { j.add("str.startStreaming " + std::to_string(id)); }
    void stopStreaming(int id) override { j.add("str.stopStreaming " + std::to_string(id)); }
    void networkStatusNotify(StreamingServiceDefine::_tagNetworkStatus) override {
        j.add("str.networkStatusNotify");
    }
    void configFlash(StreamingServiceDefine::_tagFlashConfig c) override {
        // The container is bracketed because it may be empty, and the two sizes are joined by an
        // x. The prepared defaults read "[Flash] 896000 0 800000 25 960x540 0 96000 48000", where
        // the total of 896000 is the video's 800000 plus the audio's 96000.
        j.add("str.configFlash " + std::to_string(c.iClientID) + " [" + n(c.container) + "] " +
              std::to_string(c.totalBitRate) + " " + std::to_string(c.videoCodecType) + " " +
              std::to_string(c.videoBitRate) + " " + std::to_string(c.frameRate) + " " +
              std::to_string(c.frameSizeWide) + "x" + std::to_string(c.frameSizeHeight) + " " +
              std::to_string(c.audioCodec) + " " + std::to_string(c.audioBitRate) + " " +
              std::to_string(c.sampleRate));
    }
    void configStreamingURL(StreamingServiceDefine::_tagStreamingURL u) override {
        j.add("str.configStreamingURL " + std::to_string(u.iClientID) + " " + n(u.streamingURL));
    }
    void powerOff(int) override { j.add("str.powerOff"); }
    void setSystemFormat(int f) override { j.add("str.setSystemFormat " + std::to_string(f)); }
    void registerCallBack(IStreamingServiceCallBack*) override { j.add("str.registerCallBack"); }
    void registerNotify(_tagStreamingServiceNotify r) override {
        j.add("str.registerNotify " + std::to_string(r.clientID));
    }
};

// The process factory as the controllers see it: createInstance hands out the fakes.
struct FakeFactory : PTC::IInstanceFactory {
    // The factory owns none of the three fakes. The pointers have no initial value, so the
    // fixture's SetUp must fill them before a controller asks for an instance.
    FakeRecordingService* rec;
    FakeDiscoverer* disc;
    FakeStreamingService* str;
    bool initialize() override { return true; }
    // Each fake is cast to its interface before it becomes a void pointer. The taker can only cast
    // the void pointer back to the interface, so it has to hold the address of that interface part
    // and not merely that of the fake. An id not in the list gives null.
    void createInstance(long id, void** out) override {
        *out = id == 84    ? static_cast<void*>(static_cast<IRecordingService*>(rec))
               : id == 51  ? static_cast<void*>(static_cast<IMediaDiscovererService*>(disc))
               : id == 107 ? static_cast<void*>(static_cast<IStreamingService*>(str))
                           : nullptr;
    }
};

// One object takes both the replies to a panel's own requests and the notices sent to all panels,
// so both kinds land in one journal in the order they came.
struct RecPanel : IRecordingControllerCallBack, IRecordingControllerNotify {
    Journal& j;
    // Stays 0 until the controller hands out an id through setClientID while the callback is
    // registered. The line prefix reads it at each call, so the first panel's lines begin with
    // "panel1.".
    int id = 0;
    explicit RecPanel(Journal& journal) : j(journal) {}
    std::string p() const { return "panel" + std::to_string(id) + "."; }
    void setClientID(int c) override { id = c; }
    void getRecordingParamCallBack(RecordingDefine::_tagRecordingParam) override {
        j.add(p() + "getRecordingParamCallBack");
    }
    void getRemainTimesCallBack(int v) override {
        j.add(p() + "getRemainTimesCallBack " + std::to_string(v));
    }
    void getStartTimePresetCallBack(RecordingDefine::_tagTImeStruct) override {
        j.add(p() + "getStartTimePresetCallBack");
    }
    void getSystemTimeCodesCallBack(RecordingDefine::_tagTImeStruct t) override {
        // The numbers are not padded, so five past nine reads 9:5:0 here, while the start time
        // sent to the recording service is padded to 09:05:00.
        j.add(p() + "getSystemTimeCodesCallBack " + std::to_string(t.iClientID) + " " +
              std::to_string(t.hour) + ":" + std::to_string(t.min) + ":" + std::to_string(t.sec));
    }
    void setFileNameCallBack(RecordingDefine::_tagRecordingName r) override {
        // The bar keeps name and tail apart: "CLIP|_01" is the name CLIP with the tail _01, and a
        // lone "|" is the reply to a refused name.
        j.add(p() + "setFileNameCallBack " + n(r.fileName) + "|" + n(r.fileTail));
    }
    void getVersionCallBack(std::wstring) override { j.add(p() + "getVersionCallBack"); }
    void getRemainingTimeNotify(int v) override {
        j.add(p() + "getRemainingTimeNotify " + std::to_string(v));
    }
    void getTimeCodesNotify(RecordingDefine::_tagTImeStruct) override { j.add(p() + "getTimeCodesNotify"); }
    void recStartNotify(int c) override { j.add(p() + "recStartNotify " + std::to_string(c)); }
    void recStopNotify(int c) override { j.add(p() + "recStopNotify " + std::to_string(c)); }
};

// The panel side of the streaming controller. The journal shows just the count or result of an
// import, so the full replies are kept in lastList and lastXml for a test to look into.
struct StrPanel : IStreamingControllerCallBack, IStreamingControllerNotify {
    Journal& j;
    int id = 0;
    LAStreamingDefine::_tagImportXMLList lastList;
    LAStreamingDefine::_tagImportXML lastXml;
    explicit StrPanel(Journal& journal) : j(journal) {}
    std::string p() const { return "panel" + std::to_string(id) + "."; }
    // Despite its name this receives the id the controller has given to the panel; nothing is
    // asked here.
    void getClientID(int c) override { id = c; }
    void importCallBack(LAStreamingDefine::_tagImportXMLList l) override {
        lastList = l;
        j.add(p() + "importCallBack " + std::to_string(l.count));
    }
    void importXMLIDCallBack(LAStreamingDefine::_tagImportXML x) override {
        lastXml = x;
        j.add(p() + "importXMLIDCallBack " + std::to_string(x.result));
    }
    void setStreamingInfoCallBack(LAStreamingDefine::_tagStreamingName s) override {
        // The last digit is hasTail. It is journalled apart from the tail because a tail can be
        // sent with the flag at 0, as after a VOD stop ("VOD|_01 0").
        j.add(p() + "setStreamingInfoCallBack " + n(s.VODFileName) + "|" + n(s.fileTail) + " " +
              (s.hasTail ? "1" : "0"));
    }
    static std::string hex(int c) {
        char b[16];
        // Codes with the top bit set are negative as int. Through unsigned, 0x80010004 prints as
        // 80010004 and 5 as 00000005, always eight digits or fewer than the buffer can hold.
        snprintf(b, sizeof b, "%08x", static_cast<unsigned>(c));
        return b;
    }
    void getThroughput(int v) override { j.add(p() + "getThroughput " + std::to_string(v)); }
    void startStreamingNotify(int c) override { j.add(p() + "startStreamingNotify " + hex(c)); }
    void startVODRecordNotify(int c) override { j.add(p() + "startVODRecordNotify " + hex(c)); }
    void stopStreamingNotify(int c) override { j.add(p() + "stopStreamingNotify " + hex(c)); }
    void stopVODRecordNotify(int c) override { j.add(p() + "stopVODRecordNotify " + hex(c)); }
    void liveStatusNotify(int c) override { j.add(p() + "liveStatusNotify " + hex(c)); }
    void vodStatusNotify(int c) override { j.add(p() + "vodStatusNotify " + hex(c)); }
    void networkStatusNotify(int c) override { j.add(p() + "networkStatusNotify " + hex(c)); }
};

// A destination check with a fixed result.
struct FixedAnalyzer : INetworkAnalyzer {
    int result;
    explicit FixedAnalyzer(int r) : result(r) {}
    bool isUstream(std::string) override { return false; }
    // The destination does not matter here: 0 lets the stream start, and another value is turned
    // into a notice code by the controller, such as 3 into 80010004.
    int netWorkAnalyzer(std::string) override { return result; }
    bool parseURL(std::string, std::string&, std::string&, std::string&, bool&) override { return false; }
};

// Puts both controllers on the real registry with the fakes behind them. A test makes a
// controller, then adds panels to it, then empties the journal of the registration lines, and from
// there compares whole batches of lines, so an unexpected extra call fails as well as a missing
// one.
class WorkerControl : public ControlRoot {
protected:
    void SetUp() override {
        ControlRoot::SetUp();
        // The fakes are entered before a test can make a controller, since the controllers get
        // their services through this factory.
        factory.rec = &recService;
        factory.disc = &discoverer;
        factory.str = &strService;
        // The clip libraries make their folders under the registry's data folders.
        mxf = IPathManagerEx::getInstance()->getMXFsPath();
        vod = IPathManagerEx::getInstance()->getVODsPath();
        keys = (tempRoot.root() / "keys").wstring();
        // create_directories accepts a folder that is there already, so it does not matter whether
        // the registry has made the first two.
        for (const auto& d : {mxf, vod, keys})
            fs::create_directories(d);
    }
    void TearDown() override {
        // The controllers hold plain pointers to the panels and to the registry. Members are
        // destroyed in reverse order, panels first, so without these resets a controller would
        // outlive its panels and the base fixture's TearDown.
        recCtl.reset();
        strCtl.reset();
        ControlRoot::TearDown();
    }

    RecordingController& makeRecording() {
        RecordingController::Parts p;
        p.registry = registry();
        p.factory = &factory;
        p.mxfFolder = mxf;
        // The folder asked about is ignored; the value is read anew at each call, so a test can
        // change freeKb between two requests.
        p.freeSpaceKb = [this](const std::wstring&) { return freeKb.load(); };
        // Plays the card's time code from the list tcReads, one entry a call: -1 is a reading that
        // succeeds but holds an invalid time, another number is a frame count, and an empty list
        // is a reading that fails.
        p.readTimeCode = [this](cmn::timecode& tc) {
            std::lock_guard<std::mutex> g(tcLock);
            if (tcReads.empty())
                return false;
            // The invalid reading still returns true below, so the controller has to look at the
            // time code itself and not just at the result.
            if (tcReads.front() == -1)
                tc.set_invalid();
            else
                tc.set_frame(tcReads.front());
            tcReads.erase(tcReads.begin());
            return true;
        };
        // The pause between two time code readings is left out, so the test with eleven invalid
        // readings takes no time.
        p.retryPause = [] {};
        // Counts the connections made to the service so far. A test raises it to play the worker's
        // start and restart; no process is involved.
        p.serviceConnections = [this] { return recConnections.load(); };
        recCtl.reset(new RecordingController(p));
        return *recCtl;
    }
    RecPanel& addRecPanel() {
        // The vector holds pointers, so the returned reference stays valid when later panels make
        // the vector grow.
        recPanels.emplace_back(new RecPanel(journal));
        RecPanel& panel = *recPanels.back();
        // This must come before registerNotify: the controller gives the panel its id during this
        // call, and the notice registration below passes that id on.
        recCtl->registerCallBack(&panel);
        _tagRecordingNotify r;
        r.notify = &panel;
        r.clientID = panel.id;
        recCtl->registerNotify(r);
        return panel;
    }
    StreamingController& makeStreaming(int checkResult = 0) {
        StreamingController::Parts p;
        p.registry = registry();
        p.factory = &factory;
        p.vodFolder = vod;
        p.settingFolder = keys;
        p.freeSpaceKb = [this](const std::wstring&) { return freeKb.load(); };
        // A negative value leaves makeAnalyzer unset, and the controller then uses its real
        // network check. Zero or more gives a fixed result instead, with 0 as a check that passed.
        if (checkResult >= 0)
            p.makeAnalyzer = [checkResult] { return new FixedAnalyzer(checkResult); };
        p.serviceConnections = [this] { return strConnections.load(); };
        // When a test makes a second controller, the new one is built before the old one is
        // destroyed. Panels added to the old one are not known to the new one.
        strCtl.reset(new StreamingController(p));
        return *strCtl;
    }
    StrPanel& addStrPanel() {
        strPanels.emplace_back(new StrPanel(journal));
        StrPanel& panel = *strPanels.back();
        // As with the recording panels, the id arrives during this call and is needed for the
        // notice registration that follows.
        strCtl->registerCallBack(&panel);
        _tagStreamingNotify r;
        r.notify = &panel;
        r.clientID = panel.id;
        strCtl->registerNotify(r);
        return panel;
    }
    void touch(const std::wstring& folder, const std::string& name) {
        // Makes a folder, not a file: a clip is kept in a folder of its own name, and it is that
        // folder which takes the name.
        fs::create_directories(fs::path(folder) / name);
    }

    // Declared before the fakes because each of them is built with a reference to it.
    Journal journal;
    FakeRecordingService recService{journal};
    FakeDiscoverer discoverer{journal};
    FakeStreamingService strService{journal};
    FakeFactory factory;
    std::wstring mxf, vod, keys;
    // Well above the reserve of both controllers, so a test that does not care about free space
    // can record without setting it.
    std::atomic<long> freeKb{10000000};
    std::atomic<unsigned> recConnections{0}, strConnections{0};
    // Guards tcReads, which the test fills while the controller's worker thread may read from it.
    std::mutex tcLock;
    std::vector<int> tcReads;
    std::unique_ptr<RecordingController> recCtl;
    std::unique_ptr<StreamingController> strCtl;
    std::vector<std::unique_ptr<RecPanel>> recPanels;
    std::vector<std::unique_ptr<StrPanel>> strPanels;
};

// ---- clip names

struct NamingCase {
    // Also the name of the generated test, so it may hold letters and digits but no spaces or
    // signs.
    const char* name;
    std::vector<std::string> entries;
    bool ok;
    // For a case with ok false this is empty too: a failed search must leave no usable tail
    // behind.
    const char* tail;
};

class ClipNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(ClipNaming, TailFollowsTheFolder) {
    const NamingCase& c = GetParam();
    testing_support::TempRootGuard root;
    const fs::path folder = root.root() / "clips";
    fs::create_directories(folder);
    for (const std::string& e : c.entries)
        fs::create_directories(folder / e);
    // Starts with a value no case expects, so a tail that chooseTail did not touch cannot pass for
    // an empty one.
    std::wstring tail = L"x";
    EXPECT_EQ(c.ok, ClipNames::chooseTail(folder.wstring(), L"CLIP", tail));
    EXPECT_EQ(c.tail, n(tail));
}

// The base name and all two-digit serials from _01 to _99, one hundred names, after which no tail
// is left. Serials below 10 need the leading zero, since CLIP_3 does not count as a serial.
std::vector<std::string> allTaken() {
    std::vector<std::string> v = {"CLIP"};
    for (int i = 1; i <= 99; ++i)
        v.push_back("CLIP_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    return v;
}

// The tail is empty while the base name is free, even with CLIP_07 there. Otherwise it is one
// above the highest serial, so with 01 and 05 taken it is _06 and the gap is not filled. Past 99
// the search falls back to a free lower serial, here _01. Upper and lower case count as the same,
// and one digit, three digits or 00 are no serial.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipNaming,
    ::testing::Values(NamingCase{"EmptyFolder", {}, true, ""}, NamingCase{"BaseTaken", {"CLIP"}, true, "_01"},
                      NamingCase{"AfterHighest", {"CLIP", "CLIP_01", "CLIP_05"}, true, "_06"},
                      NamingCase{"CaseIgnored", {"clip", "Clip_03"}, true, "_04"},
                      NamingCase{
                          "NotSerials", {"CLIP", "CLIP_3", "CLIP_003", "CLIPX_04", "CLIP_00"}, true, "_01"},
                      NamingCase{"HighestIs99", {"CLIP", "CLIP_99"}, true, "_01"},
                      NamingCase{"SerialWithoutBase", {"CLIP_07"}, true, ""},
                      NamingCase{"AllTaken", allTaken(), false, ""}),
    [](const ::testing::TestParamInfo<NamingCase>& i) { return std::string(i.param.name); });

// ---- recording

TEST_F(WorkerControl, FirstPanelRegistersOnceAtBothServices) {
    makeRecording();
    addRecPanel();
    addRecPanel();
    // Plays the service's answer to the registration. Only now can the controller send
    // registerNotify, because that call carries the id; the system format follows it.
    recCtl->setClientID(5);
    recCtl->setDiscovererClientID(9);
    // The second panel adds no line: the services are registered with once for the controller, not
    // once for each panel.
    EXPECT_EQ((std::vector<std::string>{
                  "rec.registerCallBack", "disc.registerCallBack", "rec.registerNotify 5",
                  "rec.setSystemFormat " + std::to_string(static_cast<int>(setup()->getSystemFormat())),
                  "disc.initializeDiscoverer 9"}),
              journal.take());
}

TEST_F(WorkerControl, ReserveOfFreeSpaceRefusesOrStartsARecording) {
    makeRecording();
    RecPanel& a = addRecPanel();
    RecPanel& b = addRecPanel();
    recCtl->setClientID(4);
    IRecordingSetting* s = registry()->getRecordingSettingInstance();
    s->setFileName(L"CLIP");
    // The service is not sent this value as it is: the configuration line below shows 0.
    // RemainingTimeGoesToThePanelThatAsked has the same rule, where a setting of 1 goes out as 1
    // and others as 0.
    s->setBitRate(static_cast<RecordingDefine::_emBitRate>(5));
    s->setDisplayMode(RecordingDefine::DISPLAY_DURATION);
    // The first number is a client id and the rest are hour, minute and second, so this is
    // 09:05:00 in the configuration line.
    s->setStartTimePreset(RecordingDefine::_tagTImeStruct{0, 9, 5, 0});
    s->setSystemTimeCode(RecordingDefine::_tagTImeStruct{0, 12, 34, 56});
    journal.take();

    // Free space equal to the reserve is still too little; one kilobyte more, as set below, is
    // enough.
    freeKb = RecordingController::kReserveKb;
    recCtl->rec(a.id);
    // The refusal goes to both panels although only the first one asked, and nothing reaches the
    // recording service.
    EXPECT_EQ((std::vector<std::string>{"panel1.recStopNotify 2", "panel2.recStopNotify 2"}), journal.take());

    freeKb = RecordingController::kReserveKb + 1;
    recCtl->rec(b.id);
    const std::vector<std::string> lines = journal.take();
    ASSERT_EQ(3u, lines.size());
    // The name goes to the panel that asked and not to the other one, unlike the refusal above.
    EXPECT_EQ("panel2.setFileNameCallBack CLIP|", lines[0]);
    EXPECT_EQ("rec.configRecordingData " + std::to_string(setup()->getSystemAudioSourceType(3)) + " " +
                  std::to_string(setup()->getSystemVideoSourceType(3)) + " 0 " +
                  std::to_string(s->getTimeCodeMode()) + " 2 CLIP " + n(mxf) + "/CLIP 09:05:00 -1 4 12:34:56",
              lines[1]);
    EXPECT_EQ("rec.startRecording 4", lines[2]);
    // The fake makes nothing on disk, so the folder is the controller's work. It is also what
    // makes the next recording choose the tail _01.
    EXPECT_TRUE(fs::is_directory(fs::path(mxf) / "CLIP"));

    recCtl->rec(b.id);
    EXPECT_EQ("panel2.setFileNameCallBack CLIP|_01", journal.take().at(0));
}

// A registration sent before the first connection travels over it; a later connection means the
// worker was restarted and knows no client: the controller registers again and takes the new id.
TEST_F(WorkerControl, RestartedWorkersAreRegisteredWithAgain) {
    makeRecording();
    RecPanel& a = addRecPanel();
    recCtl->setClientID(1);
    registry()->getRecordingSettingInstance()->setFileName(L"CLIP");
    // The step from 0 to 1 is the first connection. The registration made by addRecPanel travels
    // over it, so the count of registerCallBack lines stays at 1.
    recConnections = 1;
    recCtl->rec(a.id);
    std::vector<std::string> lines = journal.take();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "rec.registerCallBack"));
    EXPECT_EQ("rec.startRecording 1", lines.back());

    recConnections = 2; // the recording service was restarted
    // A mere question for the remaining time is enough for the controller to notice the restart;
    // the registration has to come before the request that showed it.
    recCtl->getRemainTimes(a.id);
    lines = journal.take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("rec.registerCallBack", lines.front());
    // The id is the same number as before the restart, yet it must be announced again with
    // registerNotify, since the new process does not know it.
    recCtl->setClientID(1); // the new process's first client
    recCtl->rec(a.id);
    lines = journal.take();
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "rec.registerCallBack"));
    EXPECT_EQ("rec.registerNotify 1", lines.at(0));
    EXPECT_EQ("rec.startRecording 1", lines.back());

    makeStreaming();
    StrPanel& s = addStrPanel();
    strConnections = 1;
    journal.take();
    strCtl->startVODRecord(s.id);
    // No id has come for the streaming service yet, so the call goes out with client id 0.
    EXPECT_EQ((std::vector<std::string>{"str.startVODRecord 0"}), journal.take());
    // Goes from 1 to 3 and not to 2: two restarts between two requests need one new registration,
    // not two.
    strConnections = 3;
    strCtl->getClientIDCallBack(5);
    strCtl->startVODRecord(s.id);
    lines = journal.take();
    // The count is asserted first because the lines are then read by index. Of the four, the third
    // is left unchecked.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("str.registerCallBack", lines[0]);
    EXPECT_EQ("str.registerNotify 5", lines[1]);
    EXPECT_EQ("str.startVODRecord 5", lines[3]);
}

TEST_F(WorkerControl, UnregisteredClientIsSilent) {
    makeRecording();
    addRecPanel();
    journal.take();
    // No panel was given the id 77. Each request has to end without a reply, a notice or a call to
    // a service.
    recCtl->rec(77);
    recCtl->getRecordingParam(77);
    recCtl->recStop(77);
    recCtl->getSystemTimeCodes(77);
    // Time codes are read on the worker thread. Without waiting for it, the journal could be
    // looked at before a wrong reply had been written.
    recCtl->worker().drain();
    EXPECT_TRUE(journal.take().empty());
}

TEST_F(WorkerControl, StopCodesThatEndAClipRenewEachPanelsName) {
    makeRecording();
    addRecPanel();
    addRecPanel();
    registry()->getRecordingSettingInstance()->setFileName(L"CLIP");
    // The name CLIP is taken, so a renewed name shows up as the tail _01.
    touch(mxf, "CLIP");
    journal.take();
    // The second value says whether the code ends a clip. After 8 and 3 the old name is used up
    // and a new one is sent; after 7 and 2 the panels keep the name they have.
    const std::pair<int, bool> table[] = {{8, true}, {3, true}, {7, false}, {2, false}};
    for (const auto& row : table) {
        recCtl->recStopNotify(row.first);
        const std::string code = std::to_string(row.first);
        // Each panel gets its notice and then its name before the next panel is served, so the
        // expected lines are built panel by panel.
        std::vector<std::string> want = {"panel1.recStopNotify " + code};
        if (row.second)
            want.push_back("panel1.setFileNameCallBack CLIP|_01");
        want.push_back("panel2.recStopNotify " + code);
        if (row.second)
            want.push_back("panel2.setFileNameCallBack CLIP|_01");
        EXPECT_EQ(want, journal.take()) << code;
    }
}

TEST_F(WorkerControl, ClipNameFromAPanelIsOneFileName) {
    makeRecording();
    RecPanel& a = addRecPanel();
    registry()->getRecordingSettingInstance()->setFileName(L"KEEP");
    journal.take();
    // Names that would leave the folder, stand for a folder itself, hold a control character or
    // are too long: 256 characters is one more than a Linux file name may have. The reply is empty
    // and the stored name KEEP is not touched.
    for (const std::wstring& bad :
         {std::wstring(L""), std::wstring(L"."), std::wstring(L".."), std::wstring(L"a/b"),
          std::wstring(L"../x"), std::wstring(L"x\n"), std::wstring(L"x\x01"), std::wstring(256, L'a')}) {
        recCtl->setFileName(RecordingDefine::_tagSetFileName{a.id, bad});
        EXPECT_EQ((std::vector<std::string>{"panel1.setFileNameCallBack |"}), journal.take());
        EXPECT_EQ(L"KEEP", registry()->getRecordingSettingInstance()->getFileName());
    }
    EXPECT_TRUE(fs::is_empty(mxf));
    // A space inside a name is allowed, so the check must not refuse more than the names above.
    recCtl->setFileName(RecordingDefine::_tagSetFileName{a.id, L"Take 1"});
    EXPECT_EQ((std::vector<std::string>{"panel1.setFileNameCallBack Take 1|"}), journal.take());
}

TEST_F(WorkerControl, AllSerialsTakenGivesAnEmptyNameAndNoRecording) {
    makeRecording();
    RecPanel& a = addRecPanel();
    // With all hundred names taken the recording is given up before the service is called: the
    // panel's empty name is the only line.
    for (const std::string& e : allTaken())
        touch(mxf, e);
    registry()->getRecordingSettingInstance()->setFileName(L"CLIP");
    journal.take();
    recCtl->rec(a.id);
    EXPECT_EQ((std::vector<std::string>{"panel1.setFileNameCallBack |"}), journal.take());
}

TEST_F(WorkerControl, RemainingTimeGoesToThePanelThatAsked) {
    makeRecording();
    addRecPanel();
    RecPanel& b = addRecPanel();
    recCtl->setClientID(3);
    journal.take();
    recCtl->getRemainTimes(b.id);
    // Plays the service's answer, which brings back the id of the second panel. The first panel
    // must hear nothing.
    recCtl->getRemainTimeCallBack(RecordingServiceDefine::_tagTImeStruct{3, b.id, 0, 42, 0});
    const std::vector<std::string> lines = journal.take();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("rec.getRemainTime 3 2 " + n(mxf) + " " +
                  std::to_string(registry()->getRecordingSettingInstance()->getBitRate() == 1 ? 1 : 0),
              lines[0]);
    EXPECT_EQ("panel2.getRemainTimesCallBack 42", lines[1]);
}

TEST_F(WorkerControl, TimeCodeIsReadInTheSystemRateWithRetries) {
    setup()->setSystemFormat(static_cast<SystemSetupDef::emSystemFormat>(0));
    makeRecording();
    RecPanel& a = addRecPanel();
    journal.take();
    // (9 x 3600 + 5 x 60) x 25 + 7 is 817507 frames, which is 9:05:00 and 7 frames at 25 frames a
    // second. System format 0 gives that rate; at another rate the same count would be another
    // time.
    const int nineFive = (9 * 3600 + 5 * 60) * 25 + 7;
    {
        // The lock is given back before the request. The worker takes the same lock to read the
        // list, so holding it across drain would stop both threads.
        std::lock_guard<std::mutex> g(tcLock);
        // The first three readings are invalid and must be passed over; the fourth is the one the
        // panel gets.
        tcReads = {-1, -1, -1, nineFive};
    }
    recCtl->getSystemTimeCodes(a.id);
    recCtl->worker().drain();
    EXPECT_EQ((std::vector<std::string>{"panel1.getSystemTimeCodesCallBack 0 9:5:0"}), journal.take());

    {
        std::lock_guard<std::mutex> g(tcLock);
        tcReads.assign(11, -1); // eleven invalid reads: the reply carries no time
    }
    recCtl->getSystemTimeCodes(a.id);
    recCtl->worker().drain();
    // The panel still gets a reply when no valid reading comes, with zeros for the time.
    EXPECT_EQ((std::vector<std::string>{"panel1.getSystemTimeCodesCallBack 0 0:0:0"}), journal.take());
}

TEST_F(WorkerControl, ThumbnailIsMadeThroughTheDiscovererAndReadableAs240x135) {
    makeRecording();
    addRecPanel();
    recCtl->setDiscovererClientID(6);
    journal.take();
    const std::wstring clipFolder = mxf + L"/CLIP";
    fs::create_directories(clipFolder);
    const std::wstring thumb = clipFolder + L"/thumbnail.bmp";
    // Filled in as the recording service would send it; position and size have to reach the
    // discoverer unchanged.
    RecordingServiceDefine::tagCreateThumbnailParam_t t;
    t.wstrInputFileFullPath = clipFolder + L"/CLIP.mxf";
    t.wstrOutputFileFullPath = thumb;
    t.position = 1234;
    t.width = 240;
    t.height = 135;
    recCtl->createThumbnailNotify(t);
    // No CLIP.mxf exists here and the picture is asked for at the thumbnail's own path. In the
    // tests below the clip's file is there, and they read the path from the journal instead.
    EXPECT_EQ((std::vector<std::string>{"disc.openDiscoverer 6 " + n(clipFolder) + "/CLIP.mxf",
                                        "disc.getImage 6 240 135 1234 " + n(thumb) + " []",
                                        "disc.closeDiscoverer 6"}),
              journal.take());
    // The discoverer writes a raw block of 240 x 135 pixels (4 bytes each); the callback makes it a picture.
    {
        std::ofstream raw(n(thumb), std::ios::binary);
        std::string block(240 * 135 * 4, '\0');
        // Four bytes a pixel with blue first: offset 2 is red and offset 3 is opacity. The whole
        // block is 240 x 135 x 4 = 129600 bytes.
        for (size_t i = 0; i < block.size(); i += 4)
            block[i + 2] = '\x80', block[i + 3] = '\xff';
        raw << block;
    }
    recCtl->getImageCallBack(MediaServiceDefine::_tagMediaImageInfo{});
    // Read straight after the callback, so the conversion has to be complete when getImageCallBack
    // returns.
    EXPECT_EQ("240,135", pictureSize(n(thumb)));
}

// The operator may rename or delete a clip before the discoverer's answer comes (on a loaded machine it
// comes seconds after the recording's end): the picture is made in the folder the clip is in by then,
// none is made for a clip that is gone, and the raw picture left beside the clips' folders goes.
TEST_F(WorkerControl, AThumbnailGoesToItsClipAsTheClipIsNamedWhenTheAnswerComes) {
    makeRecording();
    addRecPanel();
    recCtl->setDiscovererClientID(6);
    const struct {
        const char* before;
        const char* after; // the clip's and its folder's name by the answer; "" when deleted
    } cases[] = {{"KEPT", "KEPT"}, {"CLIP", "SHOT1"}, {"GONE", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        journal.take();
        const std::string folder = n(mxf) + "/" + c.before;
        fs::create_directories(folder);
        // The temporary stream is closed at the end of the statement, so the clip's file exists
        // before the thumbnail is asked for. Its text is no real video; the fake discoverer never
        // opens it.
        std::ofstream(folder + "/" + c.before + ".mxf") << "essence";
        RecordingServiceDefine::tagCreateThumbnailParam_t t;
        t.wstrInputFileFullPath = CommonFunction::stringToWstring(folder + "/" + c.before + ".mxf");
        t.wstrOutputFileFullPath = CommonFunction::stringToWstring(folder + "/thumbnail.bmp");
        t.position = 33000000;
        t.width = 240;
        t.height = 135;
        recCtl->createThumbnailNotify(t);
        const auto asked = journal.take();
        ASSERT_EQ(3u, asked.size());
        const std::string prefix = "disc.getImage 6 240 135 33000000 ";
        // rfind with position 0 finds the prefix at the very start or not at all, so this is a
        // "starts with" check.
        ASSERT_EQ(0u, asked[1].rfind(prefix, 0)) << asked[1];
        // What is left between the prefix and the closing " []" is the path where the controller
        // wants the raw picture.
        const std::string raw = asked[1].substr(prefix.size(), asked[1].size() - prefix.size() - 3);
        {
            // The block around this stream closes the file, so that all its bytes are on disk
            // before the callback reads them.
            std::ofstream out(raw, std::ios::binary);
            std::string block(240 * 135 * 4, '\0');
            for (size_t i = 0; i < block.size(); i += 4)
                block[i + 1] = '\x40', block[i + 3] = '\xff';
            out << block;
        }
        if (!*c.after) {
            fs::remove_all(folder);
        } else if (std::string(c.after) != c.before) {
            // The file is renamed while its folder still has the old name; after the folder's
            // rename this path would no longer exist.
            fs::rename(folder + "/" + c.before + ".mxf", folder + "/" + c.after + ".mxf");
            fs::rename(folder, n(mxf) + "/" + c.after);
        }
        recCtl->getImageCallBack(MediaServiceDefine::_tagMediaImageInfo{});
        if (*c.after) {
            EXPECT_EQ("240,135", pictureSize(n(mxf) + "/" + c.after + "/thumbnail.bmp"));
        }
        // For a renamed or deleted clip the old folder must not come back with a thumbnail in it.
        // For the clip that kept its name the second part is false and the check passes.
        EXPECT_FALSE(fs::exists(folder + "/thumbnail.bmp") && std::string(c.after) != c.before);
        for (const auto& e : fs::directory_iterator(n(mxf)))
            EXPECT_TRUE(e.is_directory()) << "left beside the clips: " << e.path();
    }
}

// Thumbnails asked one at a time. Two clips recorded before the first one's still came (a slow media
// service) each get their own picture; an answer that is not the asked request's does not end it; a
// media service that started again is asked again.
namespace thumbs {
// A clip of the test and the path where its raw picture is wanted. The path stays empty until the
// request has been seen in the journal, because a request may have to wait.
struct Clip {
    std::string folder, raw;
};

// The first pixel of a picture file as ffmpeg reads it ("r g b"), empty when it reads none.
std::string firstPixel(const std::string& path) {
    // ffmpeg writes the first frame as three bytes a pixel, so the first three bytes are the red,
    // green and blue of the top left pixel.
    const std::string rgb = commandOutput("ffmpeg -v error -i '" + path +
                                          "' -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    if (rgb.size() < 3)
        return std::string();
    // Without the cast to unsigned char a byte of 200 would print as -56 where char is signed.
    const auto at = [&](size_t i) { return std::to_string(static_cast<unsigned char>(rgb[i])); };
    return at(0) + " " + at(1) + " " + at(2);
}

// The raw block the discoverer writes: 240 x 135 pixels 0xAARRGGBB, little-endian.
void writeRaw(const std::string& path, unsigned char r, unsigned char g, unsigned char b) {
    // The whole picture has one colour, so a single pixel tells which request's picture ended up
    // in which clip.
    std::ofstream out(path, std::ios::binary);
    std::string block(240 * 135 * 4, '\0');
    for (size_t i = 0; i < block.size(); i += 4)
        block[i] = static_cast<char>(b), block[i + 1] = static_cast<char>(g),
        block[i + 2] = static_cast<char>(r), block[i + 3] = '\xff';
    out << block;
}

// An answer names the clip it is for and the raw picture's path, which lets the controller tell
// whose answer it is. A result other than 0 is a failure and carries the detail -1.
MediaServiceDefine::_tagMediaImageInfo answer(int result, const std::string& clip, const std::string& raw) {
    MediaServiceDefine::_tagMediaImageInfo a;
    a.result = result;
    a.detail = result == 0 ? 0 : -1;
    a.imagePath = CommonFunction::stringToWstring(clip);
    a.imageText = CommonFunction::stringToWstring(raw);
    return a;
}
} // namespace thumbs

TEST_F(WorkerControl, ThumbnailsAreAskedOneAtATimeAndEachAnswerMakesItsOwnClipsPicture) {
    makeRecording();
    addRecPanel();
    recCtl->setDiscovererClientID(6);
    journal.take();
    // Makes a clip with its file and asks for its thumbnail. The raw path is not filled in here,
    // since no request goes out while an earlier one is unanswered.
    auto record = [&](const std::string& name) {
        thumbs::Clip c;
        c.folder = n(mxf) + "/" + name;
        fs::create_directories(c.folder);
        std::ofstream(c.folder + "/" + name + ".mxf") << "essence";
        RecordingServiceDefine::tagCreateThumbnailParam_t t;
        t.wstrInputFileFullPath = CommonFunction::stringToWstring(c.folder + "/" + name + ".mxf");
        t.wstrOutputFileFullPath = CommonFunction::stringToWstring(c.folder + "/thumbnail.bmp");
        t.position = 33000000;
        t.width = 240;
        t.height = 135;
        recCtl->createThumbnailNotify(t);
        return c;
    };
    // The raw picture's path in the journal's three lines of one request, checked for the clip (the
    // panels' notices of a recording's end aside).
    auto asked = [&](const std::string& clip, int id = 6) {
        std::vector<std::string> lines;
        for (const std::string& l : journal.take())
            if (l.rfind("panel", 0) != 0)
                lines.push_back(l);
        const std::string prefix = "disc.getImage " + std::to_string(id) + " 240 135 33000000 ";
        // Exactly these three lines, in this order and with this id, count as one request; a
        // second request in the same batch would fail here.
        if (lines.size() != 3 || lines[0] != "disc.openDiscoverer " + std::to_string(id) + " " + clip ||
            lines[1].rfind(prefix, 0) != 0 || lines[2] != "disc.closeDiscoverer " + std::to_string(id)) {
            // The ASSERT macros cannot be used in a lambda that returns a value, so the failure is
            // noted and an empty path is returned.
            ADD_FAILURE() << "not one request for " << clip << ": " << ::testing::PrintToString(lines);
            return std::string();
        }
        return lines[1].substr(prefix.size(), lines[1].size() - prefix.size() - 3);
    };

    {
        SCOPED_TRACE("two clips before the first still");
        thumbs::Clip a = record("CLIP");
        a.raw = asked(a.folder + "/CLIP.mxf");
        thumbs::Clip b = record("CLIP_001");
        EXPECT_EQ(std::vector<std::string>{}, journal.take())
            << "the second clip is asked while the first is";
        thumbs::writeRaw(a.raw, 200, 0, 0);
        recCtl->getImageCallBack(thumbs::answer(0, a.folder + "/CLIP.mxf", a.raw));
        // The second request appears only now: the answer to the first one is what sends it.
        // Calling asked earlier would find no lines.
        b.raw = asked(b.folder + "/CLIP_001.mxf");
        thumbs::writeRaw(b.raw, 0, 200, 0);
        recCtl->getImageCallBack(thumbs::answer(0, b.folder + "/CLIP_001.mxf", b.raw));
        // Red and green are never mixed, so a picture put into the wrong clip would show at once.
        EXPECT_EQ("200 0 0", thumbs::firstPixel(a.folder + "/thumbnail.bmp"));
        EXPECT_EQ("0 200 0", thumbs::firstPixel(b.folder + "/thumbnail.bmp"));
        EXPECT_EQ(std::vector<std::string>{}, journal.take());
    }
    {
        SCOPED_TRACE("answers of other requests, a restarted media service");
        thumbs::Clip c = record("CLIP_002");
        c.raw = asked(c.folder + "/CLIP_002.mxf");
        // A still of another file (an answer to a request before a re-registration) is not this one's.
        recCtl->getImageCallBack(
            thumbs::answer(0, n(mxf) + "/CLIP/CLIP.mxf", n(mxf) + "/.thumbnail.bmp.other"));
        EXPECT_FALSE(fs::exists(c.folder + "/thumbnail.bmp"));
        EXPECT_TRUE(fs::exists(c.raw)) << "the raw picture of the asked request went";
        // The media service starts again: it is asked again, under its new client id.
        recCtl->setDiscovererClientID(9);
        const auto lines = journal.take();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("disc.initializeDiscoverer 9", lines[0]);
        // The first line, the new client's initialisation, has been checked. The others are put
        // back because asked accepts a batch of three lines and no more.
        for (size_t i = 1; i < lines.size(); ++i)
            journal.add(lines[i]);
        // The repeated request names the same raw path as before, so a picture is still looked for
        // in one place.
        EXPECT_EQ(c.raw, asked(c.folder + "/CLIP_002.mxf", 9));
        // A failure names the request before it (the media service keeps those names); it is this one's
        // answer: the black picture the service wrote in its place is the clip's thumbnail.
        thumbs::writeRaw(c.raw, 0, 0, 0);
        recCtl->getImageCallBack(
            thumbs::answer(1, n(mxf) + "/CLIP_001/CLIP_001.mxf", n(mxf) + "/.thumbnail.bmp.old"));
        // Black reads as "0 0 0" while a missing picture reads as an empty string, so the two
        // cannot be confused.
        EXPECT_EQ("0 0 0", thumbs::firstPixel(c.folder + "/thumbnail.bmp"));
        // Nothing is asked after the answer, and an answer then is no one's.
        recCtl->getImageCallBack(thumbs::answer(1, "", ""));
        EXPECT_EQ(std::vector<std::string>{}, journal.take());
    }
    {
        SCOPED_TRACE("a clip that holds no picture yet at its 30th frame");
        // The file holds its header alone (a still scene fills its first mebibyte in seconds): the
        // discoverer opens nothing and writes no picture. It is asked again when its recording ends (at
        // once when the recording ended before the answer came), and gets its picture.
        const struct {
            const char* name;
            bool stoppedFirst;
            // The colours differ between the two clips, so the second one's picture cannot be the
            // first one's.
            unsigned char green;
        } orders[] = {{"CLIP_003", false, 0}, {"CLIP_004", true, 200}};
        for (const auto& o : orders) {
            SCOPED_TRACE(o.name);
            const std::string file = std::string("/") + o.name + ".mxf";
            thumbs::Clip c = record(o.name);
            c.raw = asked(c.folder + file, 9);
            if (o.stoppedFirst) {
                // The recording ends while its request is still open. The panels are told, but the
                // repeated request has to wait for the answer.
                recCtl->recStopNotify(RecordingDefine::RECORDING_STOPPED);
                for (const std::string& l : journal.take())
                    EXPECT_EQ(0u, l.rfind("panel", 0)) << "asked before its answer came: " << l;
            }
            // This failure leaves no raw picture. That sets it apart from the failure of CLIP_002,
            // where a black picture had been written and was taken as the thumbnail.
            recCtl->getImageCallBack(thumbs::answer(1, "", ""));
            if (!o.stoppedFirst) {
                EXPECT_FALSE(fs::exists(c.folder + "/thumbnail.bmp"));
                EXPECT_EQ(std::vector<std::string>{}, journal.take()) << "asked again while recorded";
                recCtl->recStopNotify(RecordingDefine::RECORDING_STOPPED);
            }
            // Both orders lead to the same single repeated request, once the failed answer and the
            // end of the recording have both come.
            EXPECT_EQ(c.raw, asked(c.folder + file, 9));
            thumbs::writeRaw(c.raw, 0, o.green, 200);
            recCtl->getImageCallBack(thumbs::answer(0, c.folder + file, c.raw));
            EXPECT_EQ("0 " + std::to_string(o.green) + " 200",
                      thumbs::firstPixel(c.folder + "/thumbnail.bmp"));
        }
        // A failure after that stands: no picture, nothing asked again.
        thumbs::Clip f = record("CLIP_005");
        f.raw = asked(f.folder + "/CLIP_005.mxf", 9);
        recCtl->getImageCallBack(thumbs::answer(1, "", ""));
        recCtl->recStopNotify(RecordingDefine::RECORDING_STOPPED);
        // The one repeat after the recording's end. When it fails as well the clip stays without a
        // thumbnail and the waiting place is free again.
        EXPECT_EQ(f.raw, asked(f.folder + "/CLIP_005.mxf", 9));
        recCtl->getImageCallBack(thumbs::answer(1, "", ""));
        EXPECT_FALSE(fs::exists(f.folder + "/thumbnail.bmp"));
        EXPECT_EQ(std::vector<std::string>{}, journal.take());
    }
    for (const auto& e : fs::directory_iterator(n(mxf)))
        EXPECT_TRUE(e.is_directory()) << "left beside the clips: " << e.path();
}

// ---- streaming

TEST(StreamingURLJoin, UrlAndKeyJoinAsTheOperatorMeansThem) {
    // One slash joins URL and key, whether or not the URL ends with one. An empty key leaves the
    // URL as it is, without a slash added.
    EXPECT_EQ("rtmp://h/app/k", StreamingController::joinURL("rtmp://h/app/", "k"));
    EXPECT_EQ("rtmp://h/app/k", StreamingController::joinURL("rtmp://h/app", "k"));
    EXPECT_EQ("rtmp://h/app", StreamingController::joinURL("rtmp://h/app", ""));
    // The bytes are a wide ideographic space in UTF-8, and a no-break space is tried below; both
    // become plain spaces. The literals are split because a letter such as a would otherwise be
    // read as part of the hex escape before it.
    EXPECT_EQ("rtmp://h/my app/k", StreamingController::joinURL("rtmp://h/my\xE3\x80\x80"
                                                                "app",
                                                                "k"));
    EXPECT_EQ("rtmp://h/a b/k c", StreamingController::joinURL("rtmp://h/a\xC2\xA0"
                                                               "b",
                                                               "k\xE3\x80\x80"
                                                               "c"));
}

TEST(StreamingCheckCodes, ResultsMapToNoticeCodes) {
    // Results 1 to 8 give 0x80010001 plus the result, so 8 ends in 09. From 9 on the last digits
    // are written as in decimal: 9 gives 10 and not 0A, and 11 gives 12. Results 12 and -1 have no
    // code of their own and fall to 0x80010001.
    const std::pair<int, unsigned> table[] = {{1, 0x80010002u},  {8, 0x80010009u},  {9, 0x80010010u},
                                              {11, 0x80010012u}, {12, 0x80010001u}, {-1, 0x80010001u}};
    for (const auto& row : table)
        EXPECT_EQ(row.second, static_cast<unsigned>(StreamingController::checkResultCode(row.first)))
            << row.first;
}

TEST_F(WorkerControl, StreamingRegistersOnceWithClientIdZero) {
    makeStreaming();
    addStrPanel();
    addStrPanel();
    // The recording controller waits for its id before it sends registerNotify; this one registers
    // at once, with 0 as its id.
    EXPECT_EQ((std::vector<std::string>{"str.registerCallBack", "str.registerNotify 0",
                                        "str.setSystemFormat " +
                                            std::to_string(static_cast<int>(setup()->getSystemFormat()))}),
              journal.take());
}

// The registrations of a panel are traced on the back-end's standard output.
TEST_F(WorkerControl, StreamingRegistrationsAreTracedOnStandardOutput) {
    // Made before the capture starts, so that only the output of the registrations is compared.
    makeStreaming();
    testing::internal::CaptureStdout();
    addStrPanel();
    strCtl->registerNotify(_tagStreamingNotify()); // a null notify object is traced all the same
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("Register call back is call\nRegister notify is enter\nRegister notify is leave\n"
              "Register notify is enter\nRegister notify is leave\n",
              out);
}

TEST_F(WorkerControl, VodPreparationNamesTheFileBeforeTheEncoder) {
    setup()->setSystemFormat(static_cast<SystemSetupDef::emSystemFormat>(0));
    makeStreaming();
    StrPanel& a = addStrPanel();
    strCtl->getClientIDCallBack(7);
    // The folder VOD exists, so the prepared file gets the tail _01.
    touch(vod, "VOD");
    journal.take();
    LAStreamingDefine::_tagSetStreamingInfo info;
    info.iClientID = a.id;
    info.isVODRecord = true;
    info.encodePresets = 9999; // no such preset: the prepared defaults, at the system's rate
    info.streamingURL = L"rtmp://h/app";
    info.streamingKey = L"SECRETKEY";
    info.VODFileName = L"VOD";
    strCtl->setStreamingInfo(info);
    // The service gets the full name VOD_01, while the panel gets name and tail apart. The order
    // matters too: the file is named first, the panel is told next and the encoder is configured
    // last.
    EXPECT_EQ(
        (std::vector<std::string>{"str.setFileName 7 VOD_01 " + n(vod) + "/VOD_01",
                                  "panel1.setStreamingInfoCallBack VOD|_01 1",
                                  "str.configFlash 7 [Flash] 896000 0 800000 25 960x540 0 96000 48000"}),
        journal.take());
    EXPECT_EQ("rtmp://h/app/SECRETKEY", strCtl->destinationURL());
    EXPECT_EQ(L"_01", registry()->getStreamSettingInstance()->getFileTail());

    // With isFull set the URL already is the whole destination, so the key is left out although it
    // is still filled in.
    info.isFull = true;
    info.isVODRecord = false;
    strCtl->setStreamingInfo(info);
    // Without a VOD recording no file is named and no name is sent to the panel, which leaves a
    // single line of the three above.
    EXPECT_EQ(1u, journal.take().size());
    EXPECT_EQ("rtmp://h/app", strCtl->destinationURL());

    freeKb = StreamingController::kReserveKb;
    info.isVODRecord = true;
    strCtl->setStreamingInfo(info);
    // At the reserve the preparation stops with this notice alone: no file is named and the
    // encoder is not configured. A start then gives the same notice, since the free space is
    // checked again there.
    EXPECT_EQ((std::vector<std::string>{"panel1.startVODRecordNotify 80002049"}), journal.take());
    strCtl->startVODRecord(a.id);
    EXPECT_EQ((std::vector<std::string>{"panel1.startVODRecordNotify 80002049"}), journal.take());
    freeKb = StreamingController::kReserveKb + 1;
    strCtl->startVODRecord(a.id);
    EXPECT_EQ((std::vector<std::string>{"str.startVODRecord 7"}), journal.take());
}

TEST_F(WorkerControl, EncoderConfigurationTakesThePresetAtTheSystemRate) {
    LAStreamingDefine::_tagEncodeParam preset;
    int id = 1;
    // Looks for the first id that holds a preset, so the test does not depend on a certain id in
    // the factory data. When the loop stops early, preset holds the values that were read.
    while (id < 100 &&
           !MediaItemReaders::readEncodePreset(registry()->getEncodePresetDataInstance(), id, preset))
        ++id;
    ASSERT_LT(id, 100) << "the factory data hold no encode preset";
    // Format 1 runs at 30 frames a second. The rate in the expected line comes from here and not
    // from the preset; the bit rates, sizes and sample rate are the preset's own.
    setup()->setSystemFormat(static_cast<SystemSetupDef::emSystemFormat>(1));
    makeStreaming();
    StrPanel& a = addStrPanel();
    journal.take();
    LAStreamingDefine::_tagSetStreamingInfo info;
    info.iClientID = a.id;
    info.encodePresets = id;
    strCtl->setStreamingInfo(info);
    EXPECT_EQ(
        (std::vector<std::string>{
            "str.configFlash 0 [" + n(preset.mWstrContainer) + "] " + std::to_string(preset.miTotalBitRate) +
            " 0 " + std::to_string(preset.miVideoBitRate) + " 30 " + std::to_string(preset.miFrameSizeWide) +
            "x" + std::to_string(preset.miFrameSizeHeight) + " 0 " + std::to_string(preset.miAudioBitRate) +
            " " + std::to_string(preset.miSampleRate)}),
        journal.take());
}

TEST_F(WorkerControl, FailedDestinationCheckSendsNoUrlToTheService) {
    makeStreaming(3);
    StrPanel& a = addStrPanel();
    addStrPanel();
    journal.take();
    strCtl->startStreaming(a.id);
    // The check runs on the worker thread, so its notices are in the journal for certain only
    // after this.
    strCtl->worker().drain();
    // Each notice goes to both panels before the next one is sent: first the reason, 80010004 for
    // result 3, and then the end of the start attempt. No configStreamingURL line may appear.
    EXPECT_EQ((std::vector<std::string>{
                  "panel1.networkStatusNotify 80010004", "panel2.networkStatusNotify 80010004",
                  "panel1.startStreamingNotify 20000002", "panel2.startStreamingNotify 20000002"}),
              journal.take());

    makeStreaming(0);
    StrPanel& c = addStrPanel();
    strCtl->getClientIDCallBack(2);
    LAStreamingDefine::_tagSetStreamingInfo info;
    info.iClientID = c.id;
    info.streamingURL = L"rtmp://h/app/";
    info.streamingKey = L"k";
    strCtl->setStreamingInfo(info);
    journal.take();
    strCtl->startStreaming(c.id);
    strCtl->worker().drain();
    // The URL has to reach the service before the start, and it is sent at the start rather than
    // when the settings are made.
    EXPECT_EQ((std::vector<std::string>{"str.configStreamingURL 2 rtmp://h/app/k", "str.startStreaming 2"}),
              journal.take());
}

TEST_F(WorkerControl, ServiceNoticesAreRelayed) {
    makeStreaming();
    addStrPanel();
    journal.take();
    // This code is a network failure and not a plain live status: the panel gets it as a network
    // notice, followed by the end of the stream. The 5 below passes as an ordinary live status.
    strCtl->liveStatusNotify(static_cast<int>(0x80010013u));
    strCtl->liveStatusNotify(5);
    // Reaches the panel as stopVODRecordNotify and not as vodStatusNotify, as the expected lines
    // show.
    strCtl->vodStatusNotify(6);
    strCtl->throughputStatusNotify(1200);
    EXPECT_EQ(
        (std::vector<std::string>{"panel1.networkStatusNotify 80010013",
                                  "panel1.stopStreamingNotify 20000002", "panel1.liveStatusNotify 00000005",
                                  "panel1.stopVODRecordNotify 00000006", "panel1.getThroughput 1200"}),
        journal.take());
}

TEST_F(WorkerControl, VodStopRenewsNamesAndSkipsAClientWithoutCallback) {
    makeStreaming();
    StrPanel& a = addStrPanel();
    addStrPanel();
    registry()->getStreamSettingInstance()->setVODFileName(L"VOD");
    touch(vod, "VOD");
    // Takes away the first panel's reply side only; its notice registration stays. It therefore
    // still hears of the stop, but the new name has nowhere to go and must be skipped without
    // stopping the second panel's turn.
    strCtl->unregisterCallBack(a.id);
    journal.take();
    strCtl->stopVODRecordNotify(0x20001023);
    EXPECT_EQ((std::vector<std::string>{"panel1.stopVODRecordNotify 20001023",
                                        "panel2.stopVODRecordNotify 20001023",
                                        "panel2.setStreamingInfoCallBack VOD|_01 0"}),
              journal.take());
}

TEST_F(WorkerControl, SettingFilesAreListedAndRead) {
    makeStreaming();
    StrPanel& a = addStrPanel();
    const std::string k = n(keys);
    // The three files cover the two forms a setting may have, child elements and attributes, and
    // an element form whose URL is empty.
    std::ofstream(k + "/elements.xml") << "<?xml "
                                          "version=\"1.0\"?><root><output><rtmp><url>rtmp://h/app</"
                                          "url><stream>key1</stream></rtmp></output></root>";
    std::ofstream(k + "/attributes.xml")
        << "<?xml version=\"1.0\"?><root><output><rtmp url=\"rtmp://h/a2\" stream=\"key2\"/></output></root>";
    std::ofstream(k + "/emptyurl.xml")
        << "<?xml version=\"1.0\"?><root><output><rtmp><url></url><stream>k</stream></rtmp></output></root>";
    journal.take();
    strCtl->import(a.id);
    EXPECT_EQ(3, a.lastList.count);
    std::vector<std::string> names;
    for (const auto& i : a.lastList.items) {
        names.push_back(n(i.fileName));
        // The year has to be the full number, not one counted from 1900.
        EXPECT_GT(i.year, 2000);
    }
    // A folder's entries come in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"attributes.xml", "elements.xml", "emptyurl.xml"}), names);

    // Result 0 is a setting that was read, 1 a file without a URL, whose key is still returned,
    // and 2 a file that is not there.
    const std::tuple<const char*, int, const char*, const char*> table[] = {
        {"elements.xml", 0, "rtmp://h/app", "key1"},
        {"attributes.xml", 0, "rtmp://h/a2", "key2"},
        {"emptyurl.xml", 1, "", "k"},
        {"gone.xml", 2, "", ""}};
    for (const auto& row : table) {
        strCtl->importXMLID(LAStreamingDefine::_tagImportXMLIDParam{
            a.id, CommonFunction::stringToWstring(k + "/" + std::get<0>(row))});
        EXPECT_EQ(std::get<1>(row), a.lastXml.result) << std::get<0>(row);
        EXPECT_EQ(std::get<2>(row), n(a.lastXml.streamingURL)) << std::get<0>(row);
        EXPECT_EQ(std::get<3>(row), n(a.lastXml.streamingKey)) << std::get<0>(row);
    }
}

// A setting file is read only inside the setting folder: a readable file elsewhere, a way out by "..",
// a symbolic link out of the folder and the folder itself are all answered like a missing file.
TEST_F(WorkerControl, SettingFilesOutsideTheFolderAreAnsweredAsMissing) {
    makeStreaming();
    StrPanel& a = addStrPanel();
    const fs::path folder(keys);
    // Its content is a complete, readable setting, so a result of 2 can only come from where it
    // lies and not from what it holds.
    const fs::path outside = folder.parent_path() / "outside.xml";
    std::ofstream(outside.string()) << "<?xml version=\"1.0\"?><root><output><rtmp url=\"rtmp://h/x\" "
                                       "stream=\"secret\"/></output></root>";
    // The link itself lies inside the folder, so a check of the path's text alone would accept it;
    // the target has to be looked at.
    fs::create_symlink(outside, folder / "link.xml");
    const std::string paths[] = {outside.string(),
                                 (folder / ".." / "outside.xml").string(),
                                 (folder / "link.xml").string(),
                                 folder.string(),
                                 "/etc/passwd",
                                 ""};
    for (const std::string& path : paths) {
        // The last reply is wiped and its result set to -1, a value no reply in these tests has.
        // Otherwise a request without a reply would pass on the result left by the path before it.
        a.lastXml = LAStreamingDefine::_tagImportXML{};
        a.lastXml.result = -1;
        strCtl->importXMLID(
            LAStreamingDefine::_tagImportXMLIDParam{a.id, CommonFunction::stringToWstring(path)});
        EXPECT_EQ(2, a.lastXml.result) << path;
        EXPECT_EQ("", n(a.lastXml.streamingURL)) << path;
        EXPECT_EQ("", n(a.lastXml.streamingKey)) << path;
    }
}

// The import dialog hands over a file of the mounted USB drive: it is read there, and a way out of the
// mount directory by ".." is still refused.
TEST_F(WorkerControl, SettingFilesOfTheMountedDriveAreRead) {
    makeStreaming();
    StrPanel& a = addStrPanel();
    const fs::path media(CommonFunction::wstringToStringType(SystemUtility::mediaMountDirectory()));
    fs::create_directories(media / "sub");
    std::ofstream((media / "sub" / "good.xml").string())
        << "<?xml version=\"1.0\"?><root><output><rtmp><url>rtmp://h/usb</url><stream>usbkey</stream></rtmp>"
           "</output></root>";
    // A readable setting next to the mount directory, so that the refusal below is due to its
    // place alone.
    std::ofstream((media.parent_path() / "beside.xml").string())
        << "<?xml version=\"1.0\"?><root><output><rtmp><url>rtmp://h/x</url></rtmp></output></root>";
    const std::tuple<std::string, int, const char*, const char*> table[] = {
        {(media / "sub" / "good.xml").string(), 0, "rtmp://h/usb", "usbkey"},
        {(media / ".." / "beside.xml").string(), 2, "", ""}};
    for (const auto& row : table) {
        a.lastXml = LAStreamingDefine::_tagImportXML{};
        a.lastXml.result = -1;
        strCtl->importXMLID(
            LAStreamingDefine::_tagImportXMLIDParam{a.id, CommonFunction::stringToWstring(std::get<0>(row))});
        EXPECT_EQ(std::get<1>(row), a.lastXml.result) << std::get<0>(row);
        EXPECT_EQ(std::get<2>(row), n(a.lastXml.streamingURL)) << std::get<0>(row);
        EXPECT_EQ(std::get<3>(row), n(a.lastXml.streamingKey)) << std::get<0>(row);
    }
}

TEST_F(WorkerControl, StreamingNameFromAPanelIsOneFileName) {
    makeStreaming();
    StrPanel& a = addStrPanel();
    journal.take();
    strCtl->setStreamingName(LAStreamingDefine::_tagSetStreamingName{a.id, L"../up"});
    // The reply comes with name and tail empty, in the same way as the recording controller
    // refuses a name.
    EXPECT_EQ((std::vector<std::string>{"panel1.setStreamingInfoCallBack | 0"}), journal.take());
    strCtl->setStreamingName(LAStreamingDefine::_tagSetStreamingName{a.id, L"Show"});
    EXPECT_EQ((std::vector<std::string>{"panel1.setStreamingInfoCallBack Show| 0"}), journal.take());
}

// While the destination check waits on a peer that accepts and never answers, another panel's TAKE
// is answered by the next-video service on the same worker.
TEST_F(WorkerControl, TakeIsAnsweredWhileADestinationCheckWaits) {
    std::vector<std::string> words = {PYTHON3, RTMP_PEER, "silent"};
    // These pointers lead into the strings of words, so words must not change or go until the
    // process is started. The null added at the end marks the end of the arguments.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid = -1;
    FILE* out = j4sys_spawn_read(argv[0], argv.data(), &pid);
    ASSERT_NE(nullptr, out);
    char line[32] = "";
    // The peer prints its port on its first line. Waiting for that line gives the test the port to
    // put into the URL.
    ASSERT_NE(nullptr, fgets(line, sizeof line, out));
    const int port = std::atoi(line);

    makeStreaming(-1); // the real analyser
    StrPanel& a = addStrPanel();
    LAStreamingDefine::_tagSetStreamingInfo info;
    info.iClientID = a.id;
    info.streamingURL = CommonFunction::stringToWstring("rtmp://127.0.0.1:" + std::to_string(port) + "/live");
    info.streamingKey = L"k";
    strCtl->setStreamingInfo(info);
    // Returns while the check is still waiting on the worker thread, since the peer never answers
    // it; the rest of the test depends on that.
    strCtl->startStreaming(a.id);

    makeController();
    addPanel();
    controller->take(panels.back()->clientID);
    bool answered = false;
    // The name is qualified because this fixture's own journal member hides the base's function.
    // The take's lines are in the base's journal, the streaming lines in this one.
    for (const std::string& l : ControlRoot::journal())
        answered = answered || l.rfind("panel", 0) == 0;
    EXPECT_TRUE(answered);
    // Shows that the check had not ended when the TAKE was answered: a check that passed would
    // have sent the URL by now.
    for (const std::string& l : journal.take())
        EXPECT_EQ(std::string::npos, l.find("configStreamingURL")) << l;

    kill(pid, SIGTERM); // the check ends when its peer goes
    j4sys_spawn_close(out, pid);
    // Has to come after the peer is ended. Before that it would wait for the very check the silent
    // peer is holding up.
    strCtl->worker().drain();
}

} // namespace
