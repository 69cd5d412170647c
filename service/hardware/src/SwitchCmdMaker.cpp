#include <svchardware/SwitchCmdMaker.h>

#include <cstring>
#include <initializer_list>

namespace {

// Copies a built body out: the count byte is the body length - 2.
bool emit(unsigned char* buf, int& len, std::initializer_list<int> bytes) {
    if (!buf) {
        len = 0;
        return false;
    }
    int i = 0;
    for (int b : bytes)
        buf[i++] = static_cast<unsigned char>(b & 0xFF);
    buf[1] = static_cast<unsigned char>(i - 2);
    len = i;
    return true;
}

bool refuse(unsigned char* buf, int& len) {
    if (!buf)
        len = 0;
    return false;
}

int hi(int v) {
    return (v >> 8) & 0xFF;
}
int lo(int v) {
    return v & 0xFF;
}

} // namespace

unsigned char SwitchCmdMaker::getEffectAddrValue(int area) {
    static const unsigned char t[] = {0x00, 0x01, 0x03, 0x20, 0x14};
    return area >= 0 && area < 5 ? t[area] : 0x00;
}
unsigned char SwitchCmdMaker::getKeyAnalogKeyNo(int keyer) {
    static const unsigned char t[] = {0xE2, 0xE6, 0xEA, 0xEE};
    return keyer >= 1 && keyer <= 4 ? t[keyer - 1] : 0xE2;
}
unsigned char SwitchCmdMaker::getChromakeyKeyNo(int keyer) {
    return static_cast<unsigned char>(keyer >= 1 && keyer <= 4 ? 0xD0 + keyer - 1 : 0xD0);
}
unsigned char SwitchCmdMaker::getEffectImaproNo(int keyer) {
    return keyer == 1 ? 0xD8 : 0xD9;
}
bool SwitchCmdMaker::getXpidValue(int xpid, unsigned char& code) {
    static const unsigned char t[] = {1, 2, 3, 4, 5, 6, 24, 23, 9, 11, 13, 15, 17, 19, 22};
    if (xpid < 0)
        return false;
    code = xpid <= 14 ? t[xpid] : 24;
    return true;
}
unsigned char SwitchCmdMaker::getTransitionKeyerCode(int keyer) {
    static const unsigned char t[] = {0, 1, 2, 3, 4, 8, 9};
    return keyer >= 0 && keyer <= 6 ? t[keyer] : 0;
}

bool SwitchCmdMaker::makeXptCmd(unsigned char* buf, int& len, int keyer, int xpid, int area) {
    static const unsigned char blocks[] = {0x81, 0x87, 0x8D, 0x89, 0x8B};
    unsigned char x;
    if (!getXpidValue(xpid, x))
        return refuse(buf, len);
    int b = keyer >= 0 && keyer <= 4 ? blocks[keyer] : 0x00;
    return emit(buf, len, {0x03, 0, getEffectAddrValue(area), b, 0x00, x});
}
bool SwitchCmdMaker::makeXptFGSrcCmd(unsigned char* buf, int& len, int keyer, int xpid, int area) {
    unsigned char x;
    if (!getXpidValue(xpid, x))
        return refuse(buf, len);
    int b = keyer == 1 ? 0x88 : keyer == 2 ? 0x8E : 0x00;
    return emit(buf, len, {0x03, 0, getEffectAddrValue(area), b, 0x00, x});
}
bool SwitchCmdMaker::makeAuxXptCmd(unsigned char* buf, int& len, int xpid) {
    unsigned char x;
    if (!getXpidValue(xpid, x))
        return refuse(buf, len);
    return emit(buf, len, {0x03, 0, 0x03, 0x80, 0x00, x});
}
bool SwitchCmdMaker::makeKeyAnalogCmd(unsigned char* buf, int& len, int value, int id, int keyer, int area) {
    static const unsigned char p[] = {0x8F, 0x98, 0x9C, 0xA8, 0xA9, 0xAA, 0xAB};
    int param = id >= 0 && id <= 6 ? p[id] : 0x12;
    return emit(buf, len,
                {0x03, 0, getEffectAddrValue(area), getKeyAnalogKeyNo(keyer), param, hi(value), lo(value)});
}
bool SwitchCmdMaker::makeKeyMaskCmd(unsigned char* buf, int& len, bool flag, int keyer, int area) {
    return emit(buf, len, {0x03, 0, getEffectAddrValue(area), getKeyAnalogKeyNo(keyer), 0x12, flag});
}
bool SwitchCmdMaker::makeKeyTypeCmd(unsigned char* buf, int& len, int keyType, int keyer, int area) {
    return emit(
        buf, len,
        {0x03, 0, getEffectAddrValue(area), getKeyAnalogKeyNo(keyer), 0x05, keyType == 1 ? 0x04 : 0x01});
}
bool SwitchCmdMaker::makeChromakeyAnalogCmd(unsigned char* buf, int& len, int value, int id, int keyer,
                                            int area) {
    static const unsigned char p[] = {0x89, 0x8A, 0x8C, 0x8B, 0x8F, 0x98, 0x99, 0xAB, 0xAC};
    int param = id >= 0 && id <= 8 ? p[id] : 0x00;
    return emit(buf, len,
                {0x03, 0, getEffectAddrValue(area), getChromakeyKeyNo(keyer), param, hi(value), lo(value)});
}
bool SwitchCmdMaker::makeChromakeyColorCancelCmd(unsigned char* buf, int& len, bool flag, int keyer,
                                                 int area) {
    return emit(buf, len, {0x03, 0, getEffectAddrValue(area), getChromakeyKeyNo(keyer), 0x03, flag});
}
bool SwitchCmdMaker::makeChromakeyMixModeCmd(unsigned char* buf, int& len, bool flag, int keyer, int area) {
    return emit(buf, len, {0x03, 0, getEffectAddrValue(area), getChromakeyKeyNo(keyer), 0x0B, flag});
}
bool SwitchCmdMaker::makeChromakeyWindowCmd(unsigned char* buf, int& len, bool flag, int keyer, int area) {
    return emit(buf, len, {0x03, 0, getEffectAddrValue(area), getChromakeyKeyNo(keyer), 0x05, flag});
}
bool SwitchCmdMaker::makeChromakeyActiveCmd(unsigned char* buf, int& len, bool flag, int keyer, int area) {
    return emit(buf, len, {0x03, 0, getEffectAddrValue(area), getChromakeyKeyNo(keyer), 0x0A, flag});
}
bool SwitchCmdMaker::makeLogoPosition(unsigned char* buf, int& len, int logoNo, int value, int position,
                                      int area) {
    if (position != 0 && position != 1)
        return refuse(buf, len);
    return emit(buf, len,
                {0x03, 0, getEffectAddrValue(area), logoNo == 0 ? 0xF5 : 0xF9, position == 0 ? 0x8F : 0x98,
                 hi(value), lo(value)});
}
bool SwitchCmdMaker::makeKeySetup(unsigned char* buf, int& len, bool flag, int keyer) {
    int s = keyer == 3 ? 0x03 : keyer == 4 ? 0x04 : keyer == 5 ? 0x08 : keyer == 6 ? 0x09 : -1;
    if (s < 0)
        return refuse(buf, len);
    return emit(buf, len, {0x03, 0, 0x20, 0x92, 0x0D, 0x00, 0x01, s, flag});
}
bool SwitchCmdMaker::makeSwitcherOutFixedCmd(unsigned char* buf, int& len, int videoSource, int outFixed) {
    static const unsigned char o[] = {0x01, 0x00, 0x02, 0x03, 0x04};
    if (outFixed < 0 || outFixed > 4 || (videoSource != 0 && videoSource != 1))
        return refuse(buf, len);
    return emit(buf, len, {0x03, 0, 0x20, 0xB3, o[outFixed], videoSource});
}
bool SwitchCmdMaker::makeAuxAssignCmd(unsigned char* buf, int& len, int auxType) {
    static const unsigned char t[] = {0x00, 0x01, 0x02, 0x04};
    if (auxType < 0 || auxType > 3)
        return refuse(buf, len);
    return emit(buf, len, {0x03, 0, 0x20, 0xB4, 0x01, 0x09, t[auxType]});
}
bool SwitchCmdMaker::makeVideoFormatCmd(unsigned char* buf, int& len, int format) {
    if (format != 0 && format != 1)
        return refuse(buf, len);
    return emit(buf, len, {0x03, 0, 0x20, 0x90, 0x06, 0x00, format == 0 ? 0x01 : 0x02, 0x00});
}
bool SwitchCmdMaker::makeFrameMemoryCmd(unsigned char* buf, int& len, int a, int b) {
    return emit(buf, len, {0x03, 0, 0x14, 0xA0, a, 0x80, 0x00, 0x00, b});
}
bool SwitchCmdMaker::makeImaproRszMatteCmd(unsigned char* buf, int& len, int value, int matteId, int keyer,
                                           int area) {
    int s = matteId == 1 ? 0x01 : matteId == 2 ? 0x02 : 0x00;
    return emit(buf, len,
                {0x03, 0, getEffectAddrValue(area), getEffectImaproNo(keyer), 0x78, s, hi(value), lo(value)});
}
bool SwitchCmdMaker::makeImaproRszAnalogCmd(unsigned char* buf, int& len, int value, int analogId, int keyer,
                                            int area) {
    static const unsigned char t[] = {0x1A, 0x1B, 0x1C, 0x1D, 0xA0, 0xA2};
    int s = analogId >= 0 && analogId <= 5 ? t[analogId] : 0x00;
    return emit(buf, len,
                {0x03, 0, getEffectAddrValue(area), getEffectImaproNo(keyer), 0x68, s, hi(value), lo(value)});
}
bool SwitchCmdMaker::makeImaproRszStatusCmd(unsigned char* buf, int& len, int status, int keyer, int area) {
    int s = status == 0 ? 0x01 : status == 1 ? 0x41 : status == 2 ? 0x42 : 0x00;
    return emit(buf, len, {0x03, 0, getEffectAddrValue(area), getEffectImaproNo(keyer), 0x28, 0xFF, s});
}
bool SwitchCmdMaker::makeImaproRszPushButtonCmd(unsigned char* buf, int& len, bool flag, int id, int keyer,
                                                int area) {
    int s = id == 1 ? 0x16 : id == 2 ? 0xC0 : 0x00;
    return emit(buf, len, {0x03, 0, getEffectAddrValue(area), getEffectImaproNo(keyer), 0x18, s, flag});
}
bool SwitchCmdMaker::makeImaproRszJoystickCmd(unsigned char* buf, int& len, float value, int id, int keyer,
                                              int area) {
    static const unsigned char t[] = {0x28, 0x50, 0x54, 0x70, 0x74};
    int s = id >= 0 && id <= 4 ? t[id] : 0x00;
    unsigned int bits;
    std::memcpy(&bits, &value, sizeof bits);
    return emit(buf, len,
                {0x03, 0, getEffectAddrValue(area), getEffectImaproNo(keyer), 0x48, s,
                 static_cast<int>(bits >> 24), static_cast<int>(bits >> 16), static_cast<int>(bits >> 8),
                 static_cast<int>(bits)});
}
bool SwitchCmdMaker::makeTransitionTypeCmd(unsigned char* buf, int& len, int keyer, int type) {
    int m = type == 0 ? 0x02 : type == 1 ? 0x04 : type == 2 ? 0x14 : 0x00;
    return emit(buf, len, {0x03, 0, 0x00, 0x91, getTransitionKeyerCode(keyer), 0x00, m});
}
bool SwitchCmdMaker::makeNextTransitionCmd(unsigned char* buf, int& len,
                                           const SWITCHER_DEVICE::tagNextTransitionStatus& s) {
    int bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= s.flags[i] ? (1 << i) : 0;
    return emit(buf, len, {0x03, 0, 0x00, 0x90, bits});
}
bool SwitchCmdMaker::makeAutoTransitionCmd(unsigned char* buf, int& len, int keyer, int rate) {
    // The hundreds go as a plain byte, so 25599 frames is the longest rate the body can carry.
    if (rate < 0 || rate / 100 > 0xFF)
        return refuse(buf, len);
    int d = ((rate % 100) / 10) * 16 + rate % 10;
    return emit(buf, len, {0x03, 0, 0x00, 0x96, getTransitionKeyerCode(keyer), rate / 100, d});
}
bool SwitchCmdMaker::makeWipePatternCmd(unsigned char* buf, int& len, int pattern) {
    return emit(buf, len, {0x03, 0, 0x00, 0x9B, 0x00, 0x00, pattern});
}
bool SwitchCmdMaker::makeCopyKeyerCmd(unsigned char* buf, int& len, int keyer) {
    static const unsigned char t[] = {0x12, 0x13, 0x14, 0x15, 0x17, 0x18};
    int n = keyer >= 1 && keyer <= 6 ? t[keyer - 1] : 0x00;
    return emit(buf, len, {0x03, 0, 0x20, 0x83, 0x02, 0x02, n, 0x01, n});
}
bool SwitchCmdMaker::makeKeyerOnOffCmd(unsigned char* buf, int& len, bool on,
                                       const SWITCHER_DEVICE::tagKeyerStatus& s, int area) {
    int mask = (s.bTitle1 ? 0x04 : 0) | (s.bTitle2 ? 0x08 : 0) | (s.bLogo1 ? 0x20 : 0) |
               (s.bLogo2 ? 0x40 : 0) | (s.bKey1 ? 0x01 : 0) | (s.bKey2 ? 0x02 : 0);
    return emit(buf, len, {0x03, 0, getEffectAddrValue(area), 0x9E, 0x0C, mask, on});
}
bool SwitchCmdMaker::makeKeyPriorityCmd(unsigned char* buf, int& len, bool reverse, unsigned value,
                                        int area) {
    return emit(buf, len,
                {0x03, 0, getEffectAddrValue(area), 0x9E, 0x03, reverse ? 0x00 : 0x01,
                 static_cast<int>(value & 0xFF)});
}
