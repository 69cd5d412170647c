#include "EmSystem.h"

#include "EmNotify.h"

namespace avsim {

J4_RESULT EmSystem::GetResourceInfo(_J4AvioResource*) {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::GetVersion(std::vector<std::string>* pList) {
    if (!pList)
        return J4_ERR_INVALID_ARGUMENT;
    pList->push_back("Version String Const by Em1\n");
    return J4_SUCCESS;
}
J4_RESULT EmSystem::GetVersion2(std::vector<std::string>*) {
    return J4_SUCCESS;
}
EmSystem::~EmSystem() {
    EmNotify::registerFor(this, nullptr, nullptr);
}
J4_RESULT EmSystem::ReportNotification(CALLBACKFUNC func, PCALLBACKPARAM param) {
    EmNotify::registerFor(this, func, param);
    return J4_SUCCESS;
}
J4_RESULT EmSystem::SetFlashUpdateBus() {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::SetZqmPpcBus() {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::ReadFlashData(unsigned char*, int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::UpdateFlashData(unsigned char*, int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::RdEeprom(unsigned char*, int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::WrEeprom(unsigned char*, int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::SetSerialNo(int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::RdComposite(unsigned char*, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::ResetBoard() {
    return J4_SUCCESS;
}
// Initialised with the force flag, the boards take the format as the card's system format (as the card
// library keeps it); the ports report what they carry in it.
J4_RESULT EmSystem::InitialiseBoard(int, int format, int force) {
    if (force != 0)
        EmNotify::setSystemFormat(format);
    return J4_SUCCESS;
}
J4_RESULT EmSystem::SetSystemTC(cmn::timecode) {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::GetTimeCode(cmn::timecode*) {
    return J4_SUCCESS;
}
J4_RESULT EmSystem::SetFsync(CALLBACKFUNC, PCALLBACKPARAM, int) {
    return J4_SUCCESS;
}
IZaz142Util* EmSystem::GetDebugIf() {
    return nullptr;
}
J4_RESULT EmSystem::InitializeBoard() {
    return J4_SUCCESS;
}

} // namespace avsim
