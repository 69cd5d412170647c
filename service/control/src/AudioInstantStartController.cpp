/*
 * Keeps one level in the instant start data and saves it through the audio settings list. A client
 * registers its callback first, receives an id, and sends that id with each level.
 */
#include <svccontrol/AudioInstantStartController.h>

#include "AudioSetterCore.h"

#include <svcdata/IAudioInstantStartData.h>
#include <svcdata/IDataListManager.h>

AudioInstantStartController::AudioInstantStartController()
    : AudioInstantStartController(IDataListManager::getInstance()) {}

AudioInstantStartController::AudioInstantStartController(IDataListManager* registry)
    : mRegistry(registry), mData(registry ? registry->getAudioInstantStartDataInstance() : nullptr),
      mList(registry ? registry->getAudioSettingInstance() : nullptr) {}

// The device must be there, but nothing is sent to it.
void AudioInstantStartController::setFaderLevel(LAAudioDefine::_tagFaderLevel p) {
    if (!mClients.isEnableID(p.clientID) || !IAudioDeviceController::getInstance() || !mData)
        return;
    // The old level is read before the write because the lambda needs it when the save fails: with
    // 0.5 stored and 0.8 refused by the save, 0.5 is stored again.
    const float before = mData->getInstantLevel();
    mData->setInstantLevel(p.level);
    audiocore::saveOrUndo(mList, "setFaderLevel", [&] { mData->setInstantLevel(before); });
}

void AudioInstantStartController::registerCallBack(IAudioInstantStartControllerCallBack* callback) {
    audiocore::registerCallBack(mClients, callback);
}

void AudioInstantStartController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}
