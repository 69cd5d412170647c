#include <svchardware/UtilityDeviceController.h>

#include <svchardware/IHardwareControlThread.h>
#include <svchardware/UtilityCmdMaker.h>
#include <svchardware/ZQMCmdMaker.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <atomic>
#include <string>
#include <sys/time.h>
#include <syslog.h>

void UtilityControlCommand::execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control) {
    if (!mData || !control)
        return;
    LOG_EVENT(Module_Utility, 103,
              L"Utility ->" + CommonFunction::commandToWstring(reinterpret_cast<unsigned char*>(mData) + 9,
                                                               static_cast<int>(mDataSize) - 11),
              LOG_INFO);
    timeval tv{};
    gettimeofday(&tv, nullptr);
    control->SetUtilityControl(mData, static_cast<int>(mDataSize));
    LOG_EVENT(Module_Utility, 103,
              L"sec = " + std::to_wstring(tv.tv_sec) + L" usec = " + std::to_wstring(tv.tv_usec), LOG_INFO);
}

UtilityControlCommand* UtilityCommandMaker::createCommand(UtilityCommandType type, _MCSCommonProtocol* packet,
                                                          int length) {
    auto* c = new UtilityControlCommand;
    c->mType = type;
    c->mData = packet;
    c->mDataSize = length > 0 ? static_cast<uint32_t>(length) : 0;
    return c;
}

namespace {
LazySingleton<UtilityDeviceController> gUtility;
std::atomic<IUtilityDeviceController*> gUtilityReplacement{nullptr};

template <class Make> bool one(Make make) {
    unsigned char body[30] = {};
    int n = 0;
    if (!make(body, n))
        return false;
    UtilityDeviceController::makeUtilityCmdPackage(UTILITY_COMMAND_PACKET, body, n);
    return true;
}
} // namespace

IUtilityDeviceController* IUtilityDeviceController::getInstance() {
    if (IUtilityDeviceController* r = gUtilityReplacement.load(std::memory_order_acquire))
        return r;
    return UtilityDeviceController::getInstance();
}
void IUtilityDeviceController::cleanUp() {
    UtilityDeviceController::cleanUp();
}
void IUtilityDeviceController::setInstanceForTest(IUtilityDeviceController* replacement) {
    gUtilityReplacement.store(replacement, std::memory_order_release);
}
UtilityDeviceController* UtilityDeviceController::getInstance() {
    return gUtility.get([] { return new UtilityDeviceController(); });
}
void UtilityDeviceController::cleanUp() {
    gUtility.reset();
}

void UtilityDeviceController::makeUtilityCmdPackage(UtilityCommandType type, const unsigned char* body,
                                                    int n) {
    auto* packet = new _MCSCommonProtocol();
    int length = 0;
    ZQMCmdMaker::makeUtilityCmd(packet, length, body, n);
    UtilityControlCommand* command = UtilityCommandMaker::createCommand(type, packet, length);
    if (IHardwareControlThread* t = IHardwareControlThread::getInstance())
        t->addUtilityCommand(command);
    else
        delete command;
}

bool UtilityDeviceController::setMainPanelLCDLevel(int level) {
    return one([&](unsigned char* b, int& n) { return UtilityCmdMaker::makeMainPanelLCDCmd(b, n, level); });
}
bool UtilityDeviceController::setSubPanelLCDLevel(int level) {
    return one([&](unsigned char* b, int& n) { return UtilityCmdMaker::makeSubPanelLCDCmd(b, n, level); });
}
bool UtilityDeviceController::setSystemTimeCode(SystemSetupDef::tagSystemSystemSetupDate date,
                                                SystemSetupDef::tagSystemSystemSetupTime time) {
    return one(
        [&](unsigned char* b, int& n) { return UtilityCmdMaker::makeSystemTimeCodeCmd(b, n, date, time); });
}
bool UtilityDeviceController::setSystemAudioStatus(bool on) {
    return one([&](unsigned char* b, int& n) { return UtilityCmdMaker::makeSystemAudioCmd(b, n, on); });
}
bool UtilityDeviceController::setGPIOData(int value) {
    // The outputs are levels the board holds until it is given others: each NEXT and PGM update asks for
    // them, and at a start six updates in a row asked for the same ones.
    const int levels = value & 0x0F;
    if (mGPIOLevels.exchange(levels) == levels)
        return true;
    return one([&](unsigned char* b, int& n) { return UtilityCmdMaker::makeGPIOCmd(b, n, value); });
}
bool UtilityDeviceController::getVersion(std::vector<std::string>* list) {
    IHardwareControlThread* t = IHardwareControlThread::getInstance();
    return t && t->getVersion(list);
}
bool UtilityDeviceController::getVersion2(std::vector<std::string>* list) {
    IHardwareControlThread* t = IHardwareControlThread::getInstance();
    return t && t->getVersion2(list);
}
