/*
 * Simulates an AV card library in memory, so that code written against the J4Avio interfaces runs
 * without hardware. The library object, the resources it opens and the test-facing object share
 * one reference-counted state, which therefore lives until the last of them is gone. Calls on the
 * resources leave packets, video calls, registrations and counters in that state, and the test
 * reads them or sets the results to be returned. In the other direction the test drives vsyncs and
 * reports into the registered callbacks. Registrations are copied under the mutex and called after
 * it is released, since a callback may call back into the card and the mutex is not recursive.
 */
#include <fake_avio/FakeAvio.h>

#include <J4Avio/mcs_frame.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstring>

namespace fake_avio {

using namespace J4Avio;

// A callback and the parameter block it is called with. The block belongs to whoever registered it
// and is written to on delivery, so it has to outlive the registration. Delivery works on a copy,
// so a callback removed while a delivery is under way can still run once more.
struct Registration {
    CALLBACKFUNC func = nullptr;
    CallBackParam* param = nullptr;
};

// The state shared by the fake, its library objects and their resources. The mutex is not
// recursive, so a method that locks must not be called by one that already holds it.
struct FakeAvio::State {
    mutable std::mutex mutex;
    std::vector<_J4AvioResource> rows;
    std::map<std::string, bool> failing;
    std::map<std::string, int> videoResult;
    // Vsyncs driven so far, of both fields; this is the stamp put on packets and video calls.
    unsigned long vsyncs = 0;
    std::vector<Registration> vsyncRegs;
    Registration avcam, scan;
    std::vector<Registration> notify;
    std::vector<SentPacket> packets;
    std::vector<VideoCall> videoCalls;
    cmn::timecode boardTc;
    cmn::timecode lastSet;
    int setCount = 0;
    FakeAvio::CameraScript cameraScript;
    std::vector<unsigned char> rxPicture, rxAudio;
    int videoOpens = 0, videoReleases = 0;
    bool scripted = false;
    bool emulation = false;
    // Counts first-field vsyncs only, because a scripted picture changes once per frame and not
    // once per field.
    unsigned long firstFields = 0;
    // Both maps are keyed by board name, colon and row index, for example "510:1".
    std::map<std::string, int> withheld, rxCalls;

    // Copies the bytes at once, since the caller's packet may be changed or reused after the call.
    // The length is held between 0 and the size of the packet structure, so the copy stays inside
    // it. Takes the mutex, so the caller must not hold it.
    void record(SentPacket::Kind kind, _MCSCommonProtocol* p, int length) {
        std::lock_guard<std::mutex> lock(mutex);
        const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
        int n = length < 0 ? 0 : length > static_cast<int>(sizeof *p) ? static_cast<int>(sizeof *p) : length;
        packets.push_back({kind, vsyncs, std::vector<unsigned char>(b, b + n)});
    }
    // Common end of the recorded video operations: stores the call with the current vsync count,
    // then gives the result set for the board, or 0 if none was set. The call is recorded even
    // when that result is an error.
    int video(const std::string& board, int row, const char* op, std::vector<int> args) {
        std::lock_guard<std::mutex> lock(mutex);
        videoCalls.push_back({board, row, op, std::move(args), vsyncs});
        auto it = videoResult.find(board);
        return it == videoResult.end() ? 0 : it->second;
    }
};

namespace {

// Looks at the low 16 bits only, so whatever the upper half of the word holds does not matter. The
// names returned here are the keys that setVideoResult, withholdPictures and rxDataCalls have to
// be given.
std::string boardOf(uint32_t word) {
    switch (word & 0xFFFF) {
    case J4AVIO_DEVICE_ZQM52:
        return "ZQM";
    case J4AVIO_DEVICE_KRB510:
        return "510";
    case J4AVIO_DEVICE_KRB511:
        return "511";
    case J4AVIO_DEVICE_KRB512:
        return "512";
    default:
        return "other";
    }
}

// Builds one resource row. The slot number is the distance of the device id from that of the
// ZQM52, which is therefore in slot 0.
_J4AvioResource row(uint32_t device, uint8_t index, uint8_t type, uint8_t port, uint8_t dir, uint32_t cap,
                    const char* name) {
    _J4AvioResource r{};
    r.deviceId = J4AvioBoardWord(device);
    r.slotNumber = static_cast<uint8_t>(device - J4AVIO_DEVICE_ZQM52);
    r.index = index;
    r.resourceType = type;
    r.portNumber = port;
    r.direction = dir;
    r.capability = cap;
    // The row was zeroed above and the last byte is never written, so a name that is too long is
    // cut and still terminated.
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

// The system resource of a board. Notifications, the time code and InitialiseBoard use the shared
// state; the flash, EEPROM and reset calls just report success and leave their buffers as they
// were.
class System : public IJ4AvioSystem {
public:
    System(std::shared_ptr<FakeAvio::State> s, _J4AvioResource r) : s_(std::move(s)), r_(r) {}
    J4_RESULT GetResourceInfo(_J4AvioResource* p) override {
        if (p)
            *p = r_;
        return 0;
    }
    J4_RESULT GetVersion(std::vector<std::string>* l) override { return l ? (l->push_back("fake"), 0) : -1; }
    J4_RESULT GetVersion2(std::vector<std::string>* l) override { return GetVersion(l); }
    // Entries with the same parameter block are removed first, whatever their function, so
    // registering again replaces the old callback. A null function therefore only unregisters.
    J4_RESULT ReportNotification(CALLBACKFUNC f, PCALLBACKPARAM p) override {
        std::lock_guard<std::mutex> lock(s_->mutex);
        auto& v = s_->notify;
        // erase returns the element after the removed one, so the iterator advances in one branch
        // only and no entry is skipped.
        for (auto it = v.begin(); it != v.end();)
            it = it->param == p ? v.erase(it) : it + 1;
        if (f)
            v.push_back({f, p});
        return 0;
    }
    J4_RESULT SetFlashUpdateBus() override { return 0; }
    J4_RESULT SetZqmPpcBus() override { return 0; }
    J4_RESULT ReadFlashData(unsigned char*, int, int, int) override { return 0; }
    J4_RESULT UpdateFlashData(unsigned char*, int, int, int) override { return 0; }
    J4_RESULT RdEeprom(unsigned char*, int, int, int) override { return 0; }
    J4_RESULT WrEeprom(unsigned char*, int, int, int) override { return 0; }
    J4_RESULT SetSerialNo(int, int) override { return 0; }
    J4_RESULT RdComposite(unsigned char*, int, int) override { return 0; }
    J4_RESULT ResetBoard() override { return 0; }
    // Recorded among the video calls, so setVideoResult also decides whether the initialisation of
    // a board succeeds.
    J4_RESULT InitialiseBoard(int mode, int fmt, int exec) override {
        return s_->video(boardOf(r_.deviceId), r_.index, "InitialiseBoard", {mode, fmt, exec});
    }
    J4_RESULT SetSystemTC(cmn::timecode) override { return 0; }
    J4_RESULT GetTimeCode(cmn::timecode* tc) override {
        std::lock_guard<std::mutex> lock(s_->mutex);
        if (tc)
            *tc = s_->boardTc;
        return 0;
    }
    J4_RESULT SetFsync(CALLBACKFUNC, PCALLBACKPARAM, int) override { return 0; }
    IZaz142Util* GetDebugIf() override { return nullptr; }

private:
    std::shared_ptr<FakeAvio::State> s_;
    _J4AvioResource r_;
};

class VSync : public IJ4AvioVSync {
public:
    VSync(std::shared_ptr<FakeAvio::State> s, _J4AvioResource r) : s_(std::move(s)), r_(r) {}
    J4_RESULT GetResourceInfo(_J4AvioResource* p) override {
        if (p)
            *p = r_;
        return 0;
    }
    // Mode 1 registers and any other mode only removes. A registration is identified by function
    // and parameter together, so one function can serve several blocks, while repeating the same
    // pair leaves a single entry, moved to the end of the calling order.
    J4_RESULT SetFsync(CALLBACKFUNC f, PCALLBACKPARAM p, int mode) override {
        // vsync() uses both pointers without a check, so a null one must not get into the list.
        if (mode == 1 && (!f || !p))
            return J4_ERR_INVALID_ARGUMENT;
        std::lock_guard<std::mutex> lock(s_->mutex);
        auto& v = s_->vsyncRegs;
        for (auto it = v.begin(); it != v.end();)
            it = (it->func == f && it->param == p) ? v.erase(it) : it + 1;
        if (mode == 1)
            v.push_back({f, p});
        return 0;
    }

private:
    std::shared_ptr<FakeAvio::State> s_;
    _J4AvioResource r_;
};

// The video resource of one row. Configuration and baseband receive calls are recorded under the
// board name; most transmit calls only report success.
class Video : public IJ4AvioVideo {
public:
    Video(std::shared_ptr<FakeAvio::State> s, _J4AvioResource r)
        : s_(std::move(s)), r_(r), b_(boardOf(r.deviceId)) {}
    // Runs when the last pointer to the resource goes, and pairs with the count made in
    // OpenVideoResource. It locks the state, so a resource must not be released while the mutex is
    // held.
    ~Video() {
        std::lock_guard<std::mutex> lock(s_->mutex);
        ++s_->videoReleases;
    }
    int call(const char* op, std::vector<int> args) { return s_->video(b_, r_.index, op, std::move(args)); }
    J4_RESULT GetResourceInfo(_J4AvioResource* p) override {
        if (p)
            *p = r_;
        return 0;
    }
    J4_RESULT ConfigVideoFormat(int v, int s, int p) override { return call("ConfigVideoFormat", {v, s, p}); }
    // The callback is not kept, so no receive callback ever runs; the caller fetches data through
    // GetRxData. The ticket is 1 for every start, whatever the result.
    J4_RESULT StartBasebandRx(CALLBACKFUNC, PCALLBACKPARAM, int& ticket, int a, int b, int c, int d, int e,
                              int f) override {
        ticket = 1;
        return call("StartBasebandRx", {a, b, c, d, e, f});
    }
    J4_RESULT StopBasebandRx(int t, int a, int b) override { return call("StopBasebandRx", {t, a, b}); }
    // Reports one stored picture unless the scripted branch withholds it, so the defaults are
    // written before that branch gets a chance to change them.
    J4_RESULT GetRxData(int, RxDataInfo* info, int* isEnd, int* restNum) override {
        if (isEnd)
            *isEnd = 0;
        if (restNum)
            *restNum = 1;
        {
            // The inner block ends this lock before the one further down is taken; holding both
            // would deadlock on the same mutex.
            std::lock_guard<std::mutex> lock(s_->mutex);
            if (s_->scripted)
                return scriptedRx(info, restNum);
        }
        if (!info)
            return 0;
        std::lock_guard<std::mutex> lock(s_->mutex);
        // Copies the smaller of the stored data and the area. A shorter picture leaves the rest of
        // the area as it was.
        if (info->rszData && !s_->rxPicture.empty())
            std::memcpy(info->rszData, s_->rxPicture.data(),
                        std::min(s_->rxPicture.size(), J4AVIO_RSZ_AREA_SIZE));
        if (info->audioData && !s_->rxAudio.empty())
            std::memcpy(info->audioData, s_->rxAudio.data(),
                        std::min(s_->rxAudio.size(), J4AVIO_AUDIO_AREA_SIZE));
        return 0;
    }
    J4_RESULT StartBasebandTx(CALLBACKFUNC, PCALLBACKPARAM, CALLBACKFUNC, PCALLBACKPARAM, int, int) override {
        return 0;
    }
    J4_RESULT StopBasebandTx(int, int, int) override { return 0; }
    J4_RESULT ConfigFrameMemorySetting(int a, int b, int c, int d, int e, int f) override {
        return call("ConfigFrameMemorySetting", {a, b, c, d, e, f});
    }
    // The pixel pointer is ignored: only the size and the buffer number are recorded, so a test
    // can check the transfer but not its contents.
    J4_RESULT SetFrameMemoryData(unsigned char*, int size, int*, int buffer) override {
        return call("SetFrameMemoryData", {size, buffer});
    }
    J4_RESULT SetScanFrameMemory(int, int) override { return 0; }
    J4_RESULT ConfigLOGOSetting(int a, int b, int c, int d, int e, int f) override {
        return call("ConfigLOGOSetting", {a, b, c, d, e, f});
    }
    J4_RESULT SetLOGOData(unsigned char*, int size, int*, int buffer) override {
        return call("SetLOGOData", {size, buffer});
    }
    J4_RESULT SetScanLOGO(int, int) override { return 0; }
    J4_RESULT SetMediaFrame(unsigned char*, int, int*, unsigned char*, unsigned char*) override { return 0; }
    J4_RESULT GetTimeCode(cmn::timecode*) override { return 0; }
    J4_RESULT SetFsync(CALLBACKFUNC, PCALLBACKPARAM, int) override { return 0; }
    J4_RESULT ConfigBasebandFormat(int a, int b, int c, int d, int e, int f) override {
        return call("ConfigBasebandFormat", {a, b, c, d, e, f});
    }
    J4_RESULT ConfigRxMetaAudioMode(int a, int b) override { return call("ConfigRxMetaAudioMode", {a, b}); }
    J4_RESULT ConfigTxMetaAudioMode(int, int, int) override { return 0; }
    J4_RESULT ConfigVideoMode(VideoSetting*, int, int) override { return 0; }
    J4_RESULT ConfigResizeMode(int a, int b, int c, int d, int e) override {
        return call("ConfigResizeMode", {a, b, c, d, e});
    }
    J4_RESULT SetFrame(unsigned char*, int, int, int*, int, int, unsigned char*, unsigned char*) override {
        return 0;
    }
    J4_RESULT SetMetaAudio(unsigned char*, unsigned char*, int, int, int*, int) override { return 0; }

private:
    // Called with the state's mutex held.
    J4_RESULT scriptedRx(RxDataInfo* info, int* restNum) {
        const std::string key = b_ + ":" + std::to_string(r_.index);
        // The lookup creates a missing entry with 0, so a resource that was never withheld falls
        // through to the copy.
        int& hold = s_->withheld[key];
        if (hold > 0) {
            --hold;
            if (restNum)
                *restNum = 0;
        } else if (info && info->rszData) {
            // With 0 or 1 first fields driven the frame is 0, with 2 it is 1. The test for zero
            // keeps the unsigned subtraction from wrapping round.
            const unsigned frame = s_->firstFields > 0 ? static_cast<unsigned>(s_->firstFields - 1) : 0;
            const auto picture =
                FakeAvio::scriptedPicture(b_, r_.index, frame, r_.capability == J4RSC_CLEANGUI);
            // The whole picture is copied, so the area must hold 960 x 540 x 4 = 2073600 bytes, or
            // 518400 for the clean picture.
            std::memcpy(info->rszData, picture.data(), picture.size());
        }
        // Withheld calls and calls without a picture area count as well, so the number tells how
        // often the caller asked, not how many pictures it got.
        ++s_->rxCalls[key];
        return 0;
    }
    std::shared_ptr<FakeAvio::State> s_;
    _J4AvioResource r_;
    std::string b_;
};

// The command channel: packets go out through one common send, and reports come back through the
// registrations kept in the shared state.
class Control : public IJ4AvioControl {
public:
    Control(std::shared_ptr<FakeAvio::State> s, _J4AvioResource r) : s_(std::move(s)), r_(r) {}
    J4_RESULT GetResourceInfo(_J4AvioResource* p) override {
        if (p)
            *p = r_;
        return 0;
    }
    J4_RESULT SetAudioControl(_MCSCommonProtocol* p, int n) override { return send(SentPacket::Audio, p, n); }
    J4_RESULT SetVideoControl(_MCSCommonProtocol* p, int n) override {
        // The packet is copied into the record here, before its first four bytes are overwritten,
        // so packets() shows what the caller built.
        J4_RESULT r = send(SentPacket::Video, p, n);
        // The card reorders the bytes of a switcher packet in place (32-bit words); callers restore it.
        if (p)
            std::memset(p, 0xEE, 4);
        return r;
    }
    J4_RESULT SetCameraControl(_MCSCommonProtocol* p, int n) override {
        return send(SentPacket::Camera, p, n);
    }
    J4_RESULT SetUtilityControl(_MCSCommonProtocol* p, int n) override {
        return send(SentPacket::Utility, p, n);
    }
    J4_RESULT GetUtilityControl(_MCSCommonProtocol*, int) override { return 0; }
    J4_RESULT SetFileIoRequest(_MCSCommonProtocol*, int, unsigned char*, int) override { return 0; }
    J4_RESULT GetFileIoRequest(_MCSCommonProtocol*, int, unsigned char*, int) override { return 0; }
    // There is one slot per kind of report, so a later registration replaces the earlier one. A
    // null function empties the slot, parameter included.
    J4_RESULT ReportScanControl(CALLBACKFUNC f, PCALLBACKPARAM p) override {
        std::lock_guard<std::mutex> lock(s_->mutex);
        s_->scan = {f, f ? p : nullptr};
        return 0;
    }
    J4_RESULT ReportAVCamControl(CALLBACKFUNC f, PCALLBACKPARAM p) override {
        std::lock_guard<std::mutex> lock(s_->mutex);
        s_->avcam = {f, f ? p : nullptr};
        return 0;
    }
    J4_RESULT ReportUtilityControl(CALLBACKFUNC, PCALLBACKPARAM) override { return 0; }
    J4_RESULT SetFsync(CALLBACKFUNC, PCALLBACKPARAM, int) override { return 0; }

private:
    // A null packet, or a length that is not positive or exceeds the packet structure, is refused
    // and leaves no record.
    J4_RESULT send(SentPacket::Kind k, _MCSCommonProtocol* p, int n) {
        if (!p || n <= 0 || n > static_cast<int>(sizeof *p))
            return J4_ERR_INVALID_ARGUMENT;
        // Recording comes before answering, so a camera script or report callback that reads
        // packets() already finds the packet it is reacting to.
        s_->record(k, p, n);
        // Replies are delivered on the sender's thread before this call returns, so a sender must
        // not hold a lock that its own report callback needs.
        if (k == SentPacket::Camera)
            answerCamera(p, n);
        return 0;
    }
    void answerCamera(_MCSCommonProtocol* p, int n);
    std::shared_ptr<FakeAvio::State> s_;
    _J4AvioResource r_;
};

// The library object. Each resource it opens gets the shared state and its own copy of the row, so
// later edits to the caller's row do not reach it.
class Lib : public IJ4AvioLib {
public:
    explicit Lib(std::shared_ptr<FakeAvio::State> s) : s_(std::move(s)) {}
    J4_RESULT GetResourceList(std::vector<_J4AvioResource>* list) override {
        if (!list)
            return J4_ERR_INVALID_ARGUMENT;
        std::lock_guard<std::mutex> lock(s_->mutex);
        *list = s_->rows;
        return 0;
    }
    // Null stands for a failed open, caused by a null row or by failOpen. The row is not checked
    // against the resource list.
    boost::shared_ptr<IJ4AvioSystem> OpenSystemResource(_J4AvioResource* r) override {
        if (!r || failing("system"))
            return nullptr;
        return boost::make_shared<System>(s_, *r);
    }
    boost::shared_ptr<IJ4AvioVSync> OpenVSyncResource(_J4AvioResource* r) override {
        if (!r || failing("vsync"))
            return nullptr;
        return boost::make_shared<VSync>(s_, *r);
    }
    boost::shared_ptr<IJ4AvioVideo> OpenVideoResource(_J4AvioResource* r) override {
        if (!r || failing("video"))
            return nullptr;
        {
            // Only successful opens are counted, so opens minus releases is the number of video
            // resources still alive.
            std::lock_guard<std::mutex> lock(s_->mutex);
            ++s_->videoOpens;
        }
        return boost::make_shared<Video>(s_, *r);
    }
    boost::shared_ptr<IJ4AvioCodec> OpenCodecResource(_J4AvioResource*) override { return nullptr; }
    boost::shared_ptr<IJ4AvioControl> OpenControlResource(_J4AvioResource* r) override {
        if (!r || failing("control"))
            return nullptr;
        return boost::make_shared<Control>(s_, *r);
    }
    J4_RESULT ResetBoard(int) override { return 0; }
    // Kept apart from the time code that a system resource reports: setting one here does not
    // change what GetTimeCode returns.
    J4_RESULT SetTimeCode(cmn::timecode tc) override {
        std::lock_guard<std::mutex> lock(s_->mutex);
        s_->lastSet = tc;
        ++s_->setCount;
        return 0;
    }
    // Lines are appended, so whatever the caller's list already held stays in front.
    J4_RESULT GetVersion(std::vector<std::string>* l) override {
        if (!l)
            return -1;
        l->push_back("fake 1");
        std::lock_guard<std::mutex> lock(s_->mutex);
        if (s_->emulation)
            l->push_back("fake EMULATION");
        return 0;
    }
    J4_RESULT GetVersion2(std::vector<std::string>* l) override {
        return l ? (l->push_back("fake 2"), 0) : -1;
    }

private:
    // A kind that was never set does not fail. This takes the mutex itself, so it has to be called
    // before the caller locks.
    bool failing(const char* kind) {
        std::lock_guard<std::mutex> lock(s_->mutex);
        auto it = s_->failing.find(kind);
        return it != s_->failing.end() && it->second;
    }
    std::shared_ptr<FakeAvio::State> s_;
};

} // namespace

// Sets up 13 rows: four for the ZQM52 and three for each input board. The index restarts at 0 on
// each board, so a resource is identified only by board and index together.
FakeAvio::FakeAvio() : mState(std::make_shared<State>()) {
    auto& r = mState->rows;
    r.push_back(row(J4AVIO_DEVICE_ZQM52, 0, J4RSC_TYPE_SYSTEM, 0, 0, J4RSC_SYSTEM, "ZQM52_SYSTEM"));
    r.push_back(row(J4AVIO_DEVICE_ZQM52, 1, J4RSC_TYPE_EVENT, 0, 0, J4RSC_VSYNC, "ZQM52_VSYNC"));
    r.push_back(
        row(J4AVIO_DEVICE_ZQM52, 2, J4RSC_TYPE_MISC_CTRL, 0, 0, J4RSC_SWITCHER_CMD, "ZQM52_SWITCHER"));
    r.push_back(
        row(J4AVIO_DEVICE_ZQM52, 3, J4RSC_TYPE_VIDEO, 1, J4RSC_DIR_OUTPUT, J4RSC_FRAME_MEM, "ZQM52_FM"));
    // The boards differ in their second input alone: SDI on the KRB510, HDMI on the other two.
    for (uint32_t d : {J4AVIO_DEVICE_KRB510, J4AVIO_DEVICE_KRB511, J4AVIO_DEVICE_KRB512}) {
        r.push_back(row(d, 0, J4RSC_TYPE_SYSTEM, 0, 0, J4RSC_SYSTEM, "KRB_SYSTEM"));
        r.push_back(row(d, 1, J4RSC_TYPE_VIDEO, 1, J4RSC_DIR_INPUT, J4RSC_SDI, "KRB_IN1"));
        r.push_back(row(d, 2, J4RSC_TYPE_VIDEO, 2, J4RSC_DIR_INPUT,
                        d == J4AVIO_DEVICE_KRB510 ? J4RSC_SDI : J4RSC_HDMI, "KRB_IN2"));
    }
}

FakeAvio::~FakeAvio() = default;

// Each call makes a new library object over the same state, so records from several libraries end
// up in the same lists.
boost::shared_ptr<IJ4AvioLib> FakeAvio::library() {
    return boost::make_shared<Lib>(mState);
}

// Returns a reference to the shared list without locking, so edits must be finished before another
// thread can ask for the resource list.
std::vector<_J4AvioResource>& FakeAvio::rows() {
    return mState->rows;
}

// Affects later opens only; resources that are already open keep working.
void FakeAvio::failOpen(const std::string& kind, bool fail) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->failing[kind] = fail;
}

void FakeAvio::setVideoResult(const std::string& board, int result) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->videoResult[board] = result;
}

// Callbacks run in the order they registered, and one added during this vsync is first called on
// the next.
void FakeAvio::vsync(bool secondField) {
    std::vector<Registration> regs;
    unsigned long n;
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        regs = mState->vsyncRegs;
        // The old count becomes the frame number and the new one the stamp: on the first vsync a
        // callback sees frameNum 0, while a packet it sends is recorded with vsync 1.
        n = mState->vsyncs++;
        if (!secondField)
            ++mState->firstFields;
    }
    for (auto& r : regs) {
        r.param->field = secondField ? 1 : 0;
        r.param->frameNum = static_cast<int>(n);
        r.func(r.param);
    }
}

void FakeAvio::setRxData(std::vector<unsigned char> picture, std::vector<unsigned char> audio) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->rxPicture = std::move(picture);
    mState->rxAudio = std::move(audio);
}

void FakeAvio::reportEmulation(bool on) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->emulation = on;
}

void FakeAvio::scriptPictures(bool on) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->scripted = on;
}

// Replaces the number still outstanding instead of adding to it, so 0 ends the withholding at
// once.
void FakeAvio::withholdPictures(const std::string& board, int row, int calls) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->withheld[board + ":" + std::to_string(row)] = calls;
}

int FakeAvio::rxDataCalls(const std::string& board, int row) const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    auto it = mState->rxCalls.find(board + ":" + std::to_string(row));
    return it == mState->rxCalls.end() ? 0 : it->second;
}

// The result depends on the arguments alone, so a test can build the expected picture itself and
// compare it byte for byte with the one received.
std::vector<unsigned char> FakeAvio::scriptedPicture(const std::string& board, int row, unsigned frame,
                                                     bool clean) {
    // 3 x 5 digit glyphs, one row of three bits per line (most significant bit left).
    static const unsigned char glyphs[10][5] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
    };
    const int w = clean ? 480 : 960, h = clean ? 270 : 540;
    // Mixes the name into a number, character by character. For "510" this gives ((53 x 31) + 49)
    // x 31 + 48 = 52500.
    int b = 0;
    for (char c : board)
        b = b * 31 + static_cast<unsigned char>(c);
    // The remainder keeps each colour between 32 and 191, so the white digits always stand out.
    // Board "510", row 1 gives blue 32 + 367553 % 160 = 65, and in the same way green 161 and red
    // 163.
    const unsigned char blue = static_cast<unsigned char>(32 + (b * 7 + row * 53) % 160);
    const unsigned char green = static_cast<unsigned char>(32 + (b * 13 + row * 29) % 160);
    const unsigned char red = static_cast<unsigned char>(32 + (b * 3 + row * 71) % 160);
    std::vector<unsigned char> picture(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < picture.size(); i += 4) {
        picture[i] = blue;
        picture[i + 1] = green;
        picture[i + 2] = red;
        picture[i + 3] = 255;
    }
    const std::string digits = std::to_string(frame);
    // Each glyph cell is drawn as 8 x 8 pixels, so a digit is 24 wide and 40 high.
    const int scale = 8, x0 = 32, y0 = 32;
    for (size_t d = 0; d < digits.size(); ++d) {
        const unsigned char* g = glyphs[digits[d] - '0'];
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 3; ++gx) {
                // 4 >> gx picks the bits from left to right. The top row of the digit 1 is 2,
                // binary 010, so only its middle cell is drawn.
                if (!(g[gy] & (4 >> gx)))
                    continue;
                for (int y = 0; y < scale; ++y)
                    for (int x = 0; x < scale; ++x) {
                        // Digits are four cells apart, three for the glyph and one as a gap. In
                        // frame 12 the 1 starts at x 32 and the 2 at x 64.
                        const int px = x0 + static_cast<int>(d) * 4 * scale + gx * scale + x;
                        const int py = y0 + gy * scale + y;
                        // Keeps the write inside the picture. Ten digits end at x 343, which fits
                        // even the 480-wide picture, so this matters only if the sizes or the
                        // scale change.
                        if (px >= w || py >= h)
                            continue;
                        // Rows follow each other without padding, four bytes a pixel: (32, 32) in
                        // the wide picture is at byte (32 x 960 + 32) x 4 = 123008.
                        unsigned char* p = &picture[(static_cast<size_t>(py) * w + px) * 4];
                        p[0] = p[1] = p[2] = p[3] = 255;
                    }
            }
    }
    return picture;
}

int FakeAvio::videoOpens() const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->videoOpens;
}

int FakeAvio::videoReleases() const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->videoReleases;
}

int FakeAvio::vsyncRegistrations() const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return static_cast<int>(mState->vsyncRegs.size());
}

unsigned long FakeAvio::vsyncCount() const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->vsyncs;
}

namespace {
// Delivers bytes through the registrant's own buffer: copies what fits, sets the data size, then
// calls. Returns false if there is no callback, block or buffer; a packet cut to the buffer size
// still counts as delivered.
bool play(const Registration& r, const std::vector<unsigned char>& bytes) {
    if (!r.func || !r.param || !r.param->buffer)
        return false;
    size_t n = bytes.size() < static_cast<size_t>(r.param->bufferSize)
                   ? bytes.size()
                   : static_cast<size_t>(r.param->bufferSize);
    std::memcpy(r.param->buffer, bytes.data(), n);
    r.param->dataSize = static_cast<int>(n);
    r.func(r.param);
    return true;
}
} // namespace

// Script and registration are copied under the lock and used after it, so the script itself may
// send packets, change the script or read the records.
void Control::answerCamera(_MCSCommonProtocol* p, int n) {
    FakeAvio::CameraScript script;
    Registration r;
    {
        std::lock_guard<std::mutex> lock(s_->mutex);
        script = s_->cameraScript;
        r = s_->avcam;
    }
    // A packet of exactly the overhead size passes and gives the script an empty body; a shorter
    // one has no body to take out.
    if (!script || n < static_cast<int>(mcs::FRAME_OVERHEAD))
        return;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p) + mcs::FRAME_HEADER_SIZE;
    const std::vector<unsigned char> body(b, b + (n - static_cast<int>(mcs::FRAME_OVERHEAD)));
    // All replies pass through the same registered buffer, each overwriting the one before, so the
    // callback has to use or copy the bytes before it returns.
    for (const auto& reply : script(body))
        play(r, FakeAvio::cameraFrame(reply));
}

void FakeAvio::setCameraScript(CameraScript script) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->cameraScript = std::move(script);
}

// The frame is allocated for the body plus the overhead, then cut to the length buildFrame
// reports. If that is not positive, the result is empty.
std::vector<unsigned char> FakeAvio::cameraFrame(const std::vector<unsigned char>& body) {
    std::vector<unsigned char> frame(body.size() + mcs::FRAME_OVERHEAD);
    const int n = mcs::buildFrame(frame.data(), frame.size(), mcs::IDS_CAMERA, body.data(), body.size());
    frame.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return frame;
}

namespace camera_reply {
// The low digit of the second byte is the VISCA socket. Acknowledgement, completion and error here
// all use socket 1, so they belong to the same command. Address 1 gives 90 41 FF.
std::vector<unsigned char> ack(int address) {
    return {static_cast<unsigned char>(0x80 + 0x10 * address), 0x41, 0xFF};
}
std::vector<unsigned char> completion(int address) {
    return {static_cast<unsigned char>(0x80 + 0x10 * address), 0x51, 0xFF};
}
// Address 2 with data 01 02 gives A0 50 01 02 FF. The data must not contain FF, which ends a VISCA
// message.
std::vector<unsigned char> answer(int address, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out;
    out.reserve(data.size() + 3);
    out.push_back(static_cast<unsigned char>(0x80 + 0x10 * address));
    out.push_back(0x50);
    for (unsigned char c : data)
        out.push_back(c);
    out.push_back(0xFF);
    return out;
}
// Address 1 with code 41 gives 90 61 41 FF.
std::vector<unsigned char> error(int address, unsigned char code) {
    return {static_cast<unsigned char>(0x80 + 0x10 * address), 0x61, code, 0xFF};
}
} // namespace camera_reply

// Returns false while no AV/camera callback is registered, which lets a test tell an undelivered
// report from one that was ignored.
bool FakeAvio::playReport(const std::vector<unsigned char>& packet) {
    Registration r;
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        r = mState->avcam;
    }
    return play(r, packet);
}

bool FakeAvio::playScanReport(const std::vector<unsigned char>& packet) {
    Registration r;
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        r = mState->scan;
    }
    return play(r, packet);
}

void FakeAvio::playNotification(unsigned code, unsigned detail) {
    std::vector<Registration> regs;
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        regs = mState->notify;
    }
    std::vector<unsigned char> record(24, 0);
    // Both values are copied in the byte order of the host; the rest of the record stays zero.
    std::memcpy(record.data() + 16, &code, 4);
    std::memcpy(record.data() + 20, &detail, 4);
    // All boards share one record: one delivery is one notification.
    if (!regs.empty())
        play(regs.front(), record);
}

// Returns a copy, so a test can examine it while other threads keep sending.
std::vector<SentPacket> FakeAvio::packets() const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->packets;
}

std::vector<VideoCall> FakeAvio::videoCalls() const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->videoCalls;
}

// Only the two record lists are emptied. The vsync count goes on, so later records keep rising
// stamps, and the counters for opens, releases and receive calls stay as they are.
void FakeAvio::clearRecords() {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->packets.clear();
    mState->videoCalls.clear();
}

void FakeAvio::setBoardTimeCode(const cmn::timecode& tc) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->boardTc = tc;
}

cmn::timecode FakeAvio::lastSetTimeCode() const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->lastSet;
}

// Counts every SetTimeCode call, so a test can notice a repeated setting of the same value, which
// lastSetTimeCode alone would not show.
int FakeAvio::setTimeCodeCount() const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->setCount;
}

} // namespace fake_avio
