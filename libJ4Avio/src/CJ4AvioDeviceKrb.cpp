// The KRB-510, KRB-511 and KRB-512 input-module boards: their video rows, receive and resize by input,
// the KRB-510's codec and baseband format, and their version lines.
#include "CJ4AvioCore.h"

#include "AvioLog.h"
#include "IZaz142Ctrl.h"

#include <cstdarg>
#include <cstdio>

using j4avio::avioLog;
using j4avio::line;

namespace J4Avio {

namespace {
struct Row {
    int index;
    std::uint8_t direction;
    std::uint8_t port;
};
const Row kRows[] = {{2, J4RSC_DIR_INPUT, 1}, {3, J4RSC_DIR_INPUT, 2}, {4, J4RSC_DIR_OUTPUT, 1}};

// A capability is accepted when it names at least one of the row's inputs and nothing else.
bool within(std::uint32_t capability, std::uint32_t accepted) {
    return capability != 0 && (capability & ~accepted) == 0;
}
} // namespace

boost::shared_ptr<IJ4AvioVideo> CJ4AvioDeviceKrbBase::OpenVideoResource(_J4AvioResource* pItem) {
    if (!pItem || pItem->slotNumber != m_slot)
        return boost::shared_ptr<IJ4AvioVideo>();
    const Row* chosen = nullptr;
    for (const Row& r : kRows) {
        const bool matches = pItem->direction == r.direction && pItem->portNumber == r.port &&
                             accepts(r.index, pItem->capability);
        if (pItem->index >= 2 && pItem->index <= 4) {
            if (r.index == pItem->index) {
                chosen = matches ? &r : nullptr;
                break;
            }
        } else if (matches) {
            chosen = &r;
            break;
        }
    }
    if (!chosen)
        return boost::shared_ptr<IJ4AvioVideo>();
    _J4AvioResource record = *pItem;
    record.index = static_cast<std::uint8_t>(chosen->index);
    record.resourceType = J4RSC_TYPE_VIDEO;
    record.dataType = J4RSC_DATA_VIDEO;
    if (!keepsCapability())
        record.capability = J4RSC_SDI;
    return handOut<IJ4AvioVideo>(openBound(&record, true, "OpenVideoResource", false));
}

J4_RESULT CJ4AvioDeviceKrbBase::ConfigVideoFormat(int video, int select, int port) {
    const std::uint32_t words[3] = {static_cast<std::uint32_t>(video), static_cast<std::uint32_t>(select),
                                    static_cast<std::uint32_t>(port)};
    return sendCommand(0x2027, words, 3);
}

J4_RESULT CJ4AvioDeviceKrbBase::StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo,
                                                int rxOpt, int bbPort, int rsPort, int auPort, int timeCode,
                                                int boardTime) {
    if (!m_util)
        return J4_ERR_NOT_READY;
    if (m_resource.index != 2 && m_resource.index != 3)
        return J4_ERR_NO_RX_PATH;
    const int selector = m_resource.index - 2;
    (void)rsPort;
    return startRx(func, param, ticketNo, rxOpt, replacesBoth() ? selector : bbPort, selector, auPort,
                   timeCode, boardTime, true);
}

J4_RESULT CJ4AvioDeviceKrbBase::ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) {
    if (!m_util)
        return J4_ERR_NOT_READY;
    int mode;
    if (m_resource.index == 2)
        mode = portBit;
    else if (m_resource.index == 3)
        mode = portBit | 1;
    else
        return J4_ERR_NO_RX_PATH;
    return m_util->ConfigResizeMode(mode, ratio, filter, option, path);
}

J4_RESULT CJ4AvioDeviceKrbBase::GetVersion2(std::vector<std::string>* pList) {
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
    l.push_back(std::string("BoardName        : ") + boardName());
    l.push_back(line("BoardSerialNumber: %05d", static_cast<int>(word(24))));
    l.push_back(line("NORMAL           : %02X.%02X.%02X", B(word(48), 16), B(word(48), 8), B(word(48), 0)));
    l.push_back(line("BACKUP           : %02X.%02X.%02X", B(word(52), 16), B(word(52), 8), B(word(52), 0)));
    auto image = [&](const char* name, int at, int flagByte) {
        const std::uint32_t v = word(at), d = word(at + 4), t = word(at + 8);
        return line("%s: %02X.%02X.%02X %4d/%02d/%02d %02d:%02d:%02d %c", name, B(v, 16), B(v, 8), B(v, 0),
                    static_cast<int>(d >> 16), static_cast<int>(B(d, 8)), static_cast<int>(B(d, 0)),
                    static_cast<int>(B(t, 16)), static_cast<int>(B(t, 8)), static_cast<int>(B(t, 0)),
                    flag(flagByte));
    };
    l.push_back(image(" FPGA_NORMAL     ", 60, 34));
    l.push_back(image(" FPGA_BACKUP     ", 108, 36));
    l.push_back(image(" CPU_NORMAL      ", 72, 35));
    l.push_back(image(" CPU_BACKUP      ", 120, 37));
    if (hasSubsystemLines()) {
        static const char* const names[6] = {" SYS             ", " DEC             ", " ENC             ",
                                             " PC2             ", " PC1             ", " BSP             "};
        for (int i = 0; i < 6; ++i) {
            const std::uint32_t v = word(84 + 4 * i);
            l.push_back(line("%s: %03X.%03X                      %c", names[i], (v >> 12) & 0xFFF, v & 0xFFF,
                             flag(38 + i)));
        }
    }
    l.push_back(line(" TempFPGA        : %4d c", b[29]));
    l.push_back(line(" TempBoard       : %4d c", b[28]));
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// The three boards

CJ4AvioDevicePxd304* CJ4AvioDeviceKrb510::create() const {
    return new CJ4AvioDeviceKrb510(m_slot, m_core);
}
const _J4AvioResource* CJ4AvioDeviceKrb510::table(int* rows) const {
    *rows = 8;
    return Krb510ResourceTable;
}

boost::shared_ptr<IJ4AvioCodec> CJ4AvioDeviceKrb510::OpenCodecResource(_J4AvioResource* pItem) {
    if (!pItem || pItem->slotNumber != m_slot)
        return boost::shared_ptr<IJ4AvioCodec>();
    CJ4AvioDevicePxd304* d = openBound(pItem, false, "OpenCodecResource", false);
    if (!d)
        return boost::shared_ptr<IJ4AvioCodec>();
    const int r = d->InitialiseBoard(1, formatCode(), 0);
    if (r != 0) {
        avioLog(LOG_WARNING, "AVIO %03d:%s(KRB510) InitialiseBoard failed %x", 325, "OpenCodecResource", r);
        delete d;
        return boost::shared_ptr<IJ4AvioCodec>();
    }
    return handOut<IJ4AvioCodec>(d);
}

J4_RESULT CJ4AvioDeviceKrb510::ConfigBasebandFormat(int portType, int width, int height, int bitDepth,
                                                    int ddrFmt, int pixFmt) {
    if (!m_util)
        return J4_ERR_NOT_READY;
    int a = portType;
    if (m_resource.direction == J4RSC_DIR_INPUT) {
        if (m_resource.portNumber == 1)
            a = 1;
        else if (m_resource.portNumber == 2)
            a = 2;
    } else if (m_resource.portNumber == 1) {
        a = 4;
    }
    return m_util->ConfigBasebandFormat(a, width, height, bitDepth, ddrFmt, pixFmt);
}

CJ4AvioDevicePxd304* CJ4AvioDeviceKrb511::create() const {
    return new CJ4AvioDeviceKrb511(m_slot, m_core);
}
const _J4AvioResource* CJ4AvioDeviceKrb511::table(int* rows) const {
    *rows = 7;
    return Krb511ResourceTable;
}
bool CJ4AvioDeviceKrb511::accepts(int row, std::uint32_t capability) const {
    switch (row) {
    case 2:
        return within(capability, J4RSC_COMPOSITE | J4RSC_SDI);
    case 3:
        return within(capability, J4RSC_RGB | J4RSC_HDMI);
    case 4:
        return capability == J4RSC_HDMI;
    default:
        return false;
    }
}

CJ4AvioDevicePxd304* CJ4AvioDeviceKrb512::create() const {
    return new CJ4AvioDeviceKrb512(m_slot, m_core);
}
const _J4AvioResource* CJ4AvioDeviceKrb512::table(int* rows) const {
    *rows = 7;
    return Krb512ResourceTable;
}
bool CJ4AvioDeviceKrb512::accepts(int row, std::uint32_t capability) const {
    switch (row) {
    case 2:
        return within(capability, J4RSC_COMPOSITE | J4RSC_SDI);
    case 3:
        return within(capability, J4RSC_RGB | J4RSC_HDMI);
    case 4:
        return capability == J4RSC_RGB;
    default:
        return false;
    }
}

} // namespace J4Avio
