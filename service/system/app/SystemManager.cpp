#include "SystemManager.h"

#include <cmnfw/ILogManager.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svchardware/AudioDeviceController.h>
#include <svchardware/CameraDevicesController.h>
#include <svchardware/FrameMemoryDeviceController.h>
#include <svchardware/IHardwareControlThread.h>
#include <svchardware/SwitchDeviceController.h>
#include <svchardware/UtilityDeviceController.h>
#include <svcipc/CommonFactory.h>
#include <svcsystem/PowerThread.h>
#include <svcsystem/SystemSetupLinks.h>

#include <chrono>
#include <cstdio>
#include <syslog.h>
#include <thread>

namespace {
const char kInit[] = "Initialize";
const char kUninit[] = "unInitialize";
constexpr int kInitCode = 101;
constexpr int kUninitCode = 102;

bool step(bool ok, const char* success, const char* failure, const char* console = nullptr) {
    if (!ok) {
        if (failure)
            LOG_EVENT(LOG_ERR, kInit, kInitCode, "%s", failure);
        return false;
    }
    if (success)
        LOG_EVENT(LOG_INFO, kInit, kInitCode, "%s", success);
    if (console) {
        std::printf("%s\n", console);
        std::fflush(stdout);
    }
    return true;
}

void done(const char* text) {
    LOG_EVENT(LOG_INFO, kUninit, kUninitCode, "%s", text);
}
} // namespace

bool SystemManager::systemInit() {
    // A project whose setup is read from its older file presets the time code to the local time.
    installSystemSetupLocalTime();
    IDataListManager* registry = IDataListManager::getInstance();
    if (!step(registry && registry->initialize(), "DataListManager initialize success",
              "IDataListManager initialize failed", "DataManager initialize success!"))
        return false;
    ISystemSetup* setup = registry->getSystemSetupInstance();
    if (!step(setup != nullptr, "ISystemSetup getSystemSetupInstance success", "mSystemSetup is NULL"))
        return false;
    IHardwareControlThread* hardware = IHardwareControlThread::getInstance();
    if (!step(hardware && hardware->initializeConfigMemory(setup->getSystemFormat()),
              "IHardwareControlThread initializeConfigMemory success",
              "IHardwareControlThread initialize failed"))
        return false;
    if (!step(CommonFactory::getInstance()->initialize(), "process communication initialize success",
              "CommonFactory initialize failed", "process communication initialize success!"))
        return false;
    if (!step(initHardware(), "IHardwareControlThread initialize success",
              "IHardwareControlThread initialize failed"))
        return false;
    if (!step(SystemUtility::getInstance()->initialize(), "System Utility initialize success",
              "SystemUtility initialize failed", "System Utility initialize success!"))
        return false;
    if (ISwitchDeviceController* sw = ISwitchDeviceController::getInstance())
        sw->setOnInitialize();
    SystemUtility::getInstance()->setSubAgentpl();
    PowerThread::getInstance()->startThread();
    LOG_USER_OPERATE(kInit, kInitCode, "%s", "UCS initialize success");
    return true;
}

bool SystemManager::initHardware() {
    IHardwareControlThread* hardware = IHardwareControlThread::getInstance();
    if (!step(hardware && hardware->initialize(), "Hardware Control Thread initialize success",
              "IHardwareControlThread initialize failed", "Hardware Control Thread initialize success!"))
        return false;
    IAudioDeviceController* audio = IAudioDeviceController::getInstance();
    if (!step(audio && audio->initialize(), "Audio Status listener initialize success",
              "IAudioDeviceController initialize failed", "Audio Status listener initialize success!"))
        return false;
    ICameraDevicesController* camera = ICameraDevicesController::getInstance();
    if (!step(camera && camera->initialize(), nullptr, "ICameraDevicesController initialize failed"))
        return false;
    // One line for the camera and switch controllers together.
    ISwitchDeviceController* sw = ISwitchDeviceController::getInstance();
    if (!step(sw && sw->initialize(), "Camera Status listener initialize success",
              "ISwitchDeviceController initialize failed", "Camera Status listener initialize success!"))
        return false;
    IUtilityDeviceController* utility = IUtilityDeviceController::getInstance();
    if (!step(utility && utility->initialize(), nullptr, "IUtilityDeviceController initialize failed"))
        return false;
    IFrameMemoryDeviceController* memory = IFrameMemoryDeviceController::getInstance();
    return step(memory && memory->initialize(), nullptr, "IFrameMemoryDeviceController initialize failed");
}

bool SystemManager::systemUninit(bool signalCaught) {
    if (ICameraDevicesController* camera = ICameraDevicesController::getInstance())
        camera->setCamPowerOffStart();
    done("Set Camera Power Off finish");
    SystemUtility::getInstance()->uninitialize();
    SystemUtility::cleanUp();
    done("SystemUtility  uninitialize finish");
    // The hardware control thread goes before the controllers that queue commands into it.
    IHardwareControlThread::cleanUp();
    done("IHardwareControlThread  cleanUp finish");
    IAudioDeviceController::cleanUp();
    done("IAudioDeviceController  cleanUp finish");
    ICameraDevicesController::cleanUp();
    done("ICameraDevicesController  cleanUp finish");
    ISwitchDeviceController::cleanUp();
    done("ISwitchDeviceController  cleanUp finish");
    IUtilityDeviceController::cleanUp();
    done("IUtilityDeviceController  cleanUp finish");
    IFrameMemoryDeviceController::cleanUp();
    done("IFrameMemoryDeviceController  cleanUp finish");
    IDataListManager::cleanUp();
    done("IDataListManager  cleanUp finish");
    done("log manager  cleanUp finish");
    UNINIT_LOGGING();
    if (signalCaught)
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    return SystemUtility::getInstance()->shutdownSystem();
}
