// The back-end's input controller (interface 41): an in-memory binding of camera identifiers to the
// seven input slots. Its list request is answered with an empty list (the input list itself is the
// input manager's). Requests come on the port-1000 worker; the binding may be read from any thread.
#pragma once

#include "IInputController.h"

#include <ptc/ClientNotify.h>

#include <array>
#include <mutex>
#include <string>

class InputController : public IInputController {
public:
    static constexpr int kInputSlots = 7;

    static InputController* getInstance();
    static void cleanUp();

    void initialize() override {}
    void getInputList(int clientID) override;
    void registerCallBack(IInputControllerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;
    void getCameraUUID(SceneCommonDefine::tagInputID input) override {}
    void bindCameraInput(SceneCommonDefine::tagBindInput bind) override;

    // The identifier bound to a slot (empty for none or a slot outside 0 to 6).
    std::wstring boundCamera(int slot) const;

    InputController() = default;

private:
    ClientNotify mClients;
    IInputControllerCallBack* mLastCallBack = nullptr;
    mutable std::mutex mCamerasMutex;
    std::array<std::wstring, kInputSlots> mCameras;
};
