/*
 * Carries out the recording requests of registered clients and sends recording events to those
 * registered for notices. Settings go into the shared RecordingConfig, from which startRecording()
 * takes the file name, so configRecordingData() comes before a start; the RecordingController does
 * the recording. An answer goes to the asking client's callback, an event to every notify client.
 * mLock keeps starts and stops apart, and once powerOffRecording() sets mPowerOff no event is sent
 * any more.
 */
#include <recsvc/RecordingService.h>

#include <recsvc/PowerOff.h>
#include <recsvc/RecordingConfig.h>
#include <recsvc/RecordingController.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>

#include <cstring>

namespace recsvc {

namespace {
const char kModule[] = "RecordingService";
} // namespace

RecordingService::RecordingService() {
    mpRecordingController = new RecordingController(this);
    mpRecordingConfig = RecordingConfig::getInstance();
}

RecordingService::~RecordingService() {
    delete mpRecordingController;
    mpRecordingController = nullptr;
}

// The cast matches what registerCallBack() stored, a pointer of exactly this interface. Callers
// test the result for null before they answer.
IRecordingServiceCallBack* RecordingService::callbackOf(int clientID) {
    return static_cast<IRecordingServiceCallBack*>(mClients.getCurrentMethod(clientID));
}

// Not a plain query: the bit rate and root path are kept in the shared configuration, and the
// estimate is made with them. The minutes travel in time.min, with -1 where there is no
// controller.
void RecordingService::getRemainTime(RecordingServiceDefine::_tagRemainTimeParam param) {
    if (!mClients.isEnableID(param.iClientID) || !mpRecordingConfig)
        return;
    mpRecordingConfig->setBitRateMode(param.bitRate);
    mpRecordingConfig->setMxfRootPath(RecordingHelper::wstring2string(param.mxfRootPath));
    RecordingServiceDefine::_tagTImeStruct time;
    time.iClientID = 0;
    time.iRequestClientID = param.iRequestClientID;
    time.min = mpRecordingController ? mpRecordingController->getRemainTime() : -1;
    if (IRecordingServiceCallBack* cb = callbackOf(param.iClientID))
        cb->getRemainTimeCallBack(time);
}

void RecordingService::getSystemTime(RecordingServiceDefine::_tagInt param) {
    if (!mClients.isEnableID(param.iClientID))
        return;
    // The cast drops fractions. 90061 seconds become 25:1:1, and the -1 of a missing controller
    // becomes 0:0:-1, because C++ division rounds toward zero and the remainder keeps the sign.
    const int s = static_cast<int>(mpRecordingController ? mpRecordingController->getSystemTime() : -1.0);
    RecordingServiceDefine::_tagTImeStruct time;
    time.iClientID = param.iClientID;
    time.iRequestClientID = param.iRequestClientID;
    time.hour = s / 3600; // not reduced to the day
    time.min = (s % 3600) / 60;
    time.sec = s % 60;
    if (IRecordingServiceCallBack* cb = callbackOf(param.iClientID))
        cb->getSystemTimeCodesCallBack(time);
}

void RecordingService::getVersion(RecordingServiceDefine::_tagInt param) {
    if (!mClients.isEnableID(param.iClientID) || !mpRecordingController)
        return;
    RecordingServiceDefine::tagVersion_t version;
    version.iClientID = param.iClientID;
    version.version = RecordingHelper::string2Wstring(mpRecordingController->getVersion());
    if (IRecordingServiceCallBack* cb = callbackOf(param.iClientID))
        cb->getVersionCallBack(version);
}

// Outcomes sent as event 4: 0 started, 1 a negative result from the controller, 6 no file name
// configured, -1 an exception on the way. For an unregistered client the method returns before the
// broadcast, so nobody hears of its request.
void RecordingService::startRecording(int clientID) {
    int outcome = -1;
    {
        // The lock's scope ends before the broadcast, so the start outcome is delivered with mLock
        // free. The stop of the old recording and the new start both run under it, so a concurrent
        // stopRecording() cannot fall between them.
        std::unique_lock<std::mutex> lock(mLock);
        if (!mClients.isEnableID(clientID) || !mpRecordingConfig || !mpRecordingController)
            return;
        try {
            if (mpRecordingConfig->getMxfFileName().empty()) {
                outcome = 6;
            } else {
                // A recording that still runs ends first, as stopRecording ends it (its outcome 8
                // goes out before the new start's outcome).
                if (mpRecordingController->isRecording())
                    mpRecordingController->stop(false);
                outcome = mpRecordingController->start() < 0 ? 1 : 0;
            }
        } catch (...) {
            outcome = -1;
        }
    }
    broadcastNotify(4, &outcome, sizeof outcome);
}

void RecordingService::stopRecording(int clientID) {
    std::lock_guard<std::mutex> lock(mLock);
    if (!mClients.isEnableID(clientID) || !mpRecordingController)
        return;
    mpRecordingController->stop(false);
}

void RecordingService::configRecordingData(RecordingServiceDefine::_tagRecordingServiceParam param) {
    if (!mClients.isEnableID(param.iClientID) || !mpRecordingConfig)
        return;
    std::string name = RecordingHelper::wstring2string(param.mxfFileName);
    std::string folder = RecordingHelper::wstring2string(param.mxfFilePath);
    // The name becomes a file and the folder receives it: the name is one path component and the
    // folder lies inside the data root's recording folder, or neither is kept (the next start then
    // reports that no file name is set).
    if (!name.empty()) {
        IPathManagerEx* paths = IPathManagerEx::getInstance();
        // Without a path manager the root stays empty, and the folder test below then refuses the
        // request instead of comparing with nothing.
        const std::wstring root = paths ? paths->getMXFsPath() : std::wstring();
        if (!PathGuard::checkName(name)) {
            LOG_EVENT(3, kModule, 302, "configRecordingData: clip name refused");
            name.clear();
            folder.clear();
        } else if (root.empty() || !PathGuard::isWithin(RecordingHelper::wstring2string(root), folder)) {
            LOG_EVENT(3, kModule, 303, "configRecordingData: folder %s is not inside the recording folder",
                      folder.c_str());
            name.clear();
            folder.clear();
        }
    }
    // The remaining settings are stored even when the name was refused; only name and folder are
    // emptied.
    mpRecordingConfig->setBitRateMode(param.bitRate);
    mpRecordingConfig->setMxfFileName(name);
    mpRecordingConfig->setMxfFilePath(folder);
    mpRecordingConfig->setTimeCodeMode(param.timeCodeMode);
    mpRecordingConfig->setDisplayMode(param.displayMode);
    mpRecordingConfig->setStartTimeCode(RecordingHelper::wstring2string(param.startTimeCode));
    mpRecordingConfig->setSystemTimeCode(RecordingHelper::wstring2string(param.systemTimeCode));
}

void RecordingService::registerCallBack(IRecordingServiceCallBack* callback) {
    if (!callback)
        return;
    // The id from the client list goes back to the client, which needs it for registerNotify() and
    // for its requests.
    callback->setClientID(mClients.registerClient(callback));
}

void RecordingService::registerNotify(_tagRecordingServiceNotify record) {
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
}

void RecordingService::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void RecordingService::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}

void RecordingService::powerOffRecording(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    // Set before the stop, so the outcome of the recording that ends here is already withheld from
    // the notify clients.
    mPowerOff = true;
    // The file is finished before the answer: the power manager powers off when it has come.
    if (mpRecordingController) {
        mpRecordingController->stop(true);
        // The wait is bounded by kPowerOffWait. After a timeout the power-off goes on with no more
        // than a log entry, so a recording that does not end cannot hold it up for good.
        if (!mpRecordingController->waitRecordingEnd(kPowerOffWait))
            LOG_EVENT(3, kModule, 304, "powerOffRecording: the recording did not end within %lld ms",
                      static_cast<long long>(kPowerOffWait.count()));
    }
    if (PowerOff* power = PowerOff::getInstance())
        power->toPowerOff();
    if (IRecordingServiceCallBack* cb = callbackOf(clientID))
        cb->powerOffRecordingCallBack();
}

void RecordingService::setSystemFormat(int format) {
    if (mpRecordingConfig)
        mpRecordingConfig->setVideoFormat(format == 0 ? 3 : 2);
}

// The kind fixes the type behind data: a double of seconds for 3, an int for the others. size
// counts bytes; too few drop the event, surplus ones are ignored. memcpy reads the value without
// asking for alignment of data. A kind outside 1 to 4 reaches no client method.
void RecordingService::broadcastNotify(unsigned int kind, void* data, unsigned char size) {
    if (mPowerOff.load() || !data)
        return;
    int value = 0;
    double seconds = 0;
    if (kind == 3) {
        if (size < sizeof seconds)
            return;
        std::memcpy(&seconds, data, sizeof seconds);
    } else {
        if (size < sizeof value)
            return;
        std::memcpy(&value, data, sizeof value);
    }
    for (const auto& entry : mClients.getNotifyClients()) {
        auto* notify = static_cast<IRecordingServiceNotify*>(entry.second);
        if (!notify)
            continue;
        switch (kind) {
        case 1:
            notify->recStopNotify(value);
            break;
        case 2:
            notify->getRemainingTimeNotify(value);
            break;
        case 3: {
            const int t = static_cast<int>(seconds);
            RecordingServiceDefine::_tagTImeStruct time;
            time.iClientID = 0;
            time.iRequestClientID = entry.first;
            // Reduced to the day, unlike getSystemTime(): 90061 seconds show as 1:1:1 here.
            time.hour = (t / 3600) % 24;
            time.min = (t % 3600) / 60;
            time.sec = t % 60;
            notify->recDisplayTimeNotify(time);
            break;
        }
        case 4:
            notify->recStartNotify(value);
            break;
        default:
            break;
        }
    }
}

void RecordingService::broadcastCreateThumbnailNotify(long position) {
    if (mPowerOff.load() || !mpRecordingConfig)
        return;
    // The configured name already ends in .mxf, so for CLIP the input path is folder/CLIP.mxf; the
    // picture goes beside it.
    const std::string folder = mpRecordingConfig->getMxfFilePath();
    RecordingServiceDefine::tagCreateThumbnailParam_t thumbnail;
    thumbnail.iClientID = -1;
    thumbnail.wstrInputFileFullPath =
        RecordingHelper::string2Wstring(folder + "/" + mpRecordingConfig->getMxfFileName());
    thumbnail.wstrOutputFileFullPath = RecordingHelper::string2Wstring(folder + "/thumbnail.bmp");
    thumbnail.position = position;
    thumbnail.width = 240;
    thumbnail.height = 135;
    for (const auto& entry : mClients.getNotifyClients())
        if (auto* notify = static_cast<IRecordingServiceNotify*>(entry.second))
            notify->createThumbnailNotify(thumbnail);
}

} // namespace recsvc
