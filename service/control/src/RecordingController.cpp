/*
 * Sits between control panels, which register as clients, and two services, one that records clips
 * and one that makes their thumbnails. A panel's request is checked against the client list,
 * completed from the stored settings and passed to the recording service under this controller's
 * own client id; answers and notices travel back through the panel's callback or notify object.
 * Thumbnail requests wait in a queue whose front entry is the one being asked, and the end of a
 * recording releases those held back for it. Both services must be registered before they are
 * used, so several entry points repeat that check first.
 */
#include <svccontrol/RecordingController.h>

#include <svccontrol/ClipNames.h>

#include <cmn/frame_mode.h>
#include <cmn/timecode.h>
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <imaging/ImageResizer.h>
#include <payload/LAStreamingDefine.h>
#include <ptc/PTC.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IRecordingDataManager.h>
#include <svcdata/IRecordingSetting.h>
#include <svcdata/ISystemSetup.h>
#include <svchardware/IHardwareControlThread.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
const char kModule[] = "RecordingController";

// Modes are passed on only with the values the service knows; anything else becomes 0.
int within(int value, int highest) {
    // Out-of-range values fall to 0 rather than to the nearest limit: within(2, 1) and within(-1,
    // 1) both give 0, while within(1, 1) gives 1.
    return value >= 0 && value <= highest ? value : 0;
}
} // namespace

// A missing registry or factory is only logged, so the pointers taken from it can stay null and
// the methods test them before use. The folder, the free-space reader, the time-code reader and
// the retry pause have defaults that apply when parts leaves them empty.
RecordingController::RecordingController(const Parts& parts)
    : mRegistry(parts.registry), mMxfFolder(parts.mxfFolder), mFreeSpaceKb(parts.freeSpaceKb),
      mReadTimeCode(parts.readTimeCode), mRetryPause(parts.retryPause), mWorker(new ControlWorker) {
    if (mRegistry) {
        mSetup = mRegistry->getSystemSetupInstance();
        mClips = mRegistry->getRecordingDataManager();
        mSettings = mRegistry->getRecordingSettingInstance();
        LOG_EVENT(6, "Initialize", 101, "RecordingController DataListManager::getInstance  success");
    } else {
        LOG_EVENT(3, "Initialize", 101, "RecordingController DataListManager::getInstance is NULL");
    }
    if (mMxfFolder.empty()) {
        if (IPathManagerEx* paths = IPathManagerEx::getInstance()) {
            mMxfFolder = paths->getMXFsPath();
            LOG_EVENT(6, "Initialize", 101, "RecordingController IPathManagerEx::getInstance  success");
        } else {
            LOG_EVENT(3, "Initialize", 101, "RecordingController IPathManagerEx::getInstance is NULL");
        }
    }
    if (parts.factory) {
        void* p = nullptr;
        parts.factory->createInstance(84, &p);
        mService = static_cast<IRecordingService*>(p);
        // Cleared between the two calls, so that a second createInstance which leaves p untouched
        // gives a null mDiscoverer and not the recording service's pointer under another type.
        p = nullptr;
        parts.factory->createInstance(51, &p);
        mDiscoverer = static_cast<IMediaDiscovererService*>(p);
        LOG_EVENT(6, "Initialize", 101, "RecordingController create RecordingService Instance  success");
    } else {
        LOG_EVENT(3, "Initialize", 101, "RecordingController create RecordingService Instance failed");
    }
    // Has to come after the services are created, because the fallback counter is built from
    // mService, and the one below from mDiscoverer.
    mServiceRegistration.setCounter(parts.serviceConnections ? parts.serviceConnections
                                                             : WorkerRegistration::connectionsOf(mService));
    mDiscovererRegistration.setCounter(parts.discovererConnections
                                           ? parts.discovererConnections
                                           : WorkerRegistration::connectionsOf(mDiscoverer));
    if (!mFreeSpaceKb)
        mFreeSpaceKb = [](const std::wstring& path) {
            return SystemUtility::getInstance()->getDiskRemainSize(path);
        };
    // The default reader reports failure when there is no hardware thread, which
    // readSystemTimeCode takes as final and does not retry.
    if (!mReadTimeCode)
        mReadTimeCode = [](cmn::timecode& tc) {
            IHardwareControlThread* hw = IHardwareControlThread::getInstance();
            return hw && hw->getTimeCode(tc);
        };
    // With at most ten pauses per request, the default adds about 100 ms to a read that never
    // becomes valid.
    if (!mRetryPause)
        mRetryPause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
    LOG_EVENT(6, "Initialize", 101, "RecordingController Initialize finish");
}

RecordingController::~RecordingController() {
    mWorker.reset(); // a time-code read in progress ends before the object goes
}

IRecordingControllerCallBack* RecordingController::callbackOf(int clientID) {
    return static_cast<IRecordingControllerCallBack*>(mClients.getCurrentMethod(clientID));
}

template <class F> void RecordingController::eachNotify(F f) {
    // Entries with a null notify pointer are skipped, so f can use its pointer unchecked. The key
    // handed to f is the client id, which recStopNotify needs to reach the same panel's callback.
    for (const auto& entry : mClients.getNotifyClients())
        if (auto* n = static_cast<IRecordingControllerNotify*>(entry.second))
            f(entry.first, n);
}

void RecordingController::trace(const std::string& line) {
    // These trace lines went to a fixed file beside the root's home; they belong in the debug log.
    LOG_DEBUG_OPERATE(L"reclog", 0, CommonFunction::stringToWstring(line));
}

// ---- registration

void RecordingController::registerCallBack(IRecordingControllerCallBack* callback) {
    // The panel learns its id here and has to send it with later requests, since most of them are
    // dropped when the id is not enabled.
    if (callback)
        callback->setClientID(mClients.registerClient(callback));
    registerAtServices();
}

// Cheap to repeat: a service that is registered and has not restarted is left alone. That is why
// requests such as rec and getRemainTimes call it first, which lets them recover from a restarted
// worker without the panel doing anything. The two services are tested separately, so a restart of
// one does not register the other again.
void RecordingController::registerAtServices() {
    // Once on the first panel, and again after a worker restarted (its new process knows no client).
    if (mService && (!mServiceRegistration.done() || mServiceRegistration.needsAgain())) {
        if (mServiceRegistration.done())
            LOG_EVENT(6, kModule, 101, "the recording service was restarted: registering again");
        mService->registerCallBack(static_cast<IRecordingServiceCallBack*>(this));
        mServiceRegistration.registered();
    }
    if (mDiscoverer && (!mDiscovererRegistration.done() || mDiscovererRegistration.needsAgain())) {
        if (mDiscovererRegistration.done())
            LOG_EVENT(6, kModule, 101, "the media service was restarted: registering again");
        mDiscoverer->registerCallBack(static_cast<IMediaDiscovererServiceCallBack*>(this));
        mDiscovererRegistration.registered();
    }
}

void RecordingController::registerNotify(_tagRecordingNotify record) {
    // The id should be the one the panel holds as a callback client: after a recording ends,
    // recStopNotify uses the notify entry's id to find the callback that gets the next name.
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
}

void RecordingController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void RecordingController::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}

void RecordingController::setClientID(int clientID) {
    // This is the controller's own id at the recording service, not a panel's. Start, stop and
    // remaining-time requests carry it.
    mServiceClientID = clientID;
    // A recording service that registers (again) records nothing yet.
    recordingEnded();
    if (!mService)
        return;
    _tagRecordingServiceNotify n;
    n.notify = static_cast<IRecordingServiceNotify*>(this);
    n.clientID = clientID;
    mService->registerNotify(n);
    // Without a system setup the service is told -1 as the format.
    mService->setSystemFormat(mSetup ? static_cast<int>(mSetup->getSystemFormat()) : -1);
}

void RecordingController::setDiscovererClientID(int clientID) {
    mDiscovererClientID = clientID;
    trace("mMediadiscClientID = " + std::to_string(clientID));
    if (mDiscoverer) {
        trace("mMediaDiscovererService->initializeDiscoverer(mMediadiscClientID);");
        // Must precede the repeated thumbnail request below, which uses the same id.
        mDiscoverer->initializeDiscoverer(clientID);
    }
    // A media service that started again never answers what its last run was asked: asked again.
    if (!mThumbnails.empty())
        askThumbnail();
}

// ---- settings

void RecordingController::setVideoSource(RecordingDefine::_tagVideoSource source) {
    // A request with an id that is not enabled is dropped without a reply; the other setters do
    // the same.
    if (!mClients.isEnableID(source.iClientID) || !mSetup)
        return;
    // Index 3 is the entry that getRecordingParam and configureRecording read back, so the three
    // places must change together.
    mSetup->setSystemVideoSourceType(
        3, static_cast<SystemSetupDef::emSystemVideoSourceType>(source.videoSource));
    mSetup->save();
}

void RecordingController::setAudioSource(RecordingDefine::_tagAudioSource source) {
    if (!mClients.isEnableID(source.iClientID) || !mSetup)
        return;
    mSetup->setSystemAudioSourceType(
        3, static_cast<SystemSetupDef::emSystemAudioSourceType>(source.audioSource));
    mSetup->save();
}

void RecordingController::setBitRate(RecordingDefine::_tagBitRateParam param) {
    if (!mClients.isEnableID(param.iClientID) || !mSettings)
        return;
    mSettings->setBitRate(static_cast<RecordingDefine::_emBitRate>(param.bitRate));
    mSettings->save();
}

void RecordingController::setTimeCodeMode(RecordingDefine::_tagSetTImeCode mode) {
    if (!mClients.isEnableID(mode.iClientID) || !mSettings)
        return;
    mSettings->setTimeCodeMode(static_cast<RecordingDefine::_emTImeCodeMode>(mode.timeCodeMode));
    mSettings->save();
}

void RecordingController::setDisplayMode(RecordingDefine::_tagSetDisMode mode) {
    if (!mClients.isEnableID(mode.iClientID) || !mSettings)
        return;
    mSettings->setDisplayMode(static_cast<RecordingDefine::_emDisplayMode>(mode.displayMode));
    mSettings->save();
}

void RecordingController::setStartTimePreset(RecordingDefine::_tagTImeStruct time) {
    if (!mClients.isEnableID(time.iClientID) || !mSettings)
        return;
    mSettings->setStartTimePreset(time);
    mSettings->save();
}

void RecordingController::setSystemTimeCode(RecordingDefine::_tagTImeStruct time) {
    if (!mClients.isEnableID(time.iClientID) || !mSettings)
        return;
    // Unlike the preset above, no save() follows. configureRecording reads the value back when a
    // recording is set up.
    mSettings->setSystemTimeCode(time);
}

void RecordingController::getStartTimePreset(int clientID) {
    if (!mClients.isEnableID(clientID) || !mSettings)
        return;
    if (IRecordingControllerCallBack* cb = callbackOf(clientID))
        cb->getStartTimePresetCallBack(mSettings->getStartTimePreset());
}

void RecordingController::getRecordingParam(int clientID) {
    if (!mClients.isEnableID(clientID) || !mSetup || !mSettings)
        return;
    // Done before the answer, so a panel that merely opens its page already brings a restarted
    // service back into contact.
    registerAtServices();
    RecordingDefine::_tagRecordingParam p;
    p.audioSource = mSetup->getSystemAudioSourceType(3);
    p.videoSource = mSetup->getSystemVideoSourceType(3);
    p.bitRate = mSettings->getBitRate();
    p.fileName = mSettings->getFileName();
    p.fileTail = mSettings->getFileTail();
    p.timeCodeMode = mSettings->getTimeCodeMode();
    p.displayMode = mSettings->getDisplayMode();
    if (IRecordingControllerCallBack* cb = callbackOf(clientID))
        cb->getRecordingParamCallBack(p);
}

void RecordingController::setFileName(RecordingDefine::_tagSetFileName name) {
    if (!mClients.isEnableID(name.iClientID) || !mSettings)
        return;
    // The name becomes a folder and a file under the MXF folder: one path component only.
    if (!ClipNames::acceptableBase(name.fileName, kModule)) {
        // A refused name is answered with an empty one and the stored name stays as it was.
        if (IRecordingControllerCallBack* cb = callbackOf(name.iClientID)) {
            RecordingDefine::_tagRecordingName empty;
            empty.iClientID = name.iClientID;
            cb->setFileNameCallBack(empty);
        }
        return;
    }
    // Stored before createName runs, because createName takes the base from the settings and not
    // from a parameter.
    mSettings->setFileName(name.fileName);
    mSettings->save();
    std::wstring clip;
    // No recording is created here; the call picks a tail for the new base, stores it and sends
    // both to the panel. The clip string itself is not needed.
    createName(name.iClientID, false, clip);
}

// ---- naming

bool RecordingController::createName(int clientID, bool createFolder, std::wstring& clipName) {
    // Builds the clip name from the stored base and a tail chosen against the MXF folder. On
    // failure the panel gets a reply with empty names and clipName is left untouched. Only
    // configureRecording asks for the recording to be created as well; the other callers just want
    // the name shown.
    const std::wstring base = mSettings ? mSettings->getFileName() : std::wstring();
    std::wstring tail;
    IRecordingControllerCallBack* cb = callbackOf(clientID);
    RecordingDefine::_tagRecordingName reply;
    reply.iClientID = clientID;
    const bool ok = ClipNames::acceptableBase(base, kModule) && ClipNames::chooseTail(mMxfFolder, base, tail);
    if (!ok) {
        if (cb)
            cb->setFileNameCallBack(reply);
        return false;
    }
    clipName = base + tail;
    if (createFolder && mClips) {
        LAStreamingDefine::_tagEncodeParam none;
        mClips->creatRecording(clipName, none);
    }
    reply.fileName = base;
    reply.fileTail = tail;
    // A client without a callback still counts as success, since clipName is already filled, but
    // the settings are then not written.
    if (!cb)
        return true;
    cb->setFileNameCallBack(reply);
    // Storing the tail as well lets getRecordingParam report the same name the panel was just
    // sent.
    if (!base.empty() && mSettings) {
        mSettings->setFileName(base);
        mSettings->setFileTail(tail);
        mSettings->save();
    }
    return true;
}

// ---- recording

void RecordingController::rec(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    registerAtServices();
    // Free space exactly equal to the reserve is refused too. The refusal goes to every notify
    // client and not only to the one that asked, and it bypasses this class's recStopNotify, so
    // neither the thumbnail queue nor the shown names change.
    if (mFreeSpaceKb(mMxfFolder) <= kReserveKb) {
        eachNotify([](int, IRecordingControllerNotify* n) {
            n->recStopNotify(RecordingDefine::RECORDING_NO_SPACE);
        });
        return;
    }
    // The service gets its parameters before the start, and no start is sent when no clip name
    // could be made. The null tests also cover configureRecording, which uses both pointers
    // unchecked.
    if (mSettings && mService && configureRecording(clientID))
        mService->startRecording(mServiceClientID);
}

bool RecordingController::configureRecording(int clientID) {
    // The name is chosen afresh at each start, so the one a panel showed earlier is not relied on.
    std::wstring clip;
    if (!createName(clientID, true, clip))
        return false;
    RecordingServiceDefine::_tagRecordingServiceParam p;
    p.audioSource = mSetup ? mSetup->getSystemAudioSourceType(3) : -1;
    p.videoSource = mSetup ? mSetup->getSystemVideoSourceType(3) : -1;
    // A stored bit rate outside 0 to 1 is sent as 0, and a display mode outside 0 to 2 likewise.
    // getRemainTimes limits the bit rate the same way, so the estimate matches the recording.
    p.bitRate = within(mSettings->getBitRate(), 1);
    p.displayMode = within(mSettings->getDisplayMode(), 2);
    // A mode never set is shown on the recording page as the system time code: it is recorded so.
    p.timeCodeMode = within(mSettings->getTimeCodeMode(), 2);
    if (p.timeCodeMode == RecordingDefine::TIMECODE_NONE)
        p.timeCodeMode = RecordingDefine::TIMECODE_SYSTEM;
    p.mxfFileName = clip;
    // For a folder "/mxf" and a clip "A1" this gives "/mxf/A1".
    p.mxfFilePath = mMxfFolder + L"/" + clip;
    p.startTimeCode =
        CommonFunction::stringToWstring(mSettings->timeStructToString(mSettings->getStartTimePreset()));
    p.systemTimeCode =
        CommonFunction::stringToWstring(mSettings->timeStructToString(mSettings->getSystemTimeCode()));
    p.iReserved = -1;
    p.iClientID = mServiceClientID;
    // Holds the name of the clip being recorded until recStopNotify empties it after a recording
    // that left a clip.
    if (mClips)
        mClips->setRecordingName(clip);
    mService->configRecordingData(p);
    return true;
}

void RecordingController::recStop(int clientID) {
    if (!mClients.isEnableID(clientID) || !mSettings || !mService)
        return;
    registerAtServices();
    // Only a request: the thumbnail queue and the next name are handled when the service reports
    // the end through recStopNotify.
    mService->stopRecording(mServiceClientID);
}

void RecordingController::getRemainTimes(int clientID) {
    if (!mClients.isEnableID(clientID) || !mSettings || !mService)
        return;
    registerAtServices();
    RecordingServiceDefine::_tagRemainTimeParam p;
    p.iClientID = mServiceClientID;
    // Two ids travel together: iClientID names this controller to the service, while
    // iRequestClientID is the panel, by which getRemainTimeCallBack finds who asked.
    p.iRequestClientID = clientID;
    p.mxfRootPath = mMxfFolder;
    p.bitRate = within(mSettings->getBitRate(), 1);
    mService->getRemainTime(p);
}

void RecordingController::getRemainTimeCallBack(RecordingServiceDefine::_tagTImeStruct time) {
    if (IRecordingControllerCallBack* cb = callbackOf(time.iRequestClientID))
        cb->getRemainTimesCallBack(time.min);
}

void RecordingController::getSystemTimeCodesCallBack(RecordingServiceDefine::_tagTImeStruct time) {
    if (IRecordingControllerCallBack* cb = callbackOf(time.iRequestClientID)) {
        RecordingDefine::_tagTImeStruct t;
        t.iClientID = time.iClientID;
        t.hour = time.hour;
        t.min = time.min;
        t.sec = time.sec;
        cb->getSystemTimeCodesCallBack(t);
    }
}

// ---- the card's time code

bool RecordingController::readSystemTimeCode(bool fifty, int& hour, int& minute, int& second) {
    // The frame count is read in the system's own rate: 25 frames for format 0, else 30.
    const cmn::frame_mode mode(fifty ? cmn::FRAME_MODE_25 : cmn::FRAME_MODE_30);
    cmn::timecode tc(mode);
    // A read that fails outright ends the attempt at once. Only a read that succeeds but yields an
    // unusable code is repeated.
    if (!mReadTimeCode(tc))
        return false;
    for (int attempt = 0;; ++attempt) {
        const int frame = tc.get_frame();
        // Three things count as unusable and lead to another read: frame -1, a converted value
        // with all bits set, and a code the frame mode rejects. The outputs are written only once
        // a code has passed all of them.
        if (frame != -1 && mode.mode) {
            const cmn::bcd_tc bcd = mode.mode->frame_to_tc(frame);
            if (bcd.value != static_cast<decltype(bcd.value)>(-1) && mode.mode->is_valid_tc(bcd)) {
                hour = bcd.h();
                minute = bcd.m();
                second = bcd.s();
                return true;
            }
        }
        // The first read happens before the loop, and attempts 0 to 9 each add one, so attempt 10
        // is looking at the eleventh read and gives up.
        if (attempt == 10)
            return false;
        mRetryPause();
        if (!mReadTimeCode(tc))
            return false;
    }
}

void RecordingController::getSystemTimeCodes(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    // Up to eleven reads 10 ms apart: done beside the port-1000 worker, which goes on serving.
    // The system format is the registry's, read here on the port-1000 worker that owns it.
    const bool fifty = mSetup && static_cast<int>(mSetup->getSystemFormat()) == 0;
    mWorker->post([this, clientID, fifty] {
        RecordingDefine::_tagTImeStruct t; // zero when the code cannot be read
        int h = 0, m = 0, s = 0;
        // On failure the panel still gets an answer, with t left as it was created, so it is not
        // kept waiting.
        if (readSystemTimeCode(fifty, h, m, s)) {
            t.hour = h;
            t.min = m;
            t.sec = s;
        } else {
            LOG_EVENT(4, kModule, 300, "getSystemTimeCodes: no valid time code from the card");
        }
        // Looked up after the read and not before posting, because the panel may unregister while
        // the retries run and a pointer taken earlier could then be stale.
        if (IRecordingControllerCallBack* cb = callbackOf(clientID))
            cb->getSystemTimeCodesCallBack(t);
    });
}

// ---- notices

void RecordingController::timeCodeNotify(RecordingDefine::_tagTImeStruct time) {
    eachNotify([&](int, IRecordingControllerNotify* n) { n->getTimeCodesNotify(time); });
}

void RecordingController::remainTimeNotify(int remainTime) {
    eachNotify([&](int, IRecordingControllerNotify* n) { n->getRemainingTimeNotify(remainTime); });
}

void RecordingController::getRemainingTimeNotify(int remainTime) {
    remainTimeNotify(remainTime);
}

void RecordingController::recDisplayTimeNotify(RecordingServiceDefine::_tagTImeStruct time) {
    // The service and the panels use separate time structures, so the fields are copied one by
    // one.
    RecordingDefine::_tagTImeStruct t;
    t.iClientID = time.iClientID;
    t.hour = time.hour;
    t.min = time.min;
    t.sec = time.sec;
    timeCodeNotify(t);
}

void RecordingController::recStartNotify(int code) {
    eachNotify([&](int, IRecordingControllerNotify* n) { n->recStartNotify(code); });
}

void RecordingController::recStopNotify(int code) {
    // Runs for every stop code, so thumbnails held back for this clip are asked for even when the
    // recording ended in an error.
    recordingEnded();
    // A recording that ended with a written clip (normal end 8, maximum length 3) takes the name the
    // panels showed: each panel is given the next free name right after the notice.
    const bool renew =
        code == RecordingDefine::RECORDING_STOPPED || code == RecordingDefine::RECORDING_MAX_LENGTH;
    eachNotify([&](int clientID, IRecordingControllerNotify* n) {
        n->recStopNotify(code);
        if (!renew)
            return;
        // Empties the name configureRecording set, since that clip is finished.
        if (mClips)
            mClips->setRecordingName(L"");
        std::wstring clip;
        // Only proposes a name: with createFolder false no recording is created, and rec chooses
        // again when it starts.
        createName(clientID, false, clip);
    });
}

// Turns the service's request into a queue entry that survives a rename of the clip. The device
// and inode identify the clip file whatever its path becomes, and the raw picture goes outside the
// clip's folder so that a rename does not move it.
void RecordingController::createThumbnailNotify(RecordingServiceDefine::tagCreateThumbnailParam_t thumbnail) {
    if (!mDiscoverer)
        return;
    namespace fs = std::filesystem;
    PendingThumbnail pending;
    pending.clip = CommonFunction::wstringToStringType(thumbnail.wstrInputFileFullPath);
    pending.input = thumbnail.wstrInputFileFullPath;
    const fs::path target(CommonFunction::wstringToStringType(thumbnail.wstrOutputFileFullPath));
    pending.name = target.filename().string();
    pending.width = thumbnail.width;
    pending.height = thumbnail.height;
    pending.position = thumbnail.position;
    // The fallback when the clip cannot be examined or no temporary can be made: the raw picture
    // is written to the target itself and converted in place.
    pending.raw = target.string();
    struct stat st {};
    if (::stat(pending.clip.c_str(), &st) == 0) {
        pending.device = st.st_dev;
        pending.inode = st.st_ino;
        // A write temporary's name (".<name>.XXXXXX"): one a power cut leaves goes at the next start.
        std::string raw = (target.parent_path().parent_path() / ("." + pending.name + ".XXXXXX")).string();
        // mkstemp replaces the X characters inside raw and creates an empty file. For a target
        // "/mxf/A1/A1.bmp" the template is "/mxf/.A1.bmp.XXXXXX". Only the name is needed, so the
        // descriptor is closed at once.
        const int fd = ::mkstemp(raw.data());
        if (fd >= 0) {
            ::close(fd);
            pending.raw = raw;
            pending.beside = true;
        }
    }
    // Marks this clip as still being written; getImageCallBack uses it to decide when a failed
    // thumbnail is tried again.
    mRecordingClip = pending.clip;
    queueThumbnail(pending);
}

void RecordingController::queueThumbnail(const PendingThumbnail& pending) {
    // The discoverer is asked for one thumbnail at a time: its answer names no request when it failed
    // (and then may carry an earlier request's names), so an answer is only known to be a request's
    // while no other is asked. A clip recorded while the last one's still is being made waits its turn.
    if (mThumbnails.size() >= kWaitingThumbnails) {
        // The second entry is dropped and not the first, whose answer is still to come. This needs
        // at least two entries, so kWaitingThumbnails must not be less than 2.
        const auto oldest = mThumbnails.begin() + 1; // the front one is asked
        LOG_EVENT(4, kModule, 300, "the thumbnail of %s is not made: %zu others wait for the media service",
                  oldest->clip.c_str(), mThumbnails.size() - 1);
        // No answer will arrive for a dropped entry, so its temporary has to be removed here.
        if (oldest->beside)
            ::unlink(oldest->raw.c_str());
        mThumbnails.erase(oldest);
    }
    mThumbnails.push_back(pending);
    // A length of 1 means nothing else was being asked. Otherwise the answer to the front entry
    // triggers the next request.
    if (mThumbnails.size() == 1)
        askThumbnail();
}

void RecordingController::askThumbnail() {
    if (mThumbnails.empty() || !mDiscoverer)
        return;
    // The entry stays at the front while it is asked, and getImageCallBack removes it. That lets
    // setDiscovererClientID repeat the request after a restart.
    const PendingThumbnail& thumbnail = mThumbnails.front();
    trace("thumbnail.wstrInputFileFullPath = " + thumbnail.clip);
    trace("mMediaDiscovererService->openDiscoverer(file);");
    MediaServiceDefine::_tagFileName file;
    file.iClientID = mDiscovererClientID;
    file.fileName = thumbnail.input;
    mDiscoverer->openDiscoverer(file);
    trace("param.dstfile_name = " + thumbnail.raw);
    MediaServiceDefine::_tagImageParam image;
    image.iClientID = mDiscovererClientID;
    image.width = thumbnail.width;
    image.height = thumbnail.height;
    image.position = thumbnail.position;
    image.dstfile_name = CommonFunction::stringToWstring(thumbnail.raw);
    mDiscoverer->getImage(image);
    trace("mMediaDiscovererService->closeDiscoverer(mMediadiscClientID);");
    mDiscoverer->closeDiscoverer(mDiscovererClientID);
}

void RecordingController::getImageCallBack(MediaServiceDefine::_tagMediaImageInfo image) {
    // With nothing queued the answer belongs to no request and is ignored.
    if (mThumbnails.empty())
        return;
    // A still made of another file is an answer to a request asked before a re-registration, not to
    // this one. A failure counts whatever its names: those are the earlier request's or none.
    if (image.result == 0 && !image.imageText.empty() &&
        CommonFunction::wstringToStringType(image.imageText) != mThumbnails.front().raw)
        return;
    // Copied before the pop, which would destroy the entry, because the rest of the method still
    // needs it.
    PendingThumbnail thumbnail = mThumbnails.front();
    mThumbnails.pop_front();
    // The still is asked at the clip's 30th frame, while the clip is written a mebibyte at a time: a
    // clip of a still scene holds its header alone for seconds, the discoverer opens nothing in it and
    // writes no picture. Such a clip is asked once more when its file is whole (the recording's end);
    // what that answer makes stands.
    struct stat written {};
    // Success is judged by the file and not by image.result. The size matters because mkstemp
    // already left an empty file under this name.
    const bool drawn = ::stat(thumbnail.raw.c_str(), &written) == 0 && written.st_size > 0;
    if (!drawn && !thumbnail.again) {
        // Limits each thumbnail to one repeat; a second empty answer goes on to the conversion
        // below and ends there.
        thumbnail.again = true;
        // If the clip is still being written, the repeat waits for recordingEnded. If the
        // recording is already over, the file is whole and the entry goes straight to the back of
        // the queue, which cannot pass its limit because one entry was just removed.
        if (!mRecordingClip.empty() && thumbnail.clip == mRecordingClip) {
            LOG_EVENT(6, kModule, 300, "the thumbnail of %s is asked again when its recording ends",
                      thumbnail.clip.c_str());
            mAfterRecording.push_back(thumbnail);
        } else {
            mThumbnails.push_back(thumbnail);
        }
        askThumbnail();
        return;
    }
    // The discoverer wrote the picture as a raw pixel block; it becomes a picture file in the clip's
    // folder as it is named now.
    const std::string folder = thumbnail.beside ? folderOfClip(thumbnail) : std::string();
    // Three outcomes: the clip's present folder plus the picture's name, an empty string when the
    // clip can no longer be found, or the raw path itself when no temporary was used.
    const std::string picture =
        thumbnail.beside ? (folder.empty() ? std::string() : folder + "/" + thumbnail.name) : thumbnail.raw;
    ImageResizer resizer;
    if (picture.empty())
        LOG_EVENT(4, kModule, 300, "the clip %s is gone: its thumbnail is not made", thumbnail.clip.c_str());
    else if (!resizer.createImage(CommonFunction::stringToWstring(thumbnail.raw),
                                  CommonFunction::stringToWstring(picture), thumbnail.width,
                                  thumbnail.height))
        LOG_EVENT(4, kModule, 300, "the thumbnail %s could not be made", picture.c_str());
    // The temporary goes whether or not the conversion worked. Without one, raw is the finished
    // picture and must stay.
    if (thumbnail.beside)
        ::unlink(thumbnail.raw.c_str());
    // Only now is the next entry asked, which keeps a single request open at a time.
    askThumbnail();
}

void RecordingController::recordingEnded() {
    // Cleared before the entries are queued, so that a failed answer arriving from now on is
    // retried directly and does not wait for a recording end that has already passed.
    mRecordingClip.clear();
    while (!mAfterRecording.empty()) {
        queueThumbnail(mAfterRecording.front());
        mAfterRecording.pop_front();
    }
}

// Returns the folder that holds the clip now, or an empty string when it is not found. A rename
// within one file system keeps the inode, which is why the path is not trusted alone.
std::string RecordingController::folderOfClip(const PendingThumbnail& thumbnail) const {
    namespace fs = std::filesystem;
    auto same = [&](const fs::path& p) {
        struct stat st {};
        // A different file that has since taken the old path fails this test, so its folder does
        // not receive the picture.
        return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               static_cast<unsigned long long>(st.st_dev) == thumbnail.device &&
               static_cast<unsigned long long>(st.st_ino) == thumbnail.inode;
    };
    const fs::path clip(thumbnail.clip);
    if (same(clip))
        return clip.parent_path().string();
    // Renamed since: its folder among the clips' folders, the clip file in it.
    std::error_code ec;
    // Searches one level only: for "/mxf/A1/A1.mxf" it looks through the folders directly under
    // "/mxf", and if the clip now lies in "/mxf/B2" it returns that.
    for (fs::directory_iterator d(clip.parent_path().parent_path(), ec), end; !ec && d != end;
         d.increment(ec)) {
        // A separate error code for each entry, so a folder that cannot be read is passed over
        // without ending the outer search.
        std::error_code e;
        if (!d->is_directory(e) || d->is_symlink(e))
            continue;
        for (fs::directory_iterator f(d->path(), e), fend; !e && f != fend; f.increment(e))
            if (same(f->path()))
                return d->path().string();
    }
    return std::string();
}
