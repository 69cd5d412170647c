#include <svcmanagers/StreamingManager.h>

#include <cmnfw/ILogManager.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IStreamingSetting.h>
#include <svchardware/SwitchDeviceController.h>

#include <syslog.h>

namespace {
const char kModule[] = "StreamingSetting";
using S = IStreamingSetting;
} // namespace

StreamingManager::StreamingManager() : StreamingManager(IDataListManager::getInstance()) {}

StreamingManager::StreamingManager(IDataListManager* registry) : mRegistry(registry) {
    if (mRegistry)
        mRegistry->initialize();
    mSettings = mRegistry ? mRegistry->getStreamSettingInstance() : nullptr;
    mSetup = mRegistry ? mRegistry->getSystemSetupInstance() : nullptr;
}

// The operation's name is logged, never the value (the URL and key are secrets).
template <typename V>
bool StreamingManager::store(const char* op, V (S::*get)(), void (S::*set)(V), V value) {
    V before = (mSettings->*get)();
    (mSettings->*set)(value);
    if (mSettings->save())
        return true;
    (mSettings->*set)(before);
    LOG_EVENT(LOG_ERR, kModule, 401, "%s: the streaming settings could not be saved; the value is put back",
              op);
    return false;
}

void StreamingManager::routeVideo(int source) {
    if (ISwitchDeviceController* s = ISwitchDeviceController::getInstance())
        s->setVideoSource(kStreamingOutput, routingType(source));
}

void StreamingManager::routeAudio(int source) {
    if (ISwitchDeviceController* s = ISwitchDeviceController::getInstance())
        s->setAudioSource(kStreamingOutput, routingType(source), kAudioArea);
}

void StreamingManager::setStreamingURL(LAStreamingDefine::_tagStrandIntParam p) {
    if (mClients.isRegistered(p.clientID) && mSettings)
        store("setStreamingURL", &S::getStreamingURL, &S::setStreamingURL, p.text);
}

void StreamingManager::setStreamingURLIsFull(LAStreamingDefine::_tagUrlIsFull p) {
    if (mClients.isRegistered(p.clientID) && mSettings)
        store("setStreamingURLIsFull", &S::getIsFull, &S::setIsFull, p.isFull);
}

void StreamingManager::setStreamingKey(LAStreamingDefine::_tagStrandIntParam p) {
    if (mClients.isRegistered(p.clientID) && mSettings)
        store("setStreamingKey", &S::getStreamingKey, &S::setStreamingKey, p.text);
}

void StreamingManager::setEncodePresetID(LAStreamingDefine::_tagEncodePresetID p) {
    if (mClients.isRegistered(p.clientID) && mSettings)
        store("setEncodePresetID", &S::getEncodePresets, &S::setEncodePresets, p.encodePresetID);
}

void StreamingManager::setVideoSource(LAStreamingDefine::_tagStreamingVideoSource p) {
    if (!mClients.isRegistered(p.clientID) || !mSetup || !mSettings)
        return;
    routeVideo(p.videoSource);
    store("setVideoSource", &S::getVideoSource, &S::setVideoSource, p.videoSource);
}

void StreamingManager::setAudioSource(LAStreamingDefine::_tagStreamingAudioSource p) {
    if (!mClients.isRegistered(p.clientID) || !mSetup || !mSettings)
        return;
    routeAudio(p.audioSource);
    store("setAudioSource", &S::getAudioSource, &S::setAudioSource, p.audioSource);
}

void StreamingManager::setVODName(LAStreamingDefine::_tagStrandIntParam p) {
    if (mClients.isRegistered(p.clientID) && mSettings)
        store("setVODName", &S::getVODFileName, &S::setVODFileName, p.text);
}

void StreamingManager::getStreamingParam(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSettings || !mSetup)
        return;
    LAStreamingDefine::_tagStreamingInfo info;
    info.streamingURL = mSettings->getStreamingURL();
    info.streamingKey = mSettings->getStreamingKey();
    info.isFull = mSettings->getIsFull();
    info.encodePresetID = mSettings->getEncodePresets();
    info.videoSource = mSettings->getVideoSource();
    info.audioSource = mSettings->getAudioSource();
    info.VODFileName = mSettings->getVODFileName();
    info.fileTail = mSettings->getFileTail();
    routeAudio(info.audioSource);
    routeVideo(info.videoSource);
    if (IStreamingManagerCallBack* cb = mClients.callbackOf(clientID))
        cb->getStreamingParamCallBack(info);
}

void StreamingManager::registerCallBack(IStreamingManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](IStreamingManagerCallBack* cb, int id) { cb->setClientID(id); });
}

void StreamingManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}
