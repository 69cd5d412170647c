#include <svchardware/ZQMCmdMaker.h>

#include <cstring>

int ZQMCmdMaker::MCSMakeCmnCmd(_MCSCommonProtocol* packet, const MCS_COMMON_ID_SET& ids,
                               const unsigned char* body, int n) {
    if (n < 0)
        return -1;
    return mcs::buildFrame(packet, ids, body, static_cast<std::size_t>(n));
}

namespace {
bool frame(_MCSCommonProtocol* packet, int& length, const MCS_COMMON_ID_SET& ids, const unsigned char* body,
           int n) {
    int size = ZQMCmdMaker::MCSMakeCmnCmd(packet, ids, body, n);
    length = size > 0 ? size : 0;
    return size > 0;
}
} // namespace

bool ZQMCmdMaker::makeSwitchCmd(_MCSCommonProtocol* packet, int& length, const unsigned char* body, int n) {
    return frame(packet, length, mcs::IDS_SWITCHER, body, n);
}
bool ZQMCmdMaker::makeAudioCmd(_MCSCommonProtocol* packet, int& length, const unsigned char* body, int n) {
    return frame(packet, length, mcs::IDS_AUDIO, body, n);
}
bool ZQMCmdMaker::makeCameraCmd(_MCSCommonProtocol* packet, int& length, const unsigned char* body, int n) {
    return frame(packet, length, mcs::IDS_CAMERA, body, n);
}
bool ZQMCmdMaker::makeUtilityCmd(_MCSCommonProtocol* packet, int& length, const unsigned char* body, int n) {
    return frame(packet, length, mcs::IDS_UTILITY, body, n);
}

int BaseCmdMaker::copyCmd(unsigned char* destination, const unsigned char* templ) {
    if (!destination || !templ)
        return -1;
    std::memcpy(destination, templ + 1, templ[0]);
    return templ[0];
}

int BaseCmdMaker::copyCmdBody(unsigned char* destination, const unsigned char* source, int n) {
    if (!destination || !source || n < 0)
        return -1;
    std::memcpy(destination, source, static_cast<std::size_t>(n));
    return n;
}

void BaseCmdMaker::setByteValue(unsigned char* buffer, int position, int value) {
    buffer[position] = static_cast<unsigned char>(value & 0xFF);
}

void BaseCmdMaker::setByteValueL(unsigned char* buffer, int position, int value) {
    buffer[position] = static_cast<unsigned char>((buffer[position] & 0xF0) | (value & 0x0F));
}

void BaseCmdMaker::setDoubleByteValue(unsigned char* buffer, int position, int value) {
    buffer[position] = static_cast<unsigned char>((value & 0xFF) >> 4);
    buffer[position + 1] = static_cast<unsigned char>(value & 0x0F);
}
