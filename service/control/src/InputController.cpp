#include <svccontrol/InputController.h>

#include <cmnfw/ILogManager.h>

namespace {
std::mutex gInstanceMutex;
InputController* gInstance = nullptr;
} // namespace

InputController* InputController::getInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance)
        gInstance = new (std::nothrow) InputController();
    return gInstance;
}

void InputController::cleanUp() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    delete gInstance;
    gInstance = nullptr;
}

void InputController::getInputList(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    auto* cb = static_cast<IInputControllerCallBack*>(mClients.getCurrentMethod(clientID));
    if (!cb)
        return;
    SceneCommonDefine::tagInputDataListParam list;
    list.clientID = clientID;
    cb->getInputListCallback(list);
}

void InputController::registerCallBack(IInputControllerCallBack* callback) {
    if (!callback)
        return;
    mLastCallBack = callback;
    callback->getClientID(mClients.registerClient(callback));
}

void InputController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void InputController::bindCameraInput(SceneCommonDefine::tagBindInput bind) {
    // The slot comes from the panel: one outside the table is refused before anything changes, so a
    // bad request neither writes past the table nor unbinds the camera from its present slot.
    if (bind.inputIndex < 0 || bind.inputIndex >= kInputSlots) {
        LOG_EVENT(3, "InputController", 401, "bindCameraInput refused: input slot %d is outside 0 to %d",
                  bind.inputIndex, kInputSlots - 1);
        return;
    }
    std::lock_guard<std::mutex> lock(mCamerasMutex);
    for (std::wstring& slot : mCameras)
        if (slot == bind.cameraUUID)
            slot.clear();
    mCameras[bind.inputIndex] = bind.cameraUUID;
}

std::wstring InputController::boundCamera(int slot) const {
    if (slot < 0 || slot >= kInputSlots)
        return std::wstring();
    std::lock_guard<std::mutex> lock(mCamerasMutex);
    return mCameras[slot];
}
