/*
 * Stands between the user interface and two back-end stubs: mManager takes the setting,
 * mController starts and stops live output and recording. Each stub has its own id, the
 * controller's arriving through getClientID and the manager's through setClientID. mInfo caches
 * the setting; the setters change it and pass it on, and startRecord copies it into a start
 * request. Status codes come back through the notify methods, which update mLiveRunning and
 * mVodRunning and send signals.
 */
#include <subpanelstreaming/SubStreamingController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <QMetaType>

namespace {
bool liveRuns(int code) {
    return code == LAStreamingDefine::LIVE_RUNNING;
}
bool vodRuns(int code) {
    return code == LAStreamingDefine::VOD_RECORD_RUNNING ||
           code == LAStreamingDefine::VOD_REMAIN_TIME_WARNING;
}
} // namespace

SubStreamingController::SubStreamingController() {
    // Qt can carry these types through queued connections only once they are registered; signals
    // of this class pass both.
    qRegisterMetaType<LAStreamingDefine::_emErrorList>("LAStreamingDefine::_emErrorList");
    qRegisterMetaType<LAStreamingDefine::_tagStreamingName>("LAStreamingDefine::_tagStreamingName");
}

SubStreamingController::~SubStreamingController() {
    // An id of -1 means none was handed out, so there is nothing to unregister. Callback and
    // notify are registered separately and have to be removed separately, while the stub is still
    // held.
    if (mController && mControllerID != -1) {
        mController->unregisterCallBack(mControllerID);
        mController->unregisterNotify(mControllerID);
    }
    if (mManager && mManagerID != -1)
        mManager->unregisterCallBack(mManagerID);
    mController = nullptr;
    mManager = nullptr;
    // The cache was created without a parent, so it is freed here; mPresets came from it and must
    // not be used after this.
    delete mPresetCache;
    mPresetCache = nullptr;
    mPresets = nullptr;
}

void SubStreamingController::setSubPanelFactory(SubPanelFactory* factory) {
    if (!factory)
        return;
    mFactory = factory;
    mController = factory->createStub<IStreamingController>(99);
    if (mController)
        mController->registerCallBack(static_cast<IStreamingControllerCallBack*>(this));
    mManager = factory->createStub<IStreamingManager>(105);
    if (mManager)
        mManager->registerCallBack(static_cast<IStreamingManagerCallBack*>(this));
    // The guard keeps a second call from creating another cache. The connection is made before the
    // cache gets its factory, so a reply that comes at once still reaches the slot.
    if (!mPresetCache) {
        mPresetCache = new SubEncodeParamManager();
        connect(mPresetCache, &SubEncodeParamManager::signalUpdateEncodeData, this,
                &SubStreamingController::slotUpdateEncodeData);
        mPresetCache->setSubPanelFactory(factory);
    }
}

// ---- the setting: the cache first, then the manager ---------------------------------------------

void SubStreamingController::setUrlValue(std::wstring url) {
    // Without a manager the cache is left alone too, so mInfo does not show a value that was never
    // sent on. The other setters hold to the same rule.
    if (!mManager)
        return;
    mInfo.streamingURL = url;
    mManager->setStreamingURL(LAStreamingDefine::_tagStrandIntParam{mManagerID, url});
}

void SubStreamingController::setKeyValue(std::wstring key) {
    if (!mManager)
        return;
    mInfo.streamingKey = key;
    mManager->setStreamingKey(LAStreamingDefine::_tagStrandIntParam{mManagerID, key});
}

void SubStreamingController::setFullStatus(bool full) {
    if (!mManager)
        return;
    mInfo.isFull = full;
    mManager->setStreamingURLIsFull(LAStreamingDefine::_tagUrlIsFull{mManagerID, full});
}

void SubStreamingController::setEncodePresets(int id) {
    if (!mManager)
        return;
    mInfo.encodePresetID = id;
    mManager->setEncodePresetID(LAStreamingDefine::_tagEncodePresetID{mManagerID, id});
}

void SubStreamingController::setVideoSource(int source) {
    if (!mManager)
        return;
    mInfo.videoSource = static_cast<LAStreamingDefine::_emVideoSourceType>(source);
    mManager->setVideoSource(LAStreamingDefine::_tagStreamingVideoSource{mManagerID, mInfo.videoSource});
}

void SubStreamingController::setAudioSource(int source) {
    if (!mManager)
        return;
    mInfo.audioSource = static_cast<LAStreamingDefine::_emAudioSourceType>(source);
    mManager->setAudioSource(LAStreamingDefine::_tagStreamingAudioSource{mManagerID, mInfo.audioSource});
}

void SubStreamingController::setVODFileName(std::wstring name) {
    if (!mManager)
        return;
    mInfo.VODFileName = name;
    mManager->setVODName(LAStreamingDefine::_tagStrandIntParam{mManagerID, name});
    if (mController)
        mController->setStreamingName(LAStreamingDefine::_tagSetStreamingName{mControllerID, name});
}

void SubStreamingController::updateStreamingData() {
    if (mManager)
        mManager->getStreamingParam(mManagerID);
}

// ---- start, stop and import ---------------------------------------------------------------------

LAStreamingDefine::_tagSetStreamingInfo SubStreamingController::startRecord(bool vod) const {
    // Only fills in the request and starts nothing. The id is the controller's, as the result goes
    // to mController, and the rest is the cached setting as it stands now.
    LAStreamingDefine::_tagSetStreamingInfo info;
    info.iClientID = mControllerID;
    info.isVODRecord = vod;
    info.encodePresets = mInfo.encodePresetID;
    info.streamingURL = mInfo.streamingURL;
    info.streamingKey = mInfo.streamingKey;
    info.isFull = mInfo.isFull;
    info.VODFileName = mInfo.VODFileName;
    info.videoSource = mInfo.videoSource;
    info.audioSource = mInfo.audioSource;
    return info;
}

void SubStreamingController::setLiveStartStatus(bool start) {
    if (!mController || mControllerID == -1)
        return;
    if (start) {
        // The setting has to reach the controller before the start call, which carries nothing but
        // the id. mLiveRunning is not touched here; it follows the status notifications.
        mController->setStreamingInfo(startRecord(false));
        mController->startStreaming(mControllerID);
    } else {
        mController->stopStreaming(mControllerID);
    }
}

void SubStreamingController::setRecStartStatus(bool start) {
    if (!mController || mControllerID == -1)
        return;
    // A VOD start waits for the back-end to name the file (setStreamingInfoCallBack with its bool).
    if (start)
        mController->setStreamingInfo(startRecord(true));
    else
        mController->stopVODRecord(mControllerID);
}

void SubStreamingController::selectXMLID(QString path) {
    if (mController && mControllerID != -1)
        mController->importXMLID(LAStreamingDefine::_tagImportXMLIDParam{mControllerID, path.toStdWString()});
}

// ---- replies -----------------------------------------------------------------------------------

void SubStreamingController::getClientID(int clientID) {
    // The notify registration carries the id, so it is made only now and not in
    // setSubPanelFactory.
    mControllerID = clientID;
    if (mController)
        mController->registerNotify(
            _tagStreamingNotify{static_cast<IStreamingControllerNotify*>(this), clientID});
}

void SubStreamingController::setClientID(int clientID) {
    mManagerID = clientID;
}

// The reply replaces the whole cached setting. No signal goes out yet: the preset list is asked
// for first, and slotUpdateEncodeData sends signalUpdateStreamingData when it arrives.
void SubStreamingController::getStreamingParamCallBack(LAStreamingDefine::_tagStreamingInfo info) {
    mInfo = info;
    if (mPresetCache)
        mPresetCache->gerEncodeParam();
}

void SubStreamingController::slotUpdateEncodeData() {
    if (!mPresets && mPresetCache)
        mPresets = mPresetCache->getEncodeParamData();
    emit signalUpdateStreamingData();
}

void SubStreamingController::setStreamingInfoCallBack(LAStreamingDefine::_tagStreamingName name) {
    // An empty name is reported with true as second argument; the cached name stays and no
    // recording starts.
    if (name.VODFileName.empty()) {
        emit signalVODFileNameUpdate(name, true, name.hasTail);
        return;
    }
    mInfo.VODFileName = name.VODFileName;
    emit signalVODFileNameUpdate(name, false, name.hasTail);
    // This is where a recording asked for with setRecStartStatus(true) really begins, and only if
    // hasTail is set.
    if (name.hasTail && mController)
        mController->startVODRecord(mControllerID);
}

void SubStreamingController::importCallBack(LAStreamingDefine::_tagImportXMLList list) {
    mXmlList.clear();
    for (const LAStreamingDefine::_tagXMLInfo& item : list.items)
        mXmlList.push_back(
            SubCommonDefine::_tagStreamingXML{item.ID, item.fileName, item.year, item.month, item.day});
    emit signalImportListCallBack();
}

void SubStreamingController::importXMLIDCallBack(LAStreamingDefine::_tagImportXML xml) {
    // Only a file that held a URL changes the destination: a file without one (or gone) leaves the
    // configured URL and stream key as they are, and the page reports it from the unchanged cache.
    if (xml.result == 0) {
        mInfo.streamingURL = xml.streamingURL;
        mInfo.streamingKey = xml.streamingKey;
    }
    mLastImportStatus = xml.result;
    emit signalImportXMLIDCallBack();
}

// The signal goes out for each code, LIVE_RUNNING included, so a receiver has to look at the code
// and not take the signal itself for a stop.
void SubStreamingController::liveState(int code) {
    mLiveRunning = liveRuns(code);
    emit signalStreamingLiveStopError(static_cast<LAStreamingDefine::_emErrorList>(code));
}

void SubStreamingController::vodState(int code) {
    mVodRunning = vodRuns(code);
    emit signalVODRecStopError(static_cast<LAStreamingDefine::_emErrorList>(code));
}

void SubStreamingController::startStreamingNotify(int code) {
    liveState(code);
}

void SubStreamingController::stopStreamingNotify(int code) {
    liveState(code);
}

void SubStreamingController::liveStatusNotify(int code) {
    liveState(code);
}

void SubStreamingController::networkStatusNotify(int code) {
    // Whatever the code, live output counts as stopped until a later live status reports
    // LIVE_RUNNING; the recording flag is left as it is.
    mLiveRunning = false;
    emit signalNetWorkStatus(static_cast<LAStreamingDefine::_emErrorList>(code));
}

void SubStreamingController::startVODRecordNotify(int code) {
    // A successful start sends one signal more than vodState does. The flag is set first, so slots
    // called directly already see the recording as running.
    if (vodRuns(code)) {
        mVodRunning = true;
        emit signalStartVODRecordNotify();
        emit signalVODRecStopError(static_cast<LAStreamingDefine::_emErrorList>(code));
        return;
    }
    vodState(code);
}

void SubStreamingController::stopVODRecordNotify(int code) {
    vodState(code);
}

void SubStreamingController::vodStatusNotify(int code) {
    vodState(code);
}
