/*
 * Turns client calls into settings, or into jobs on the line thread, and tells the notify objects
 * how each job ended. The start and stop calls check the client and queue; the matching run
 * methods later switch capture and the live or recording line through the control centre and
 * broadcast a status. State notices from the centre come in through Link and may be held back
 * until a start has been told. Client proxies stay registered until the destructor, which first
 * empties the line queue.
 */
#include <streaming_app/StreamingService.h>

#include <streaming_app/PowerOff.h>

#include <cmnfw/FreedMemory.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <netanalyzer/UrlMask.h>
#include <streaming_common/DiskMonitor.h>
#include <streaming_common/RccLog.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_common/StringTool.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <streaming_rcc/Command.h>
#include <streaming_rcc/RccSetting.h>

#include <j4sys.h>
#include <syslog.h>

namespace {
constexpr const char* kModule = "StreamingServices";
// The casts make the codes with the top bit set negative: 0x80000001 becomes -2147483647 and
// 0xFFFFFFFF becomes -1. The started and stopped codes stay positive.
constexpr int kFailed = static_cast<int>(0x80000001);
constexpr int kLiveStarted = 0x20000001;
constexpr int kLiveStopped = 0x20000002;
constexpr int kVodStarted = 0x20000003;
constexpr int kVodStopped = 0x20001023;
constexpr int kLiveStartFailed = static_cast<int>(0x80010002);
constexpr int kLiveCannotStart = static_cast<int>(0x80010013);
constexpr int kVodCannotStart = static_cast<int>(0xFFFFFFFF);
constexpr int kMinVideoBitRate = 100;
constexpr int kMaxVideoBitRate = 10000;

// The folder must be the VOD folder or lie below it: the recording is written wherever it points.
bool vodFolderAllowed(const std::string& folder) {
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    const std::string root = paths ? StringTool::ws2s(paths->getVODsPath()) : std::string();
    if (root.empty() || folder.empty())
        return false;
    // realpath allocates its result, or returns null when the path cannot be resolved; free
    // accepts both. Comparing resolved paths accepts the VOD folder itself however it is spelled,
    // for example with a trailing slash, and j4sys_path_within decides for the rest.
    char* a = ::realpath(root.c_str(), nullptr);
    char* b = ::realpath(folder.c_str(), nullptr);
    const bool same = a && b && std::string(a) == std::string(b);
    std::free(a);
    std::free(b);
    return same || j4sys_path_within(root.c_str(), folder.c_str()) == 1;
}
} // namespace

StreamingService::StreamingService() {
    mpControlCenter = new StreamingControlCenter();
    // The monitor and the centre both keep a link into this object from here on, and the
    // destructor has to undo the monitor's before it deletes the centre.
    StreamingMonitor::getInstance()->initMonitor(mpControlCenter);
    mpControlCenter->registerStreamingService(&mLink);
}

StreamingService::~StreamingService() {
    // No line request may run on while the centre and the proxies below go.
    if (std::size_t dropped = mLines.dropPending())
        LOG_EVENT(LOG_INFO, kModule, 310, "%zu line requests dropped at shut-down", dropped);
    // dropPending removes only what still waits; drain then waits for the job that is already
    // running, which may be using the centre or a proxy.
    mLines.drain();
    StreamingConfig::cleanUp();
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
        monitor->initMonitor(nullptr);
    delete mpControlCenter;
    mpControlCenter = nullptr;
    // The clients' proxies live as long as the service: released here, after the last broadcast.
    for (auto& entry : mCallbacks)
        delete entry.second;
    for (IStreamingServiceNotify* proxy : mNotifies)
        delete proxy;
}

bool StreamingService::isEnableID(int id) {
    std::lock_guard<std::mutex> lock(mClientsMutex);
    return mCallbacks.count(id) != 0;
}

// The pointer is used after the lock is gone. That holds because entries are added but never
// erased before the destructor.
IStreamingServiceCallBack* StreamingService::callbackOf(int id) {
    std::lock_guard<std::mutex> lock(mClientsMutex);
    auto it = mCallbacks.find(id);
    return it == mCallbacks.end() ? nullptr : it->second;
}

void StreamingService::registerCallBack(IStreamingServiceCallBack* callback) {
    if (!callback)
        return;
    int id = 0;
    {
        std::lock_guard<std::mutex> lock(mClientsMutex);
        // Ids start at 1, so the initial 0 in mVodOwner matches no client.
        id = ++mLastId;
        mCallbacks[id] = callback;
    }
    LOG_EVENT(LOG_INFO, kModule, 201, "registerCallBack, client id %d", id);
    // Called outside the lock, so a client that reacts by calling back into the service does not
    // meet a mutex held by its own registration.
    callback->getClientIDCallBack(id);
}

void StreamingService::registerNotify(_tagStreamingServiceNotify record) {
    if (!record.notify)
        return;
    {
        std::lock_guard<std::mutex> lock(mClientsMutex);
        mNotifies.push_back(record.notify);
    }
    if (mpControlCenter)
        mpControlCenter->registerConnection();
    LOG_EVENT(LOG_INFO, "Streaming", 100, "R,GUI@127.0.0.1,CONNECTED");
}

void StreamingService::configStreamingURL(StreamingServiceDefine::_tagStreamingURL url) {
    if (!isEnableID(url.iClientID)) {
        LOG_EVENT(LOG_INFO, kModule, 310, "%s, not is EnableID %d\n", "configStreamingURL", url.iClientID);
        return;
    }
    const std::string text = StringTool::ws2s(url.streamingURL);
    // The stream key never reaches a log.
    LOG_EVENT(LOG_INFO, kModule, 201, "Url = %s", maskStreamURL(text).c_str());
    StreamingConfig::getInstance()->setURL(url);
    GUILog(1, 0, "R", "URL", text);
    GUILog(1, 0, "S", "URL", text);
}

// Three display rates map to lower real ones: 800 to 600, 500 to 400 and 350 to 300. Others are
// limited to 100 to 10000, so 6000 stays 6000, 50 becomes 100 and 20000 becomes 10000.
int StreamingService::videoBitrateDisplay2Real(int bitRate) {
    switch (bitRate) {
    case 800:
        return 600;
    case 500:
        return 400;
    case 350:
        return 300;
    default:
        // Any other rate is a preset's own (6000 for 1080p): it goes through as asked, within the range
        // the encoder takes (that of VBITRATE), never down to 600.
        return std::min(std::max(bitRate, kMinVideoBitRate), kMaxVideoBitRate);
    }
}

void StreamingService::configFlash(StreamingServiceDefine::_tagFlashConfig config) {
    if (!isEnableID(config.iClientID)) {
        LOG_EVENT(LOG_INFO, kModule, 310, "%s, not is EnableID %d\n", "configFlash", config.iClientID);
        return;
    }
    // The config is a by-value copy, so the client's rate is replaced here and the stored settings
    // hold only the real one.
    config.videoBitRate = videoBitrateDisplay2Real(config.videoBitRate);
    LOG_EVENT(LOG_INFO, kModule, 201,
              "Flash config, real video bitrate = %d, frame rate = %d, width = %d, height = %d",
              config.videoBitRate, config.frameRate, config.frameSizeWide, config.frameSizeHeight);
    StreamingConfig::getInstance()->setFlashConfig(config);
}

void StreamingService::setFileName(StreamingServiceDefine::_tagFileName name) {
    if (!isEnableID(name.iClientID))
        return;
    const std::string folder = StringTool::ws2s(name.filePath);
    const std::string file = StringTool::ws2s(name.fileName);
    // Both checks come before the first store, so a refusal leaves the previous file name, VOD
    // path and monitored disk path in force together.
    if (j4sys_name_check(file.c_str(), 0) != 0 || !vodFolderAllowed(folder)) {
        LOG_EVENT(LOG_INFO, kModule, 310, "%s, refused recording file in %s\n", "setFileName",
                  folder.c_str());
        return;
    }
    // The extension is added here: folder /vods/a and name show give /vods/a/show.f4v.
    const std::string path = folder + "/" + file + ".f4v";
    LOG_EVENT(LOG_INFO, kModule, 201, "%s\n", path.c_str());
    StreamingConfig::getInstance()->setFileName(path);
    StreamingConfig::getInstance()->setVodPath(folder);
    if (DiskMonitor* disk = DiskMonitor::getInstance())
        disk->setPath(name.filePath);
}

// Format 0 selects video format 3 and format 1 selects 2. Any other value, such as 7, also gives 2
// but is logged as unknown.
void StreamingService::setSystemFormat(int format) {
    const char* text = "STREAMING_SYSTEM_FORAMT_UNKNOWN,  set as Default: 60I";
    int video = 2;
    if (format == 0) {
        text = "STREAMING_SYSTEM_FORAMT_50I";
        video = 3;
    } else if (format == 1) {
        text = "STREAMING_SYSTEM_FORAMT_60I";
    }
    LOG_EVENT(LOG_INFO, kModule, 201, "%s, SystemFormat: %s\n", "setSystemFormat", text);
    StreamingConfig::getInstance()->setVideoFormat(video);
}

// The state goes to the path that deleteLastData removes, so what the stops during a power-off
// save here is deleted once the latch opens.
void StreamingService::saveLastState(const char* text) {
    CommandParser::EmulateCmd("SAVE", rccLastDataPath());
    LOG_EVENT(LOG_INFO, kModule, 201, "%s", text);
}

bool StreamingService::postLineRequest(const char* name, int clientID, std::function<void()> job,
                                       bool bounded) {
    // The run methods check the client again, because powerOff queues its job without passing
    // through here.
    if (!isEnableID(clientID) || !mpControlCenter || mbPoweredOff)
        return false;
    // With 7 requests waiting another is accepted; with 8 it is dropped, and the client gets no
    // notification of that. Automatic stops pass bounded as false and skip this test.
    if (bounded && mLines.pending() >= kMaxPendingSwitches) {
        LOG_EVENT(LOG_ERR, kModule, 311, "%s of client %d dropped: %zu line requests already wait", name,
                  clientID, mLines.pending());
        return false;
    }
    mLines.post(std::move(job));
    return true;
}

void StreamingService::startStreaming(int clientID) {
    // The job captures this, which is valid because the destructor drains the queue before it
    // takes anything down.
    postLineRequest("startStreaming", clientID, [this, clientID] { runStartStreaming(clientID); });
}

void StreamingService::stopStreaming(int clientID) {
    postLineRequest("stopStreaming", clientID, [this, clientID] { runStopStreaming(clientID); });
}

void StreamingService::startVODRecord(int clientID) {
    postLineRequest("startVODRecord", clientID, [this, clientID] { runStartVOD(clientID); });
}

void StreamingService::stopVODRecord(int clientID) {
    postLineRequest("stopVODRecord", clientID, [this, clientID] { runStopVOD(clientID); });
}

void StreamingService::runStartStreaming(int clientID) {
    int status = kFailed;
    if (!isEnableID(clientID) || !mpControlCenter)
        return;
    GUILog(3, 0, "R", "", "");
    // From here each path must reach release(2) at the end; otherwise live state notices would
    // pile up and never be sent.
    hold(2);
    if (!mpControlCenter->canStartCapture(TOGGLE_LIVE)) {
        status = kLiveCannotStart;
    } else {
        // Capture has to run before the live line can use it. Only a negative result is an error
        // here, whereas for the line's own toggle below any non-zero value is.
        const int r = mpControlCenter->toggle(TOGGLE_CAPTURE, true);
        if (r < 0) {
            status = r;
        } else if (mpControlCenter->toggle(TOGGLE_LIVE, true) != 0) {
            status = kLiveStartFailed;
        } else {
            status = kLiveStarted;
            saveLastState("LastData.sav updated for starting LIVE");
        }
    }
    GUILog(3, status, "S", "", "");
    // The outcome goes out before release, so clients hear that the stream started, or failed to,
    // ahead of the state notices held meanwhile.
    broadcastNotify(3, &status, 4);
    release(2);
}

void StreamingService::runStopStreaming(int clientID) {
    int status = kFailed;
    if (!isEnableID(clientID) || !mpControlCenter)
        return;
    mpControlCenter->conditionLock(3);
    // Capture is switched off only if the centre agrees that it can be for the live line. The
    // result is not looked at: the status told to clients comes from the line's own toggle.
    if (mpControlCenter->canStopCapture(TOGGLE_LIVE))
        mpControlCenter->toggle(TOGGLE_CAPTURE, false);
    GUILog(4, 0, "R", "", "");
    const int c = mpControlCenter->toggle(TOGGLE_LIVE, false);
    // A live stop the centre accepted completes on its stop thread: it is a successful stop, not the
    // generic failure the clients would otherwise be told.
    if (c != 0 && c != StreamingControlCenter::kLiveStopStarted) {
        status = c;
    } else {
        status = kLiveStopped;
        saveLastState("LastData.sav updated for stopping LIVE");
    }
    GUILog(4, status, "S", "", "");
    broadcastNotify(4, &status, 4);
}

// Runs like the live start, but a non-zero code from the recording's toggle is passed on to the
// clients unchanged instead of being replaced by one fixed failure code.
int StreamingService::runStartVOD(int clientID) {
    int status = kFailed;
    if (!isEnableID(clientID) || !mpControlCenter)
        return status;
    // Recording state notices wait from here until release(5), which the refused and failed
    // branches reach as well.
    hold(5);
    if (!mpControlCenter->canStartCapture(TOGGLE_VOD)) {
        status = kVodCannotStart;
    } else {
        const int r = mpControlCenter->toggle(TOGGLE_CAPTURE, true);
        if (r < 0) {
            status = r;
        } else {
            GUILog(6, 0, "R", "", "");
            const int d = mpControlCenter->toggle(TOGGLE_VOD, true);
            if (d != 0) {
                status = d;
            } else {
                status = kVodStarted;
                // Set only after a successful start, so a failed attempt leaves the previous owner
                // in place. Stopping does not clear it.
                mVodOwner = clientID;
                saveLastState("LastData.sav updated for starting VOD");
            }
        }
    }
    GUILog(6, status, "S", "", "");
    broadcastNotify(6, &status, 4);
    release(5);
    return status;
}

// Serves client requests, automatic stops queued through Link, and power-off. An unknown client
// gets kFailed back and nothing is broadcast.
int StreamingService::runStopVOD(int clientID) {
    int status = kFailed;
    if (!isEnableID(clientID) || !mpControlCenter)
        return status;
    mpControlCenter->conditionLock(3);
    if (mpControlCenter->canStopCapture(TOGGLE_VOD))
        mpControlCenter->toggle(TOGGLE_CAPTURE, false);
    GUILog(7, 0, "R", "", "");
    const int c = mpControlCenter->toggle(TOGGLE_VOD, false);
    // The recording's graph is gone: its pages go back to the system before its stop is told.
    returnFreedMemory();
    if (c != 0) {
        status = c;
    } else {
        status = kVodStopped;
        saveLastState("LastData.sav updated for stopping VOD");
    }
    GUILog(7, status, "S", "", "");
    broadcastNotify(7, &status, 4);
    return status;
}

// The flag is set before the job is queued, which makes postLineRequest refuse new line requests
// and silences the broadcasts. The line stops that follow are therefore not announced to the
// notify objects; the requesting client gets powerOffCallBack instead. Only the first call drops
// waiting requests, so a repeated power-off does not discard the one already queued.
void StreamingService::powerOff(int clientID) {
    if (!isEnableID(clientID)) {
        LOG_EVENT(LOG_INFO, kModule, 310, "%s, not is EnableID %d\n", "powerOff", clientID);
        return;
    }
    // Requests still waiting are moot: the lines are switched off, after the one that runs.
    if (!mbPoweredOff.exchange(true)) {
        if (std::size_t dropped = mLines.dropPending())
            LOG_EVENT(LOG_INFO, kModule, 310, "%s, %zu line requests dropped", "powerOff", dropped);
    }
    // Posted directly, since postLineRequest refuses everything once the flag is set.
    mLines.post([this, clientID] { runPowerOff(clientID); });
}

void StreamingService::runPowerOff(int clientID) {
    StreamingMonitor* monitor = StreamingMonitor::getInstance();
    // The stops run inline on the line thread, so both have returned before the latch is set
    // below. They use the requesting client's id, which need not be that of the recording's owner.
    if (monitor && monitor->getVodRecordStatus())
        runStopVOD(clientID);
    if (monitor && monitor->getLiveStatus())
        runStopStreaming(clientID);
    LOG_EVENT(LOG_INFO, kModule, 201, "Power off...");
    // The answer must precede the latch: once that is set, the main thread can wake and begin to
    // shut the process down.
    if (IStreamingServiceCallBack* callback = callbackOf(clientID))
        callback->powerOffCallBack();
    if (PowerOff* latch = PowerOff::getInstance())
        latch->toPowerOff();
}

// Handles the outcome kinds 3, 4, 6 and 7 and ignores the others; deliver sends 2, 5 and 8 itself,
// so no kind is sent twice to one proxy.
void StreamingService::broadcastNotifyStatus(int kind, int value, IStreamingServiceNotify* proxy) {
    if (mbPoweredOff)
        return;
    switch (kind) {
    case 3:
        proxy->startStreamingNotify(value);
        LOG_EVENT(LOG_INFO, kModule, 201, "startStreamingNotify() %x", static_cast<unsigned>(value));
        break;
    case 4:
        proxy->stopStreamingNotify(value);
        LOG_EVENT(LOG_INFO, kModule, 201, "stopStreamingNotify() %x", static_cast<unsigned>(value));
        break;
    case 6:
        proxy->startVODRecordNotify(value);
        LOG_EVENT(LOG_INFO, kModule, 201, "startVODRecordNotify() %x", static_cast<unsigned>(value));
        break;
    case 7:
        proxy->stopVODRecordNotify(value);
        LOG_EVENT(LOG_INFO, kModule, 201, "stopVODRecordNotify() %x", static_cast<unsigned>(value));
        break;
    default:
        break;
    }
}

// The size is ignored and one int is read, so callers must pass a pointer to a whole int. The
// return value is 0 whether the notice was sent, held or discarded.
int StreamingService::broadcastNotify(unsigned kind, const int* value, unsigned char) {
    if (mbPoweredOff || !value)
        return 0;
    if (!held(kind, *value))
        deliver(kind, *value);
    return 0;
}

namespace {
// Maps kind 2 to slot 0 and kind 5 to slot 1 of mHeld. hold and release index with the result
// unchecked, so they may be called with these two kinds only.
int heldLine(unsigned kind) {
    return kind == 2 ? 0 : kind == 5 ? 1 : -1;
}
} // namespace

bool StreamingService::held(unsigned kind, int value) {
    const int line = heldLine(kind);
    if (line < 0)
        return false;
    // The test and the append share one lock with release. A notice is either queued before
    // release finds the list empty, or sees holding cleared and is sent directly; it cannot be
    // left behind in the list.
    std::lock_guard<std::mutex> lock(mHeldMutex);
    if (!mHeld[line].holding)
        return false;
    mHeld[line].values.push_back(value);
    return true;
}

void StreamingService::hold(unsigned kind) {
    std::lock_guard<std::mutex> lock(mHeldMutex);
    mHeld[heldLine(kind)].holding = true;
}

// Sends in rounds. If notices A and B wait, they are swapped out and delivered without the lock; a
// C arriving meanwhile is still queued, since holding stays true, and goes out in the next round.
// Holding ends only when a round finds nothing.
void StreamingService::release(unsigned kind) {
    HeldNotices& h = mHeld[heldLine(kind)];
    for (;;) {
        // A fresh vector each round matters: swapping with the last round's would put delivered
        // notices back into the list.
        std::vector<int> values;
        {
            std::lock_guard<std::mutex> lock(mHeldMutex);
            if (h.values.empty()) {
                h.holding = false;
                return;
            }
            values.swap(h.values);
        }
        // Notices that come meanwhile wait behind these.
        for (int v : values)
            if (!mbPoweredOff)
                deliver(kind, v);
    }
}

// The list is copied so that no lock is held during the calls to clients. A proxy registered
// meanwhile gets the next notice, and the copied pointers stay valid because proxies are deleted
// only in the destructor.
void StreamingService::deliver(unsigned kind, int v) {
    std::vector<IStreamingServiceNotify*> proxies;
    {
        std::lock_guard<std::mutex> lock(mClientsMutex);
        proxies = mNotifies;
    }
    for (IStreamingServiceNotify* proxy : proxies) {
        if (!proxy)
            continue;
        broadcastNotifyStatus(static_cast<int>(kind), v, proxy);
        switch (kind) {
        case 5:
            proxy->vodStatusNotify(v);
            LOG_EVENT(LOG_INFO, kModule, 201, "Broadcast event, vodStatusNotify() = %x.",
                      static_cast<unsigned>(v));
            break;
        case 8:
            proxy->throughputStatusNotify(v);
            LOG_EVENT(LOG_INFO, kModule, 201, "Broadcast event, throughputStatusNotify() = %d.", v);
            break;
        case 2:
            proxy->liveStatusNotify(v);
            LOG_EVENT(LOG_INFO, kModule, 201, "Broadcast event, liveStatusNotify() = %x.",
                      static_cast<unsigned>(v));
            break;
        default:
            break;
        }
    }
}

// Data that is null or shorter than an int is ignored, so the read through the cast pointer stays
// inside the caller's buffer. Narrowing the size loses nothing, as the receiving method does not
// use it.
void StreamingService::Link::broadcastNotify(int kind, const void* data, unsigned size) {
    if (data && size >= sizeof(int))
        mOwner->broadcastNotify(static_cast<unsigned>(kind), static_cast<const int*>(data),
                                static_cast<unsigned char>(size));
}
