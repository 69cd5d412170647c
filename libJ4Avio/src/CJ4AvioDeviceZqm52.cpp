// The ZQM-52 switcher board: video kinds, frame-memory and logo stores, the switcher's control packets
// and file transfers, and its detailed version lines.
#include "CJ4AvioCore.h"

#include "AvioLog.h"
#include "CPacketPool.h"
#include "IZaz142Ctrl.h"
#include "MngSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

using j4avio::avioLog;
using j4avio::line;
using j4avio::sprintf_s;

namespace J4Avio {

namespace {
struct Kind {
    int index;
    std::uint32_t capability;
    std::uint8_t direction;
    int path;   // receive path value, -1 none
    int resize; // resize mode value; for the outputs the bits ORed into the caller's
};
const Kind kKinds[] = {
    {2, J4RSC_CLEANGUI, J4RSC_DIR_INPUT, 1, 1},  {3, J4RSC_PGMGUI, J4RSC_DIR_INPUT, 0, 0},
    {4, J4RSC_STREAMING, J4RSC_DIR_INPUT, 2, 2}, {6, J4RSC_FRAME_MEM, J4RSC_DIR_OUTPUT, -1, 4},
    {7, J4RSC_LOGO, J4RSC_DIR_OUTPUT, -1, 5},    {8, J4RSC_HPS, J4RSC_DIR_OUTPUT, -1, 6},
    {9, J4RSC_HPSGUI, J4RSC_DIR_INPUT, 3, 3},
};

const Kind* kindOfIndex(int index) {
    for (const auto& k : kKinds)
        if (k.index == index)
            return &k;
    return nullptr;
}
const Kind* kindOfCapability(std::uint32_t capability) {
    for (const auto& k : kKinds)
        if (k.capability == capability)
            return &k;
    return nullptr;
}

} // namespace

CJ4AvioDevicePxd304* CJ4AvioDeviceZqm52::create() const {
    return new CJ4AvioDeviceZqm52(m_slot, m_core);
}

const _J4AvioResource* CJ4AvioDeviceZqm52::table(int* rows) const {
    *rows = 10;
    return Zqm52ResourceTable;
}

boost::shared_ptr<IJ4AvioControl> CJ4AvioDeviceZqm52::OpenControlResource(_J4AvioResource* pItem) {
    return handOut<IJ4AvioControl>(openBound(pItem, false, "OpenControlResource", false));
}

boost::shared_ptr<IJ4AvioVideo> CJ4AvioDeviceZqm52::OpenVideoResource(_J4AvioResource* pItem) {
    if (!pItem || pItem->slotNumber != m_slot) {
        avioLog(LOG_WARNING, "AVIO %03d:%s(ZQM52) slot %d pItem %p %d", 325, "OpenVideoResource", m_slot,
                static_cast<void*>(pItem), pItem ? pItem->slotNumber : -1);
        return boost::shared_ptr<IJ4AvioVideo>();
    }
    const Kind* k = kindOfCapability(pItem->capability);
    if (!k)
        k = kindOfIndex(pItem->index);
    if (!k) {
        avioLog(LOG_WARNING, "AVIO %03d:%s(ZQM52) capability %x index %d", 325, "OpenVideoResource",
                pItem->capability, pItem->index);
        return boost::shared_ptr<IJ4AvioVideo>();
    }
    if (k->index == 6 && pItem->portNumber > 0x0F) {
        avioLog(LOG_WARNING, "AVIO %03d:%s(ZQM52) FrameMemory port %x", 325, "OpenVideoResource",
                pItem->portNumber);
        return boost::shared_ptr<IJ4AvioVideo>();
    }
    if (k->index == 7 && pItem->portNumber > 0x03) {
        avioLog(LOG_WARNING, "AVIO %03d:%s(ZQM52) Logo port %x", 325, "OpenVideoResource", pItem->portNumber);
        return boost::shared_ptr<IJ4AvioVideo>();
    }
    _J4AvioResource record = *pItem;
    record.index = static_cast<std::uint8_t>(k->index);
    record.direction = k->direction;
    record.capability = k->capability;
    return handOut<IJ4AvioVideo>(openBound(&record, true, "OpenVideoResource", false));
}

// ---------------------------------------------------------------------------------------------------
// Video

J4_RESULT CJ4AvioDeviceZqm52::ConfigVideoFormat(int video, int select, int port) {
    const std::uint32_t words[3] = {static_cast<std::uint32_t>(video), static_cast<std::uint32_t>(select),
                                    static_cast<std::uint32_t>(port)};
    return sendCommand(0x2027, words, 3);
}

J4_RESULT CJ4AvioDeviceZqm52::StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo,
                                              int rxOpt, int bbPort, int, int auPort, int timeCode,
                                              int boardTime) {
    if (!m_util)
        return J4_ERR_NOT_READY;
    const Kind* k = kindOfIndex(m_resource.index);
    if (!k || k->path < 0)
        return J4_ERR_NO_RX_PATH;
    return startRx(func, param, ticketNo, rxOpt, bbPort, k->path, auPort, timeCode, boardTime, true);
}

J4_RESULT CJ4AvioDeviceZqm52::ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) {
    if (!m_util)
        return J4_ERR_NOT_READY;
    const Kind* k = kindOfIndex(m_resource.index);
    if (!k)
        return J4_ERR_NO_RX_PATH;
    const int mode = k->path >= 0 ? k->resize : (portBit | k->resize);
    return m_util->ConfigResizeMode(mode, ratio, filter, option, path);
}

J4_RESULT CJ4AvioDeviceZqm52::ConfigFrameMemorySetting(int n, int a, int b, int c, int d, int e) {
    if (n < 0 || n > 3)
        return J4_ERR_INVALID_ARGUMENT;
    const std::uint32_t words[6] = {1u << n,
                                    static_cast<std::uint32_t>(a),
                                    static_cast<std::uint32_t>(b),
                                    static_cast<std::uint32_t>(c),
                                    static_cast<std::uint32_t>(d),
                                    static_cast<std::uint32_t>(e)};
    return sendCommand(0xA001, words, 6);
}

J4_RESULT CJ4AvioDeviceZqm52::ConfigLOGOSetting(int n, int a, int b, int c, int d, int e) {
    if (n < 0 || n > 1)
        return J4_ERR_INVALID_ARGUMENT;
    const std::uint32_t words[6] = {16u << n,
                                    static_cast<std::uint32_t>(a),
                                    static_cast<std::uint32_t>(b),
                                    static_cast<std::uint32_t>(c),
                                    static_cast<std::uint32_t>(d),
                                    static_cast<std::uint32_t>(e)};
    return sendCommand(0xA001, words, 6);
}

J4_RESULT CJ4AvioDeviceZqm52::upload(unsigned char* data, int size, std::uint32_t address, int n,
                                     std::uint32_t code) {
    if (size == 0 || !data)
        return J4_ERR_INVALID_ARGUMENT;
    IZaz142Base* b = m_util ? m_util->GetBase() : nullptr;
    if (!ctrl() || !b)
        return J4_ERR_NOT_READY;
    int r = b->WriteDataToPciFromPc(data, static_cast<int>(address), size, 0);
    if (r != 0)
        return r;
    const std::uint32_t words[2] = {address, static_cast<std::uint32_t>(n)};
    return sendCommand(code, words, 2);
}

J4_RESULT CJ4AvioDeviceZqm52::SetFrameMemoryData(unsigned char* data, int size, int*, int n) {
    // Four frame memories: any other number would name memory outside the stores.
    if (n < 0 || n > 3)
        return J4_ERR_INVALID_ARGUMENT;
    return upload(data, size, frameMemoryAddress(n), n, 0xA002);
}

J4_RESULT CJ4AvioDeviceZqm52::SetLOGOData(unsigned char* data, int size, int*, int n) {
    if (n < 0 || n > 1)
        return J4_ERR_INVALID_ARGUMENT;
    return upload(data, size, logoAddress(n), n, 0xA004);
}

J4_RESULT CJ4AvioDeviceZqm52::scan(std::uint32_t selector, int value, std::uint32_t code) {
    IZaz142Base* b = m_util ? m_util->GetBase() : nullptr;
    if (!ctrl() || !b)
        return J4_ERR_NOT_READY;
    const std::uint32_t words[6] = {selector, static_cast<std::uint32_t>(value), 0, 0, 0, 0};
    return sendCommand(code, words, 6);
}

J4_RESULT CJ4AvioDeviceZqm52::SetScanFrameMemory(int n, int value) {
    return scan(1u << (n & 31), value, 0xA003);
}

J4_RESULT CJ4AvioDeviceZqm52::SetScanLOGO(int n, int value) {
    return scan(1u << ((n + 4) & 31), value, 0xA005);
}

// ---------------------------------------------------------------------------------------------------
// Control packets

J4_RESULT CJ4AvioDeviceZqm52::controlPacket(_MCSCommonProtocol* packet, int length, std::uint32_t code,
                                            bool answer) {
    // A transfer is length rounded down to a word, plus one word, and must stay inside the record.
    if (length <= 0 || !packet || length > MAX_PACKET_LENGTH)
        return J4_ERR_INVALID_ARGUMENT;
    IZaz142Ctrl* c = ctrl();
    if (!c)
        return J4_ERR_NOT_READY;
    const unsigned transfer = (static_cast<unsigned>(length) & ~3u) + 4u;
    _conv_cpy32(packet, packet, transfer);
    CMDHEAD h{16u + transfer, code, 0xFFFFFFFFu, 0xFFFFFFFFu};
    if (answer)
        return c->getMcsPacket(&h, packet, transfer);
    return c->sendTransparent(&h, packet, transfer);
}

J4_RESULT CJ4AvioDeviceZqm52::SetAudioControl(_MCSCommonProtocol* packet, int length) {
    return controlPacket(packet, length, 0xA101, false);
}
J4_RESULT CJ4AvioDeviceZqm52::SetVideoControl(_MCSCommonProtocol* packet, int length) {
    return controlPacket(packet, length, 0xA201, false);
}
J4_RESULT CJ4AvioDeviceZqm52::SetCameraControl(_MCSCommonProtocol* packet, int length) {
    return controlPacket(packet, length, 0xA401, false);
}
J4_RESULT CJ4AvioDeviceZqm52::SetUtilityControl(_MCSCommonProtocol* packet, int length) {
    return controlPacket(packet, length, 0xA601, false);
}
J4_RESULT CJ4AvioDeviceZqm52::GetUtilityControl(_MCSCommonProtocol* packet, int length) {
    return controlPacket(packet, length, 0xA601, true);
}

J4_RESULT CJ4AvioDeviceZqm52::fileTransfer(_MCSCommonProtocol* packet, int length, unsigned char* data,
                                           int size, bool toBoard) {
    if (length <= 0 || !packet)
        return J4_ERR_INVALID_ARGUMENT;
    IZaz142Ctrl* c = ctrl();
    if (!c)
        return J4_ERR_NOT_READY;
    const unsigned transfer = (static_cast<unsigned>(length) & ~3u) + 4u;
    if (transfer > 20)
        return J4_ERR_NOT_READY;
    if (size < 0 || (size > 0 && !data))
        return J4_ERR_INVALID_ARGUMENT;
    IZaz142Base* b = c->GetBaseApi();
    if (!b)
        return J4_ERR_NOT_READY;
    _conv_cpy32(packet, packet, transfer);
    std::uint32_t body[7] = {FILE_AREA, static_cast<std::uint32_t>(size), 0, 0, 0, 0, 0};
    memcpy(&body[2], packet, transfer);
    CMDHEAD h{44, toBoard ? 0xA501u : 0xA502u, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const int rounded = static_cast<int>(j4avio::roundUp1024(static_cast<std::uint32_t>(size)));
    if (toBoard) {
        int r = b->WriteDataToPciFromPc(data, static_cast<int>(FILE_AREA), rounded, 0);
        if (r != 0)
            return r;
        return c->mcsFileIo(&h, body, sizeof body);
    }
    int r = c->mcsFileIo(&h, body, sizeof body);
    if (r != 0)
        return r;
    return b->ReadDataFromPciToPc(data, static_cast<int>(FILE_AREA), rounded, 0);
}

J4_RESULT CJ4AvioDeviceZqm52::SetFileIoRequest(_MCSCommonProtocol* packet, int length, unsigned char* data,
                                               int size) {
    return fileTransfer(packet, length, data, size, true);
}

J4_RESULT CJ4AvioDeviceZqm52::GetFileIoRequest(_MCSCommonProtocol* packet, int length, unsigned char* data,
                                               int size) {
    return fileTransfer(packet, length, data, size, false);
}

J4_RESULT CJ4AvioDeviceZqm52::ReportScanControl(CALLBACKFUNC func, PCALLBACKPARAM param) {
    IZaz142Ctrl* c = ctrl();
    return c ? c->StartScanReport(func, param) : J4_ERR_NOT_READY;
}
J4_RESULT CJ4AvioDeviceZqm52::ReportAVCamControl(CALLBACKFUNC func, PCALLBACKPARAM param) {
    IZaz142Ctrl* c = ctrl();
    return c ? c->StartAVCamReport(func, param) : J4_ERR_NOT_READY;
}
J4_RESULT CJ4AvioDeviceZqm52::ReportUtilityControl(CALLBACKFUNC func, PCALLBACKPARAM param) {
    IZaz142Ctrl* c = ctrl();
    return c ? c->StartUtilReport(func, param) : J4_ERR_NOT_READY;
}

// ---------------------------------------------------------------------------------------------------
// Version lines

J4_RESULT CJ4AvioDeviceZqm52::GetVersion2(std::vector<std::string>* pList) {
    std::uint32_t w[60] = {};
    const int r = readVersionRecord(pList, w);
    if (r != 0)
        return r;
    const auto* b = reinterpret_cast<const std::uint8_t*>(w);
    auto word = [&](int offset) { return w[offset / 4]; };
    auto B = [](std::uint32_t v, int shift) { return static_cast<unsigned>((v >> shift) & 0xFF); };
    auto flag = [&](int offset) { return (b[offset] & 1) ? 'x' : 'o'; };
    std::vector<std::string>& l = *pList;
    l.push_back(line("SlotNumber       : %d", m_slot));
    l.push_back("BoardName        : ZQM52");
    l.push_back(line("MainSerialNumber : %05d", static_cast<int>(word(20))));
    l.push_back(line("BoardSerialNumber: %05d", static_cast<int>(word(24))));
    l.push_back(line("Area             : %c%c", static_cast<char>(B(word(208), 24)),
                     static_cast<char>(B(word(208), 16))));
    l.push_back(line("NORMAL           : %02X.%02X.%02X", B(word(48), 16), B(word(48), 8), B(word(48), 0)));
    l.push_back(line("BACKUP           : %02X.%02X.%02X", B(word(52), 16), B(word(52), 8), B(word(52), 0)));
    auto fpga = [&](const char* name, int at, int flagByte) {
        const std::uint32_t A = word(at), Bw = word(at + 4), C = word(at + 8);
        return line("%s: %02X.%02X.%02X %02X/%02X/%02X %02X:%02X:%02X        %c", name, B(A, 8), B(A, 0),
                    B(Bw, 24), B(Bw, 16), B(Bw, 8), B(Bw, 0), B(C, 24), B(C, 16), B(C, 8), flag(flagByte));
    };
    l.push_back(fpga(" FPGA_NORMAL     ", 56, 32));
    l.push_back(fpga(" FPGA_BACKUP     ", 68, 33));
    auto firmware = [&](const char* name, int at, int flagByte) {
        char text[128];
        int n = sprintf_s(text, sizeof text, "%s", name);
        for (int i = 0; i < 8; ++i) {
            const std::uint32_t v = word(at + 4 * i);
            n += sprintf_s(text + n, static_cast<int>(sizeof text) - n, "%c%c%c%c",
                           static_cast<char>(B(v, 24)), static_cast<char>(B(v, 16)),
                           static_cast<char>(B(v, 8)), static_cast<char>(B(v, 0)));
            if (i == 3)
                n += sprintf_s(text + n, static_cast<int>(sizeof text) - n, " ");
        }
        sprintf_s(text + n, static_cast<int>(sizeof text) - n, " %c", flag(flagByte));
        return std::string(text);
    };
    l.push_back(firmware(" FW_KNL_NORMAL   : ", 80, 34));
    l.push_back(firmware(" FW_APP_NORMAL   : ", 112, 35));
    l.push_back(firmware(" FW_KNL_BACKUP   : ", 144, 36));
    l.push_back(firmware(" FW_APP_BACKUP   : ", 176, 37));
    l.push_back(line(" TempFPGA        : %4d c", b[31]));
    l.push_back(line(" TempBoard       : %4d c", b[30]));
    l.push_back(b[29] ? line(" Fan1            : %4d rpm", 240000 / b[29]) : " Fan1            :    0 rpm");
    l.push_back(b[28] ? line(" Fan2            : %4d rpm", 240000 / b[28]) : " Fan2            :    0 rpm");
    l.push_back(line(" (Boot/ImpIf)    : %08x/%08x", word(216), word(220)));
    return 0;
}

} // namespace J4Avio
