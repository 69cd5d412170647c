// The "others" page, languages, back lights, cameras, USB list, shutdown, and the service-log list
// and its export.
#include <svcsystem/SystemSetupManager.h>

#include <svcsystem/PowerManager.h>
#include <svcsystem/PowerStatus.h>

#include <cmnfw/ILogManager.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IServiceDataListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svchardware/CameraDevicesController.h>
#include <svchardware/SwitchDeviceController.h>
#include <svchardware/UtilityDeviceController.h>

#include <functional>

using namespace SystemSetupDef;

namespace {

// Stores a value, saves, and puts the old value back when the save failed.
template <typename T>
bool storeAndSave(ISystemSetup& s, T oldValue, T newValue, const std::function<void(T)>& set) {
    set(newValue);
    // save() takes no value: it writes what the settings object holds, so the new value has to be
    // set first and undone afterwards if needed.
    if (s.save())
        return true;
    set(oldValue);
    // The old value is put back in memory without a second save; the caller reports the false as
    // an error.
    return false;
}

} // namespace

// ---- languages ----

void SystemSetupManager::getLanguageInfo(int iClientID) {
    if (!registered(iClientID) || !mSystemSetup)
        return;
    // Answered from the stored settings alone; no device or system call is involved.
    tagSystemLanguageParam r;
    r.iClientID = iClientID;
    r.emSystemLanguage = mSystemSetup->getSystemLanguage();
    r.emInputLanguage = mSystemSetup->getInputLanguage();
    if (auto* cb = callbackOf(iClientID))
        cb->getLanguageInfoCallBack(r);
}

// Pattern shared by most setters below: store with rollback, reply to the requesting client, then
// tell the listeners, the last step after a success.
void SystemSetupManager::setSystemLanguage(tagSetSystemLanguageParam param) {
    if (!registered(param.iClientID) || !mSystemSetup)
        return;
    ISystemSetup& s = *mSystemSetup;
    // The type argument is written out because a lambda cannot be deduced as
    // std::function<void(T)>. The old value is read as an argument, so before the setter inside
    // storeAndSave runs.
    const bool ok =
        storeAndSave<emSystemLanguageType>(s, s.getSystemLanguage(), param.emSystemLanguage,
                                           [&](emSystemLanguageType v) { s.setSystemLanguage(v); });
    auto* cb = callbackOf(param.iClientID);
    // Without a callback the method ends here, so the notification is skipped as well, although
    // the value is already stored.
    if (!cb)
        return;
    cb->setSystemLanguageCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
    if (ok)
        broadcast([&](ISystemSetupManagerNotify* n) { n->setSystemLanguageNotify(param.emSystemLanguage); });
}

void SystemSetupManager::setInputLanguage(tagSetInputLanguageParam param) {
    if (!registered(param.iClientID) || !mSystemSetup)
        return;
    ISystemSetup& s = *mSystemSetup;
    // The input language is kept apart from the system language: setting one leaves the other as
    // it was.
    const bool ok = storeAndSave<emInputLanguageType>(s, s.getInputLanguage(), param.emInputLanguage,
                                                      [&](emInputLanguageType v) { s.setInputLanguage(v); });
    auto* cb = callbackOf(param.iClientID);
    if (!cb)
        return;
    cb->setInputLanguageCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
    if (ok)
        broadcast([&](ISystemSetupManagerNotify* n) { n->setInputLanguageNotify(param.emInputLanguage); });
}

// ---- AUX clean and lock ----

void SystemSetupManager::auxClean(const tagSystemAuxCleanStatus& param, int keyer,
                                  void (ISystemSetupManagerCallBack::*reply)(int)) {
    // Common body of the four aux-clean setters. The keyer number selects both the switcher
    // channel and the stored flag, and reply selects the callback method to answer with.
    if (!registered(param.iClientID) || !mSwitchDeviceController)
        return;
    // The switcher is told first, but its refusal does not stop the store below. The client gets
    // success if both worked.
    const bool a = mSwitchDeviceController->setAuxClean(3, keyer, param.bAuxClean);
    ISystemSetup& s = *mSystemSetup;
    // The lambdas hold the settings by reference and are used within this call, so the reference
    // cannot outlive them.
    std::function<bool()> get;
    std::function<void(bool)> set;
    // Keyers 3 and 4 are titles 1 and 2, keyers 5 and 6 logos 1 and 2. The default branch takes 6,
    // and would also take any other number, so a new keyer needs its own case.
    switch (keyer) {
    case 3:
        get = [&] { return s.getIsTitle1On(); }, set = [&](bool v) { s.setIsTitle1On(v); };
        break;
    case 4:
        get = [&] { return s.getIsTitle2On(); }, set = [&](bool v) { s.setIsTitle2On(v); };
        break;
    case 5:
        get = [&] { return s.getIsLogo1On(); }, set = [&](bool v) { s.setIsLogo1On(v); };
        break;
    default:
        get = [&] { return s.getIsLogo2On(); }, set = [&](bool v) { s.setIsLogo2On(v); };
        break;
    }
    const bool ok = storeAndSave<bool>(s, get(), param.bAuxClean, set);
    auto* cb = callbackOf(param.iClientID);
    if (!cb)
        return;
    (cb->*reply)(a && ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
    if (a && ok)
        broadcast([](ISystemSetupManagerNotify* n) { n->setAuxCleanNotify(); });
}

// The four wrappers pair a keyer number with its reply method. Both must name the same title or
// logo, or the client gets the answer to another request. The numbers are used again in
// getSystemOtherInfo.
void SystemSetupManager::setAuxCleanTitle1Status(tagSystemAuxCleanStatus param) {
    auxClean(param, 3, &ISystemSetupManagerCallBack::setAuxCleanTitle1StatusCallBack);
}
void SystemSetupManager::setAuxCleanTitle2Status(tagSystemAuxCleanStatus param) {
    auxClean(param, 4, &ISystemSetupManagerCallBack::setAuxCleanTitle2StatusCallBack);
}
void SystemSetupManager::setAuxCleanLogo1Status(tagSystemAuxCleanStatus param) {
    auxClean(param, 5, &ISystemSetupManagerCallBack::setAuxCleanLogo1StatusCallBack);
}
void SystemSetupManager::setAuxCleanLogo2Status(tagSystemAuxCleanStatus param) {
    auxClean(param, 6, &ISystemSetupManagerCallBack::setAuxCleanLogo2StatusCallBack);
}

void SystemSetupManager::setAuxLockStatus(tagSystemAuxLockStatus param) {
    if (!registered(param.iClientID))
        return;
    // The lock is a stored flag that listeners are told about; unlike the aux clean, no switcher
    // call is made here.
    ISystemSetup& s = *mSystemSetup;
    const bool ok =
        storeAndSave<bool>(s, s.getIsLocked(), param.bAuxLocked, [&](bool v) { s.setIsLocked(v); });
    auto* cb = callbackOf(param.iClientID);
    if (!cb)
        return;
    cb->setAuxLockStatusCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
    if (ok)
        broadcast([&](ISystemSetupManagerNotify* n) { n->setAuxLockNotify(param.bAuxLocked); });
}

// ---- transition rates, tally, PGM monitor, power control ----

void SystemSetupManager::setSystemOtherLeftTransRate(tagSystemOtherTransRate param) {
    if (!registered(param.iClientID))
        return;
    ISystemSetup& s = *mSystemSetup;
    // Front and back travel as one pair, so a single save covers both and a failed save puts both
    // back.
    const std::pair<int, int> old{s.getLeftRateFront(), s.getLeftRateBack()};
    const bool ok = storeAndSave<std::pair<int, int>>(s, old, {param.iRateFront, param.iRateBack},
                                                      [&](std::pair<int, int> v) {
                                                          s.setLeftRateFront(v.first);
                                                          s.setLeftRateBack(v.second);
                                                      });
    auto* cb = callbackOf(param.iClientID);
    if (!cb)
        return;
    cb->setSystemOtherLeftTransRateCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
    if (ok)
        broadcast([&](ISystemSetupManagerNotify* n) {
            // The notification carries the requested pair, which equals the stored one because it
            // is sent after a successful save.
            n->setLeftTransRateNotify({param.iRateFront, param.iRateBack});
        });
}

// Same steps as for the left rate, on the middle pair of settings. The three rate setters differ
// in the fields, the reply and the notification they use, and these have to match within each one.
void SystemSetupManager::setSystemOtherMiddleTransRate(tagSystemOtherTransRate param) {
    if (!registered(param.iClientID))
        return;
    ISystemSetup& s = *mSystemSetup;
    const std::pair<int, int> old{s.getMiddleRateFront(), s.getMiddleRateBack()};
    const bool ok = storeAndSave<std::pair<int, int>>(s, old, {param.iRateFront, param.iRateBack},
                                                      [&](std::pair<int, int> v) {
                                                          s.setMiddleRateFront(v.first);
                                                          s.setMiddleRateBack(v.second);
                                                      });
    auto* cb = callbackOf(param.iClientID);
    if (!cb)
        return;
    cb->setSystemOtherMiddleTransRateCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
    if (ok)
        broadcast([&](ISystemSetupManagerNotify* n) {
            n->setMiddleTransRateNotify({param.iRateFront, param.iRateBack});
        });
}

void SystemSetupManager::setSystemOtherAuxRightTransRate(tagSystemOtherTransRate param) {
    if (!registered(param.iClientID))
        return;
    ISystemSetup& s = *mSystemSetup;
    const std::pair<int, int> old{s.getRightRateFront(), s.getRightRateBack()};
    // The new value is given as a braced pair in the same front, back order as the old one; the
    // lambda writes first to the front and second to the back, also when it restores.
    const bool ok = storeAndSave<std::pair<int, int>>(s, old, {param.iRateFront, param.iRateBack},
                                                      [&](std::pair<int, int> v) {
                                                          s.setRightRateFront(v.first);
                                                          s.setRightRateBack(v.second);
                                                      });
    auto* cb = callbackOf(param.iClientID);
    if (!cb)
        return;
    cb->setSystemOtherAuxRightTransRateCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
    if (ok)
        broadcast([&](ISystemSetupManagerNotify* n) {
            n->setRightTransRateNotify({param.iRateFront, param.iRateBack});
        });
}

void SystemSetupManager::setSystemOtherGUITallyEnable(tagSystemOtherGUITally param) {
    if (!registered(param.iClientID))
        return;
    ISystemSetup& s = *mSystemSetup;
    // The flag is stored here, and the listeners then get the new state through their
    // notification.
    const bool ok = storeAndSave<bool>(s, s.getIsGUITallyEnable(), param.bIsGUITallyEnable,
                                       [&](bool v) { s.setIsGUITallyEnable(v); });
    auto* cb = callbackOf(param.iClientID);
    if (!cb)
        return;
    cb->setSystemOtherGUITallyEnableCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
    if (ok)
        broadcast([&](ISystemSetupManagerNotify* n) { n->setGUITallyEnableNotify(param.bIsGUITallyEnable); });
}

void SystemSetupManager::setSystemOtherPGMMonitorPosition(tagSystemOtherPGM param) {
    if (!registered(param.iClientID))
        return;
    ISystemSetup& s = *mSystemSetup;
    // A plain flag for the monitor position: true stores upper. Listeners get the same value after
    // the reply.
    const bool ok = storeAndSave<bool>(s, s.getIsUpper(), param.bIsUpper, [&](bool v) { s.setIsUpper(v); });
    auto* cb = callbackOf(param.iClientID);
    if (!cb)
        return;
    cb->setSystemOtherPGMMonitorPositionCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
    if (ok)
        broadcast([&](ISystemSetupManagerNotify* n) { n->setPGMMonitorUpperNotify(param.bIsUpper); });
}

void SystemSetupManager::setSystemOtherAutoPowerControl(tagSystemSystemOtherAuto param) {
    if (!registered(param.iClientID))
        return;
    ISystemSetup& s = *mSystemSetup;
    const bool ok = storeAndSave<bool>(s, s.getPowerControlAuto(), param.bPowerControlAuto,
                                       [&](bool v) { s.setPowerControlAuto(v); });
    // No notification follows this setting, so other clients see a change when they next ask for
    // the page.
    if (auto* cb = callbackOf(param.iClientID))
        cb->setSystemOtherAutoPowerControlCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
}

// ---- GPI ----

void SystemSetupManager::sendGPIOut() {
    // Recomputes the GPI outputs from the current program and next scenes and sends them to the
    // device. It quietly does nothing while the device, the data, the switch logic or either scene
    // is missing, since all of them feed the calculation.
    IUtilityDeviceController* utility = mUtilityDeviceController;
    if (!utility || !mLinks.data || !mLinks.switchLogic)
        return;
    INextSceneManager* program = mLinks.data->programScene();
    INextSceneManager* next = mLinks.data->nextScene();
    if (!program || !next)
        return;
    utility->setGPIOData(mLinks.switchLogic->getGPIOutData(program, next, 0));
}

void SystemSetupManager::setSystemOtherGPIFunction(tagSystemOtherGPI param) {
    if (!registered(param.iClientID))
        return;
    auto* cb = callbackOf(param.iClientID);
    // Checked before the number becomes unsigned: -1 would otherwise turn into a huge index. The
    // client is told of the refusal, and nothing is stored.
    if (param.iGPINo < 0 || param.iGPINo >= kGPICount) {
        LOG_EVENT(3, "SystemSetup", 300, "setSystemOtherGPIFunction: GPI %d refused", param.iGPINo);
        if (cb)
            cb->setSystemOtherGPIFunctionCallBack(SYSTEMSETUP_ERROR);
        return;
    }
    ISystemSetup& s = *mSystemSetup;
    const unsigned no = static_cast<unsigned>(param.iGPINo);
    // Inputs and outputs have separate function tables with the same numbering; bIsIn decides
    // which one is read, written and, after a failed save, restored.
    const bool ok = param.bIsIn ? storeAndSave<int>(s, s.getGPIFunctionIn(no), param.iFunction,
                                                    [&](int v) { s.setGPIFunctionIn(no, v); })
                                : storeAndSave<int>(s, s.getGPIFunctionOut(no), param.iFunction,
                                                    [&](int v) { s.setGPIFunctionOut(no, v); });
    if (!cb)
        return;
    cb->setSystemOtherGPIFunctionCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
    if (!ok)
        return;
    broadcast([&](ISystemSetupManagerNotify* n) { n->setGPIFunctionNotify(param); });
    // A new output function can change the level of an output at once, so the outputs are sent
    // again. An input function has no effect on them.
    if (!param.bIsIn)
        sendGPIOut();
}

// ---- back lights ----

void SystemSetupManager::backLight(const tagSetSystemBackLightParam& param, bool main) {
    // Shared by the main and sub panel setters; main selects the device call, the stored level and
    // the reply.
    if (!registered(param.iClientID))
        return;
    // A missing device controller counts as a failed device call: the client gets an error, but
    // the level is still stored below, and getBackLightInfo will send it to the panel later.
    const bool a =
        mUtilityDeviceController && (main ? mUtilityDeviceController->setMainPanelLCDLevel(param.iLevel)
                                          : mUtilityDeviceController->setSubPanelLCDLevel(param.iLevel));
    ISystemSetup& s = *mSystemSetup;
    const bool ok =
        main ? storeAndSave<int>(s, s.getMainBackLight(), param.iLevel, [&](int v) { s.setMainBackLight(v); })
             : storeAndSave<int>(s, s.getSubBackLight(), param.iLevel, [&](int v) { s.setSubBackLight(v); });
    auto* cb = callbackOf(param.iClientID);
    if (!cb)
        return;
    const int result = a && ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR;
    if (main)
        cb->setMainPanelBackLightCallBack(result);
    else
        cb->setSubPanelBackLightCallBack(result);
}

void SystemSetupManager::setMainPanelBackLight(tagSetSystemBackLightParam param) {
    backLight(param, true);
}
void SystemSetupManager::setSubPanelBackLight(tagSetSystemBackLightParam param) {
    backLight(param, false);
}

void SystemSetupManager::getBackLightInfo(int iClientID) {
    if (!registered(iClientID) || !mSystemSetup)
        return;
    auto* cb = callbackOf(iClientID);
    // Checked before the panels are touched, so a client without a callback causes no change of
    // level.
    if (!cb)
        return;
    tagSystemBackLightParam r;
    r.iClientID = 0;
    r.iMainLevel = mSystemSetup->getMainBackLight();
    r.iSubLevel = mSystemSetup->getSubBackLight();
    // This get also acts: it sends both stored levels to the panels, which brings the devices in
    // line with what the reply reports.
    if (mUtilityDeviceController) {
        mUtilityDeviceController->setSubPanelLCDLevel(r.iSubLevel);
        mUtilityDeviceController->setMainPanelLCDLevel(r.iMainLevel);
    }
    cb->getBackLightInfoCallBack(r);
}

// ---- the "others" page ----

void SystemSetupManager::getSystemOtherInfo(int iClientID) {
    if (!registered(iClientID) || !mSystemSetup)
        return;
    ISystemSetup& s = *mSystemSetup;
    tagSystemOtherParam r;
    r.iClientID = iClientID;
    r.bTitle1AuxClean = s.getIsTitle1On();
    r.bTitle2AuxClean = s.getIsTitle2On();
    r.bLogo1AuxClean = s.getIsLogo1On();
    r.bLogo2AuxClean = s.getIsLogo2On();
    r.bAuxLocked = s.getIsLocked();
    r.bPowerControlAuto = s.getPowerControlAuto();
    // Both function tables are read by the same index, from 0 up to kGPICount - 1, the range
    // setSystemOtherGPIFunction accepts.
    for (unsigned i = 0; i < static_cast<unsigned>(kGPICount); ++i) {
        r.iGPIFunctionIn[i] = s.getGPIFunctionIn(i);
        r.iGPIFunctionOut[i] = s.getGPIFunctionOut(i);
    }
    r.bIsUpper = s.getIsUpper();
    r.bIsGUITallyEnable = s.getIsGUITallyEnable();
    // The rates a take runs, unset ones as their factory rate (the panels show these).
    const svcdata::TransRate left = svcdata::transRate(s, 0), middle = svcdata::transRate(s, 1),
                             right = svcdata::transRate(s, 2);
    // Front carries the whole part and back the tenths: a whole of 1 with tenths of 5 stands for a
    // rate of 1.5.
    r.iLeftRateFront = left.whole;
    r.iLeftRateBack = left.tenths;
    r.iMiddleRateFront = middle.whole;
    r.iMiddleRateBack = middle.tenths;
    r.iRightRateFront = right.whole;
    r.iRightRateBack = right.tenths;
    // The page is answered when the switcher controller is there. Without it the method ends with
    // the record filled but not sent.
    if (!mSwitchDeviceController)
        return;
    // Sends the four stored aux-clean flags to the switcher, so it matches the page about to be
    // shown. Keyers 3 to 6 must map to the flags as they do in auxClean.
    mSwitchDeviceController->setAuxClean(3, 3, r.bTitle1AuxClean);
    mSwitchDeviceController->setAuxClean(3, 4, r.bTitle2AuxClean);
    mSwitchDeviceController->setAuxClean(3, 5, r.bLogo1AuxClean);
    mSwitchDeviceController->setAuxClean(3, 6, r.bLogo2AuxClean);
    if (auto* cb = callbackOf(iClientID))
        cb->getSystemOtherInfoCallBack(r);
}

// ---- cameras, USB, shutdown ----

void SystemSetupManager::getCameraName(int iClientID) {
    if (!registered(iClientID))
        return;
    tagSystemCameraNameID r;
    r.iClientID = iClientID;
    ICameraDevicesController* cameras = ICameraDevicesController::getInstance();
    // Without a camera controller each entry is 0, so the list still has its full length and the
    // client can rely on the count.
    for (int i = 0; i < kCameraNameCount; ++i)
        r.types.push_back(cameras ? cameras->getCameraType(i) : 0);
    // Size of the list in bytes at four bytes for each type: three types would give 12.
    r.iByteLength = static_cast<int>(r.types.size() * 4);
    r.iCount = kCameraNameCount;
    if (auto* cb = callbackOf(iClientID))
        cb->getCameraNameCallBack(r);
}

void SystemSetupManager::resetCamera(int iClientID) {
    if (!registered(iClientID))
        return;
    // Starts the controller's camera initialisation. The client gets no callback for this request,
    // whether or not a controller exists.
    if (ICameraDevicesController* cameras = ICameraDevicesController::getInstance())
        cameras->initializeDeviceCamera();
}

void SystemSetupManager::getUsbDeviceList(int iClientID) {
    if (!registered(iClientID))
        return;
    // The list is always empty, the client-id field included.
    if (auto* cb = callbackOf(iClientID))
        cb->getUsbDeviceListCallBack(tagUsbParam{});
}

void SystemSetupManager::setSystemShutdown(int iClientID) {
    if (!registered(iClientID))
        return;
    // In the back-end the power manager's sequence does it: file jobs stopped, audio muted, the
    // workers (recordings finished) and panels told, then the main thread shuts down and powers off.
    PowerStatus* status = PowerStatus::getInstance();
    // A missing status object or a missing power manager both end up as null and lead to the
    // direct shutdown below.
    if (auto* power = status ? static_cast<PowerManager*>(status->getPowerManagerInstance()) : nullptr) {
        power->powerOff();
        // Sent once powerOff() has returned; the reply says the request was handed over, and
        // success is the one result on this path.
        if (auto* cb = callbackOf(iClientID))
            cb->setSystemShutdownCallBack(SYSTEMSETUP_SUCCESS);
        return;
    }
    // On the direct path nobody else mutes the audio, so it is switched off here, before the
    // shutdown command.
    if (mUtilityDeviceController)
        mUtilityDeviceController->setSystemAudioStatus(false);
    const bool ok = mSystemUtility && mSystemUtility->shutdownSystem();
    if (auto* cb = callbackOf(iClientID))
        cb->setSystemShutdownCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
}

// ---- the service-log list ----

void SystemSetupManager::clearLogResources() {
    mLogMap.clear();
}

void SystemSetupManager::initializeLogList(int iClientID) {
    if (!registered(iClientID))
        return;
    // The list manager is created at the first request and kept for later ones. If there is no
    // data link, it stays null and the client gets no reply.
    if (!mServiceDataListManager && mLinks.data)
        mServiceDataListManager = mLinks.data->newServiceDataList();
    // Emptied before the new scan, so entries of an earlier list do not mix with the new ones. If
    // the scan gives no list, the map stays empty.
    clearLogResources();
    if (!mServiceDataListManager)
        return;
    mServiceDataListManager->initialize(L"/var/log");
    auto* entries = mServiceDataListManager->getServiceList();
    if (!entries)
        return;
    // Null entries are skipped and the others copied, so paging and export work on the map without
    // going back to the list manager.
    for (const auto& entry : *entries)
        if (entry.second)
            mLogMap.emplace(entry.first, *entry.second);
    // Counted from the map and not from the manager's list, so skipped entries are not included
    // and the number fits what getLogList can deliver.
    mLogCount = static_cast<int>(mLogMap.size());
    if (auto* cb = callbackOf(iClientID))
        cb->initializeLogListCallBack(mLogCount);
}

void SystemSetupManager::getLogList(tagLogsTransNum param) {
    if (!registered(param.iClientID))
        return;
    // The negative test comes first, because the cast would turn -1 into a huge number. A position
    // equal to the size is allowed and gives an empty last page.
    if (param.iTransPos < 0 || static_cast<size_t>(param.iTransPos) > mLogMap.size())
        return;
    auto it = mLogMap.begin();
    // Positions count entries in map order, not IDs. Pages fit together as long as
    // initializeLogList does not refill the map between them.
    std::advance(it, param.iTransPos);
    tagLogParam r;
    r.iClientID = param.iClientID;
    r.iTransPos = param.iTransPos;
    // Stops at the end of the map or at the requested number, whichever comes first. A request for
    // zero or fewer entries gives an empty page.
    for (int packed = 0; it != mLogMap.end() && packed < param.iTransNum; ++it, ++packed) {
        tagLogInfoParam item;
        item.iID = it->second.iID;
        item.iFileSize = it->second.iFileSize;
        // The entry's wstrDate serves as the file name shown to the client, and exportLogFiles
        // passes the same field along with the path.
        item.wstrFileName = it->second.wstrDate;
        item.iReserved1 = it->second.iState1;
        item.iReserved2 = it->second.iState2;
        item.iReserved3 = it->second.iState3;
        r.items.push_back(item);
    }
    r.iSendNum = static_cast<int>(r.items.size());
    // With 25 entries, position 10 and 10 requested, 10 are sent and 25 - 10 - 10 = 5 remain, so
    // the client knows to ask again from position 20.
    r.iRemainNum = static_cast<int>(mLogMap.size()) - param.iTransPos - r.iSendNum;
    if (auto* cb = callbackOf(param.iClientID))
        cb->getLogListCallBack(r);
}

// ---- the export ----

void SystemSetupManager::releaseExportThread() {
    // The object stops an export that is still running or waiting for the operator.
    mServiceExportThread.reset();
}

void SystemSetupManager::exportLogFiles(tagLogFileIDList param) {
    if (!registered(param.iClientID))
        return;
    // One export at a time: a thread object left from an earlier export, finished or not, is
    // released before the new one is built.
    if (mServiceExportThread) {
        LOG_EVENT("SystemSetupManager", 103, "last mServiceExportThread has not released", 6);
        releaseExportThread();
    }
    mServiceExportThread = std::make_unique<SystemSetupServiceExportThread>();
    mServiceExportThread->registerFileManager(this);
    // IDs come from the client and are looked up in the current map; an ID that is not there is
    // left out without an error, and the export goes on with the rest.
    for (int id : param.ids) {
        auto it = mLogMap.find(id);
        if (it != mLogMap.end())
            mServiceExportThread->pushExportPath(it->second.wstrPath, it->second.wstrDate);
    }
    mServiceExportThread->setExportTargetPath(param.wstrExportPath);
    mServiceExportThread->setExportDeviceUUID(param.wstrDeviceUUID);
    // Started last: the manager, the file list, the target path and the device must all be set
    // before the thread begins to use them.
    mServiceExportThread->startThread(param.iClientID);
}

// The control calls from here on act on the current export. Without one, or from an unregistered
// client, they do nothing and send no reply.
void SystemSetupManager::exportLogPause(int iClientID) {
    if (registered(iClientID) && mServiceExportThread)
        mServiceExportThread->pauseThread();
}
void SystemSetupManager::exportLogResume(int iClientID) {
    if (registered(iClientID) && mServiceExportThread)
        mServiceExportThread->resumeThread();
}
void SystemSetupManager::exportLogStop(int iClientID) {
    if (!registered(iClientID) || !mServiceExportThread)
        return;
    // Stopped explicitly, then destroyed. The pointer is null afterwards, so a late pause, resume
    // or skip finds no export and is ignored.
    mServiceExportThread->stopThread();
    mServiceExportThread.reset();
}
// Answer to a file that already exists at the target: this one covers the current file, the "all"
// variant the later ones as well.
void SystemSetupManager::exportLogExistErrorOverWriteOne(int iClientID) {
    if (registered(iClientID) && mServiceExportThread)
        mServiceExportThread->overWriteOneFile();
}
void SystemSetupManager::exportLogExistErrorOverWriteAll(int iClientID) {
    if (registered(iClientID) && mServiceExportThread)
        mServiceExportThread->overWriteAllFile();
}
void SystemSetupManager::exportLogExistErrorSkipOne(int iClientID) {
    if (registered(iClientID) && mServiceExportThread)
        mServiceExportThread->skipOneFile();
}
void SystemSetupManager::exportLogExistErrorSkipAll(int iClientID) {
    if (registered(iClientID) && mServiceExportThread)
        mServiceExportThread->skipAllFile();
}
// The disk-full answers use the same skip calls as the file-exists answers, so a change to those
// calls in the export thread affects both kinds of error.
void SystemSetupManager::exportLogDiskFullErrorSkipOne(int iClientID) {
    if (registered(iClientID) && mServiceExportThread)
        mServiceExportThread->skipOneFile();
}
void SystemSetupManager::exportLogDiskFullErrorSkipAll(int iClientID) {
    if (registered(iClientID) && mServiceExportThread)
        mServiceExportThread->skipAllFile();
}

// Progress goes to every registered listener, not just to the client that started the export.
void SystemSetupManager::exportProcessNotify(tagSystemLogExportProcessParam param) {
    broadcast([&](ISystemSetupManagerNotify* n) { n->exportLogNotify(param); });
}

// An export error goes to the one client named by clientID, since it is the one expected to answer
// with overwrite, skip or stop. If its callback is gone, the message is dropped.
void SystemSetupManager::getLogExportError(tagServiceLogErrorMsgParam param, int clientID) {
    if (auto* cb = callbackOf(clientID))
        cb->serviceLogErrorCallBack(param);
}
