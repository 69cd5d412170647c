// The software update service: the sub panel's update pages run the update one request per step
// (prepare, unpack, steps 1 to 3, clean-up, then shutdown or end), each answered through the caller's
// callback. The steps run only in that order: a step asked for out of turn is answered with its
// failure value and runs nothing. The package is taken only from the mounted USB folder; the
// system utility library checks its name, signature and entries before unpacking.
#pragma once

#include "IUpdateManager.h"
#include <ptc/ClientNotify.h>

#include <string>

class SystemUtility;

class UpdateManager : public IUpdateManager {
public:
    UpdateManager();
    // For tests: the system utility object to use (null: none, every request then does nothing) and
    // the folder where USB storage is mounted.
    UpdateManager(SystemUtility* utility, std::wstring usbFolder);

    void getVersion(int clientID) override;
    void prepareUpdate(int clientID) override;
    void unzipUpdateFile(SystemSetupDef::tagSystemUpdateFileParam param) override;
    void updateStep1(int clientID) override;
    void updateStep2(int clientID) override;
    void updateStep3(int clientID) override;
    void cleanUpdateFile(int clientID) override;
    void shutdownSystem(int clientID) override;
    void endUpdate(int clientID) override;
    void registerCallBack(IUpdateManagerCallBack* callback) override;
    void registerNotify(_tagUpdateManagerNotify record) override;
    void unRegisterCallBack(int clientID) override;
    void unRegisterNotify(int clientID) override;

    // The version text up to its first "_", cut or padded with blanks to four characters.
    static std::wstring cutVersion(const std::wstring& version);
    // True when package is a regular file directly in the USB folder (links resolved); resolved is
    // then its canonical path, the one that is checked and unpacked.
    bool isUsbPackage(const std::wstring& package, std::wstring& resolved) const;

    // The steps done so far, in order; a step runs only right after the one before it.
    enum Stage { IDLE, PREPARED, UNZIPPED, STEP1_DONE, STEP2_DONE, STEP3_DONE };
    Stage stage() const { return mStage; }

private:
    bool ready(int clientID);
    IUpdateManagerCallBack* callback(int clientID);
    // Runs one of the update steps when the stage before it is reached.
    void runStep(int clientID, int step, Stage before, Stage after,
                 SystemSetupDef::emSystemSetupUpdateStatus ok,
                 SystemSetupDef::emSystemSetupUpdateStatus failed,
                 void (IUpdateManagerCallBack::*reply)(SystemSetupDef::emSystemSetupUpdateStatus));

    SystemUtility* mUtility = nullptr;
    std::wstring mUsbFolder;
    ClientNotify mClients;
    Stage mStage = IDLE;
};
