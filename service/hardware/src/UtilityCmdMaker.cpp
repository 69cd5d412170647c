#include <svchardware/UtilityCmdMaker.h>

#include <cstdint>
#include <initializer_list>

namespace {

bool words(unsigned char* buf, int& len, std::initializer_list<uint32_t> ws) {
    if (!buf) {
        len = 0;
        return false;
    }
    int i = 0;
    for (uint32_t w : ws) {
        buf[i++] = static_cast<unsigned char>(w >> 24);
        buf[i++] = static_cast<unsigned char>(w >> 16);
        buf[i++] = static_cast<unsigned char>(w >> 8);
        buf[i++] = static_cast<unsigned char>(w);
    }
    len = i;
    return true;
}

bool refuse(unsigned char* buf, int& len) {
    if (!buf)
        len = 0;
    return false;
}

} // namespace

bool UtilityCmdMaker::makePanelLCDCmd(unsigned char* buf, int& len, int panel, int level) {
    long long value;
    if (panel == 0)
        value = static_cast<long long>(static_cast<double>(static_cast<float>(level)) * 10.42 + 5.0);
    else if (panel == 1)
        value = static_cast<long long>(level) * 10 + 16;
    else
        return refuse(buf, len);
    if (value > 255)
        value = 255;
    return words(buf, len, {1u, static_cast<uint32_t>(panel), static_cast<uint32_t>(value)});
}

bool UtilityCmdMaker::makeSystemTimeCodeCmd(unsigned char* buf, int& len,
                                            const SystemSetupDef::tagSystemSystemSetupDate& d,
                                            const SystemSetupDef::tagSystemSystemSetupTime& t) {
    auto two = [](int v) { return v >= 0 && v < 100; };
    if (d.iYear < 2000 || !two(d.iMonth) || !two(d.iDay) || !two(t.iHours) || !two(t.iMinutes) ||
        !two(t.iSeconds))
        return refuse(buf, len);
    uint32_t time =
        (decimalToHex(t.iHours) << 16) | (decimalToHex(t.iMinutes) << 8) | decimalToHex(t.iSeconds);
    uint32_t date =
        (decimalToHex((d.iYear - 2000) % 100) << 16) | (decimalToHex(d.iMonth) << 8) | decimalToHex(d.iDay);
    return words(buf, len, {2u, time, date});
}

bool UtilityCmdMaker::makeSystemAudioCmd(unsigned char* buf, int& len, bool flag) {
    return words(buf, len, {3u, flag ? 0u : 1u});
}

bool UtilityCmdMaker::makeGPIOCmd(unsigned char* buf, int& len, int value) {
    return words(buf, len, {4u, static_cast<uint32_t>(value & 0x0F)});
}
