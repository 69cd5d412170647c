// The utility command family: panel back-lights, the board's date and time, system audio and the
// general-purpose outputs, sent three per vsync by the hardware control thread.
#pragma once

#include <svchardware/HardwareControlCommand.h>

#include <payload/SystemSetupDef.h>

#include <atomic>
#include <string>
#include <vector>

enum UtilityCommandType : int { UTILITY_COMMAND_PACKET = 1 };

class UtilityControlCommand : public HardwareControlCommand {
public:
    void execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control) override;
};

class UtilityCommandMaker {
public:
    static UtilityControlCommand* createCommand(UtilityCommandType type, _MCSCommonProtocol* packet,
                                                int length);
};

using UtilityCommandInvoke = PlainCommandInvoke;

class IUtilityDeviceController {
public:
    static IUtilityDeviceController* getInstance();
    static void cleanUp();
    static void setInstanceForTest(IUtilityDeviceController* replacement);

    virtual ~IUtilityDeviceController() = default;
    virtual bool initialize() = 0;
    virtual bool setMainPanelLCDLevel(int level) = 0;
    virtual bool setSubPanelLCDLevel(int level) = 0;
    virtual bool setSystemTimeCode(SystemSetupDef::tagSystemSystemSetupDate date,
                                   SystemSetupDef::tagSystemSystemSetupTime time) = 0;
    virtual bool getVersion(std::vector<std::string>* list) = 0;
    virtual bool getVersion2(std::vector<std::string>* list) = 0;
    virtual bool setSystemAudioStatus(bool on) = 0;
    virtual bool setGPIOData(int value) = 0;
};

class UtilityDeviceController : public IUtilityDeviceController {
public:
    static UtilityDeviceController* getInstance();
    static void cleanUp();

    bool initialize() override {
        mInitialized = true;
        mGPIOLevels.store(-1);
        return true;
    }
    bool setMainPanelLCDLevel(int level) override;
    bool setSubPanelLCDLevel(int level) override;
    bool setSystemTimeCode(SystemSetupDef::tagSystemSystemSetupDate date,
                           SystemSetupDef::tagSystemSystemSetupTime time) override;
    bool getVersion(std::vector<std::string>* list) override;
    bool getVersion2(std::vector<std::string>* list) override;
    bool setSystemAudioStatus(bool on) override;
    bool setGPIOData(int value) override;

    static void makeUtilityCmdPackage(UtilityCommandType type, const unsigned char* body, int n);

private:
    bool mInitialized = false;
    // The GPI output levels last queued (-1: none since the start or the last initialisation).
    std::atomic<int> mGPIOLevels{-1};
};
