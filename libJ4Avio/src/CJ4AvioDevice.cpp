// The PXD-304 device class, base of every board's device class: resource tables, opening and binding,
// the system and vsync resources and the base behaviour of the video, codec and control resources.
#include "CJ4AvioCore.h"

#include "AvioLog.h"
#include "CFSyncMng.h"
#include "CZaz142Util.h"
#include "IZaz142Ctrl.h"
#include "VidFmt.h"

#include <j4avio_seam/DriverPort.h>

#include <cstring>

using j4avio::avioLog;
using j4avio::sprintf_s;

namespace J4Avio {

namespace {
constexpr std::uint32_t PXD = (J4AVIO_PCI_VENDOR_ID << 16) | J4AVIO_DEVICE_PXD304;
constexpr std::uint32_t ZQM = (J4AVIO_PCI_VENDOR_ID << 16) | J4AVIO_DEVICE_ZQM52;
constexpr std::uint32_t K510 = (J4AVIO_PCI_VENDOR_ID << 16) | J4AVIO_DEVICE_KRB510;
constexpr std::uint32_t K511 = (J4AVIO_PCI_VENDOR_ID << 16) | J4AVIO_DEVICE_KRB511;
constexpr std::uint32_t K512 = (J4AVIO_PCI_VENDOR_ID << 16) | J4AVIO_DEVICE_KRB512;
} // namespace

const _J4AvioResource Pxd304ResourceTable[8] = {
    {PXD, 0, 0, 1, 0, 0x00, 0x01, 0, 0, 0x1, "PXD304_SYSTEM"},
    {PXD, 0, 1, 2, 0, 0x00, 0x02, 0, 0, 0x1, "PXD304_VSYNC"},
    {PXD, 0, 2, 3, 1, 0x01, 0x04, 0, 0, 0x1, "PXD304_SDI_INPUT"},
    {PXD, 0, 3, 3, 1, 0x02, 0x04, 0, 0, 0x1, "PXD304_SDI_OUTPUT"},
    {PXD, 0, 4, 4, 1, 0x01, 0x18, 0, 0, 0x1, "PXD304_AUDIO_META_INPUT"},
    {PXD, 0, 5, 4, 1, 0x02, 0x18, 0, 0, 0x1, "PXD304_AUDIO_META_OUTPUT"},
    {PXD, 0, 6, 6, 1, 0x30, 0x20, 0, 0, 0x3, "PXD304_NATH_1"},
    {PXD, 0, 7, 6, 2, 0x30, 0x20, 0, 0, 0x3, "PXD304_NATH_2"},
};

const _J4AvioResource Zqm52ResourceTable[10] = {
    {ZQM, 0, 0, 1, 0, 0x00, 0x01, 0, 0, 0x1, "ZQM52_SYSTEM"},
    {ZQM, 0, 1, 2, 0, 0x00, 0x02, 0, 0, 0x1, "ZQM52_VSYNC"},
    {ZQM, 0, 2, 3, 1, 0x01, 0x04, 0, 0, 0x2000, "ZQM52_CLEAN"},
    {ZQM, 0, 3, 3, 1, 0x01, 0x04, 0, 0, 0x1000, "ZQM52_PGM"},
    {ZQM, 0, 4, 3, 1, 0x01, 0x04, 0, 0, 0x4000, "ZQM52_STREAMING"},
    {ZQM, 0, 5, 7, 0, 0x03, 0x01, 0, 0, 0x7, "ZQM52_COMMAND"},
    {ZQM, 0, 6, 3, 0x0F, 0x02, 0x04, 0, 0, 0x8000, "ZQM52_FRAME_MEM"},
    {ZQM, 0, 7, 3, 3, 0x02, 0x04, 0, 0, 0x10000, "ZQM52_LOGO"},
    {ZQM, 0, 8, 3, 1, 0x02, 0x04, 0, 0, 0x20000, "ZQM52_HPS"},
    {ZQM, 0, 9, 3, 1, 0x01, 0x04, 0, 0, 0x40000, "ZQM52_HPSGUI"},
};

const _J4AvioResource Krb510ResourceTable[8] = {
    {K510, 0, 0, 1, 0, 0x00, 0x01, 0, 0, 0x1, "KRB510_SYSTEM"},
    {K510, 0, 1, 2, 0, 0x00, 0x02, 0, 0, 0x1, "KRB510_VSYNC"},
    {K510, 0, 2, 3, 1, 0x01, 0x04, 0, 0, 0x1, "KRB510_SDI_INPUT1"},
    {K510, 0, 3, 3, 2, 0x01, 0x04, 0, 0, 0x1, "KRB510_SDI_INPUT2"},
    {K510, 0, 4, 3, 1, 0x02, 0x04, 0, 0, 0x1, "KRB510_SDI_OUTPUT"},
    {K510, 0, 5, 4, 3, 0x01, 0x18, 0, 0, 0x1, "KRB510_AUDIO_META_INPUT"},
    {K510, 0, 6, 4, 1, 0x02, 0x18, 0, 0, 0x1, "KRB510_AUDIO_META_OUTPUT"},
    {K510, 0, 7, 6, 1, 0x30, 0x20, 0, 0, 0x3, "KRB510_NATH"},
};

const _J4AvioResource Krb511ResourceTable[7] = {
    {K511, 0, 0, 1, 0, 0x00, 0x01, 0, 0, 0x1, "KRB511_SYSTEM"},
    {K511, 0, 1, 2, 0, 0x00, 0x02, 0, 0, 0x1, "KRB511_VSYNC"},
    {K511, 0, 2, 3, 1, 0x01, 0x04, 0, 0, 0x21, "KRB511_SDI_INPUT"},
    {K511, 0, 3, 3, 2, 0x01, 0x04, 0, 0, 0xA, "KRB511_HDMI_RGB_INPUT"},
    {K511, 0, 4, 3, 1, 0x02, 0x04, 0, 0, 0x2, "KRB511_HDMI_OUTPUT"},
    {K511, 0, 5, 4, 3, 0x01, 0x18, 0, 0, 0x1, "KRB511_AUDIO_META_INPUT"},
    {K511, 0, 6, 4, 1, 0x02, 0x18, 0, 0, 0x1, "KRB511_AUDIO_META_OUTPUT"},
};

const _J4AvioResource Krb512ResourceTable[7] = {
    {K512, 0, 0, 1, 0, 0x00, 0x01, 0, 0, 0x1, "KRB512_SYSTEM"},
    {K512, 0, 1, 2, 0, 0x00, 0x02, 0, 0, 0x1, "KRB512_VSYNC"},
    {K512, 0, 2, 3, 1, 0x01, 0x04, 0, 0, 0x21, "KRB512_SDI_INPUT"},
    {K512, 0, 3, 3, 2, 0x01, 0x04, 0, 0, 0xA, "KRB512_HDMI_RGB_INPUT"},
    {K512, 0, 4, 3, 1, 0x02, 0x04, 0, 0, 0x8, "KRB512_RGB_OUTPUT"},
    {K512, 0, 5, 4, 3, 0x01, 0x18, 0, 0, 0x1, "KRB512_AUDIO_META_INPUT"},
    {K512, 0, 6, 4, 1, 0x02, 0x18, 0, 0, 0x1, "KRB512_AUDIO_META_OUTPUT"},
};

IJ4AvioDevice* CreateDeviceForBoard(std::uint32_t word, int slot, CJ4AvioCore* core) {
    if ((word >> 16) != J4AVIO_PCI_VENDOR_ID)
        return nullptr;
    switch (word & 0xFFFF) {
    case J4AVIO_DEVICE_ZQM52:
        return new CJ4AvioDeviceZqm52(slot, core);
    case J4AVIO_DEVICE_KRB510:
        return new CJ4AvioDeviceKrb510(slot, core);
    case J4AVIO_DEVICE_KRB511:
        return new CJ4AvioDeviceKrb511(slot, core);
    case J4AVIO_DEVICE_KRB512:
        return new CJ4AvioDeviceKrb512(slot, core);
    case J4AVIO_DEVICE_PXD304:
        return new CJ4AvioDevicePxd304(slot, core);
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Object, binding and opening

CJ4AvioDevicePxd304::CJ4AvioDevicePxd304(int slot, CJ4AvioCore* core) : m_slot(slot), m_core(core) {}

CJ4AvioDevicePxd304::~CJ4AvioDevicePxd304() {
    if (m_util)
        m_util->DeleteInstance();
    m_util = nullptr;
}

CJ4AvioDevicePxd304* CJ4AvioDevicePxd304::create() const {
    return new CJ4AvioDevicePxd304(m_slot, m_core);
}

const _J4AvioResource* CJ4AvioDevicePxd304::table(int* rows) const {
    *rows = 8;
    return Pxd304ResourceTable;
}

IZaz142Ctrl* CJ4AvioDevicePxd304::ctrl() const {
    return m_util ? m_util->GetCtrl() : nullptr;
}

int CJ4AvioDevicePxd304::formatCode() const {
    return m_core ? m_core->format() : 0;
}

int CJ4AvioDevicePxd304::bind() {
    if (m_util)
        return 0;
    try {
        m_util = CreateZaz142UtilInstance();
    } catch (...) {
        m_util = nullptr;
    }
    if (!m_util)
        return J4_ERR_NOT_READY;
    const int r = m_util->Config(m_slot);
    IZaz142Base* base = m_util->GetBase();
    const int maintenance = base ? base->ReadMaintenance() : -1;
    m_maintenance = maintenance < 0 ? 1 : maintenance;
    if (r != 0) {
        m_util->DeleteInstance();
        m_util = nullptr;
        return J4_ERR_NOT_READY;
    }
    return 0;
}

CJ4AvioDevicePxd304* CJ4AvioDevicePxd304::openBound(const _J4AvioResource* record, bool initialise,
                                                    const char* what, bool keepInMaintenance) {
    if (!record || record->slotNumber != m_slot)
        return nullptr;
    CJ4AvioDevicePxd304* d = create();
    d->m_resource = *record;
    if (d->bind() != 0) {
        delete d;
        return nullptr;
    }
    if (initialise) {
        const int r = d->InitialiseBoard(0, formatCode(), 0);
        if (r != 0) {
            avioLog(LOG_WARNING, "AVIO %03d:%s(%s) InitialiseBoard failed %x", 325, what, boardName(), r);
            if (!(keepInMaintenance && d->m_maintenance > 0)) {
                delete d;
                return nullptr;
            }
        }
    }
    return d;
}

J4_RESULT CJ4AvioDevicePxd304::GetResourceList(std::vector<_J4AvioResource>* pList) {
    if (!pList)
        return J4_ERR_INVALID_ARGUMENT;
    int rows = 0;
    const _J4AvioResource* t = table(&rows);
    for (int i = 0; i < rows; ++i) {
        _J4AvioResource r = t[i];
        r.slotNumber = static_cast<std::uint8_t>(m_slot);
        pList->push_back(r);
    }
    return rows;
}

boost::shared_ptr<IJ4AvioSystem> CJ4AvioDevicePxd304::OpenSystemResource(_J4AvioResource* pItem) {
    return handOut<IJ4AvioSystem>(openBound(pItem, true, "OpenSystemResource", true));
}

boost::shared_ptr<IJ4AvioVSync> CJ4AvioDevicePxd304::OpenVSyncResource(_J4AvioResource* pItem) {
    return handOut<IJ4AvioVSync>(openBound(pItem, true, "OpenVSyncResource", false));
}

boost::shared_ptr<IJ4AvioVideo> CJ4AvioDevicePxd304::OpenVideoResource(_J4AvioResource* pItem) {
    return handOut<IJ4AvioVideo>(openBound(pItem, true, "OpenVideoResource", false));
}

boost::shared_ptr<IJ4AvioCodec> CJ4AvioDevicePxd304::OpenCodecResource(_J4AvioResource* pItem) {
    return handOut<IJ4AvioCodec>(openBound(pItem, false, "OpenCodecResource", false));
}

boost::shared_ptr<IJ4AvioControl> CJ4AvioDevicePxd304::OpenControlResource(_J4AvioResource*) {
    return boost::shared_ptr<IJ4AvioControl>();
}

// ---------------------------------------------------------------------------------------------------
// System and vsync resources

J4_RESULT CJ4AvioDevicePxd304::GetResourceInfo(_J4AvioResource* pItem) {
    if (!pItem)
        return J4_ERR_INVALID_ARGUMENT;
    *pItem = m_resource;
    return J4_SUCCESS;
}

int CJ4AvioDevicePxd304::readVersionRecord(std::vector<std::string>* lines, std::uint32_t* words) {
    if (!lines)
        return J4_ERR_INVALID_ARGUMENT;
    lines->clear();
    const std::string prefix = std::string(boardName()) + ":";
    IZaz142Ctrl* c = ctrl();
    if (!c) {
        avioLog(LOG_WARNING, "AVIO %03d:%s", 319, "_GetVersion");
        lines->push_back(prefix + "Instance not ready");
        return J4_ERR_NOT_READY;
    }
    unsigned count = 60;
    const int r = c->getBoardVersion(nullptr, &count, words);
    if (r != 0) {
        lines->push_back(prefix + "Command failed");
        return r;
    }
    return 0;
}

J4_RESULT CJ4AvioDevicePxd304::GetVersion(std::vector<std::string>* pList) {
    std::uint32_t w[60] = {};
    const int r = readVersionRecord(pList, w);
    if (r != 0)
        return r;
    char text[64];
    if (sprintf_s(text, sizeof text, "%1$02X.%2$02X", (w[12] >> 16) & 0xFF, (w[12] >> 8) & 0xFF) < 0) {
        pList->push_back(std::string(boardName()) + ":Parse error");
        return 1;
    }
    pList->push_back(std::string(boardName()) + ":" + text);
    return 0;
}

J4_RESULT CJ4AvioDevicePxd304::GetVersion2(std::vector<std::string>* pList) {
    std::uint32_t w[60] = {};
    const int r = readVersionRecord(pList, w);
    if (r != 0)
        return r;
    pList->push_back(std::string(boardName()) + ":Not supported");
    return 1;
}

J4_RESULT CJ4AvioDevicePxd304::ReportNotification(CALLBACKFUNC func, PCALLBACKPARAM param) {
    if (!m_util) {
        avioLog(LOG_WARNING, "AVIO %03d:%s", 319, "ReportNotification");
        return J4_ERR_NOT_READY;
    }
    return m_util->StartReport(func, param);
}

J4_RESULT CJ4AvioDevicePxd304::SetFlashUpdateBus() {
    IZaz142Base* b = m_util ? m_util->GetBase() : nullptr;
    return b ? b->SetFlashUpdateBus() : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::SetZqmPpcBus() {
    IZaz142Base* b = m_util ? m_util->GetBase() : nullptr;
    return b ? b->SetZqmPpcBus() : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::ReadFlashData(unsigned char* buf, int area, int offset, int length) {
    IZaz142Base* b = m_util ? m_util->GetBase() : nullptr;
    return b ? b->ReadFlashData(buf, area, offset, length) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::UpdateFlashData(unsigned char* data, int area, int offset, int length) {
    IZaz142Base* b = m_util ? m_util->GetBase() : nullptr;
    return b ? b->UpdateFlashData(data, area, offset, length) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::RdEeprom(unsigned char* buf, int area, int address, int size) {
    IZaz142Ctrl* c = ctrl();
    if (!c)
        return J4_ERR_NOT_READY;
    if (!buf)
        return J4_ERR_INVALID_ARGUMENT;
    const std::int32_t words[3] = {area, address, size};
    memcpy(buf, words, sizeof words);
    CMDHEAD h{256, 0x2061, 0xFFFFFFFFu, 0xFFFFFFFFu};
    return c->rdEeprom(&h, buf, 240);
}

J4_RESULT CJ4AvioDevicePxd304::WrEeprom(unsigned char* data, int area, int address, int size) {
    IZaz142Ctrl* c = ctrl();
    if (!c)
        return J4_ERR_NOT_READY;
    // The payload holds three words and 228 data bytes.
    if (size < 0 || size > 228 || (size > 0 && !data))
        return J4_ERR_INVALID_ARGUMENT;
    std::uint8_t payload[240] = {};
    const std::int32_t words[3] = {area, address, size};
    memcpy(payload, words, sizeof words);
    if (size > 0)
        memcpy(payload + 12, data, static_cast<size_t>(size));
    CMDHEAD h{256, 0x2060, 0xFFFFFFFFu, 0xFFFFFFFFu};
    return c->sendTransparent(&h, payload, sizeof payload);
}

J4_RESULT CJ4AvioDevicePxd304::SetSerialNo(int board, int serial) {
    const std::uint32_t words[2] = {static_cast<std::uint32_t>(board), static_cast<std::uint32_t>(serial)};
    return sendCommand(0x2008, words, 2);
}

J4_RESULT CJ4AvioDevicePxd304::RdComposite(unsigned char* buf, int address, int size) {
    IZaz142Ctrl* c = ctrl();
    if (!c)
        return J4_ERR_NOT_READY;
    if (!buf)
        return J4_ERR_INVALID_ARGUMENT;
    const std::int32_t words[2] = {address, size};
    memcpy(buf, words, sizeof words);
    CMDHEAD h{256, 0x2063, 0xFFFFFFFFu, 0xFFFFFFFFu};
    return c->rdComposite(&h, buf, 240);
}

J4_RESULT CJ4AvioDevicePxd304::sendCommand(std::uint32_t code, const std::uint32_t* words, int count) {
    IZaz142Ctrl* c = ctrl();
    if (!c)
        return J4_ERR_NOT_READY;
    CMDHEAD h{16u + 4u * static_cast<unsigned>(count), code, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint32_t body[8] = {};
    memcpy(body, words, 4 * static_cast<size_t>(count));
    return c->sendTransparent(&h, body, 4u * static_cast<unsigned>(count));
}

J4_RESULT CJ4AvioDevicePxd304::ResetBoard() {
    return m_util ? m_util->ResetBoard(0) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::InitialiseBoard(int mode, int ref_fmt, int exec) {
    if (exec != 0 && m_core)
        m_core->setFormat(ref_fmt);
    return m_util ? m_util->InitialiseBoard(mode, ref_fmt, exec) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::SetSystemTC(cmn::timecode tc) {
    if (!ctrl())
        return J4_ERR_NOT_READY;
    const cmn::timecode_mode* mode = tc.mode.mode;
    std::uint32_t words[2] = {0, 0};
    if (tc.frame == -1)
        words[0] = 0xFFFFFFFFu;
    else if (mode)
        words[0] = static_cast<std::uint32_t>(mode->frame_to_tc(tc.frame).value);
    if (mode) {
        words[1] = static_cast<std::uint32_t>(mode->fps) & 0xFF;
        if (mode->get_drop())
            words[1] |= 0x10000;
        if (tc.mode.scale == 1001)
            words[1] |= 0x1000000;
        if (mode->fps == 30 || mode->fps == 60)
            words[1] |= 0x1010000;
    }
    return sendCommand(0x200A, words, 2);
}

J4_RESULT CJ4AvioDevicePxd304::GetTimeCode(cmn::timecode* pTc) {
    if (!pTc)
        return J4_ERR_INVALID_ARGUMENT;
    if (!m_util) {
        avioLog(LOG_WARNING, "AVIO %03d:%s", 319, "GetTimeCode");
        return J4_ERR_NOT_READY;
    }
    return m_util->GetSystemTc(pTc);
}

J4_RESULT CJ4AvioDevicePxd304::SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) {
    return m_util ? m_util->SetFsync(func, param, mode) : J4_ERR_NOT_READY;
}

// ---------------------------------------------------------------------------------------------------
// Video resource

J4_RESULT CJ4AvioDevicePxd304::ConfigVideoFormat(int video, int select, int port) {
    if (!m_util) {
        avioLog(LOG_WARNING, "AVIO %03d:%s", 319, "ConfigVideoFormat");
        return J4_ERR_NOT_READY;
    }
    return m_util->ConfigVideoFormat(video, select, port);
}

J4_RESULT CJ4AvioDevicePxd304::startRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo, int rxOpt,
                                       int bbPort, int rsPort, int auPort, int timeCode, int boardTime,
                                       bool named) {
    if (m_rxChannel >= 0) {
        const int r = m_util->StopBasebandRx(m_rxChannel, -1, -1);
        if (r != 0 && named)
            avioLog(LOG_INFO, "AVIO %03d:%s(%s) Failed StopBasebandRx %x", 211, "StartBasebandRx",
                    boardName(), r);
        else if (r != 0)
            avioLog(LOG_INFO, "AVIO %03d:%s Failed StopBasebandRx %x", 211, "StartBasebandRx", r);
        m_rxChannel = -1;
    }
    const int r =
        m_util->StartBasebandRx(func, param, ticketNo, rxOpt, bbPort, rsPort, auPort, timeCode, boardTime);
    if (r == 0)
        m_rxChannel = ticketNo;
    return r;
}

J4_RESULT CJ4AvioDevicePxd304::StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo,
                                               int rxOpt, int bbPort, int rsPort, int auPort, int timeCode,
                                               int boardTime) {
    if (!m_util)
        return J4_ERR_NOT_READY;
    return startRx(func, param, ticketNo, rxOpt, bbPort, rsPort, auPort, timeCode, boardTime, false);
}

J4_RESULT CJ4AvioDevicePxd304::StopBasebandRx(int, int timeCode, int boardTime) {
    if (m_rxChannel < 0) {
        avioLog(LOG_INFO, "AVIO %03d:%s Not initialized", 329, "StopBasebandRx");
        return static_cast<J4_RESULT>(0x8800000B);
    }
    if (!m_util)
        return J4_ERR_NOT_READY;
    const int channel = m_rxChannel;
    // Forgotten whatever the argument says: the receive is closed, and a later start must not stop it.
    m_rxChannel = -1;
    return m_util->StopBasebandRx(channel, timeCode, boardTime);
}

J4_RESULT CJ4AvioDevicePxd304::GetRxData(int ticketId, RxDataInfo* info, int* isEnd, int* restNum) {
    return m_util ? m_util->GetRxData(ticketId, info, isEnd, restNum) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::StartBasebandTx(CALLBACKFUNC frameFunc, PCALLBACKPARAM frameParam,
                                               CALLBACKFUNC audioFunc, PCALLBACKPARAM audioParam,
                                               int timeCode, int boardTime) {
    return m_util ? m_util->StartBasebandTx(frameFunc, frameParam, audioFunc, audioParam, timeCode, boardTime)
                  : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::StopBasebandTx(int type, int timeCode, int boardTime) {
    return m_util ? m_util->StopBasebandTx(type, timeCode, boardTime) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::ConfigBasebandFormat(int portType, int width, int height, int bitDepth,
                                                    int ddrFmt, int pixFmt) {
    return m_util ? m_util->ConfigBasebandFormat(portType, width, height, bitDepth, ddrFmt, pixFmt)
                  : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::ConfigRxMetaAudioMode(int select, int mode) {
    return m_util ? m_util->ConfigRxMetaAudioMode(select | (m_resource.portNumber << 8), mode)
                  : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::ConfigTxMetaAudioMode(int defaultChannel, int muteDuration, int dataChannel) {
    return m_util ? m_util->ConfigTxMetaAudioMode(defaultChannel, muteDuration, dataChannel)
                  : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::ConfigVideoMode(VideoSetting* setting, int timeCode, int boardTime) {
    return m_util ? m_util->ConfigVideoMode(setting, timeCode, boardTime) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) {
    return m_util ? m_util->ConfigResizeMode(portBit, ratio, filter, option, path) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::SetFrame(unsigned char* data, int size, int isEnd, int* restNum, int portType,
                                        int id, unsigned char* metaData, unsigned char* audioData) {
    return m_util ? m_util->SetFrame(data, size, isEnd, restNum, portType, id, metaData, audioData)
                  : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::SetMetaAudio(unsigned char* metaData, unsigned char* audioData, int isEnd,
                                            int option, int* restNum, int id) {
    return m_util ? m_util->SetMetaAudio(metaData, audioData, isEnd, option, restNum, id) : J4_ERR_NOT_READY;
}

// ---------------------------------------------------------------------------------------------------
// Codec resource

J4_RESULT CJ4AvioDevicePxd304::GetVideoInformation(VideoInformation* info) {
    if (!m_util) {
        avioLog(LOG_WARNING, "AVIO %03d:%s", 319, "GetVideoInformation");
        return J4_ERR_NOT_READY;
    }
    std::uint8_t head[16] = {};
    int failure = 50;
    bool valid = false;
    for (int attempt = 0; attempt < 51; ++attempt) {
        const int r = m_util->GetFrameLogHead(head, 16);
        if (r != 0) {
            failure = r;
            break;
        }
        if (head[13] > 1) {
            valid = true;
            break;
        }
        if (attempt < 50)
            j4avio::driverPort().pause(std::chrono::milliseconds(10));
    }
    if (!valid) {
        avioLog(LOG_WARNING, "AVIO %03d:%s failed to get frame log %d", 321, "GetVideoInformation", failure);
        return J4_ERR_NOT_READY;
    }
    const int row = head[12];
    if (row > 63) {
        avioLog(LOG_WARNING, "AVIO %03d:%s failed to get video format %d", 321, "GetVideoInformation", row);
        return J4_ERR_NOT_READY;
    }
    if (!info)
        return J4_ERR_INVALID_ARGUMENT;
    const VidFmt& f = g_vidFmt[row];
    info->width = f.width;
    info->height = f.height;
    info->type = 0;
    info->bitDepth = 8;
    info->fieldFrame = f.scan;
    if (f.scan != 0 || f.sub == 3)
        info->numerator = f.rate * 1000;
    else
        info->numerator = (f.rate == 50 || f.rate == 60) ? f.rate * 500 : f.rate * 1000;
    info->denominator = (head[14] & 0x10) ? 1001 : 1000;
    info->dropFrame = head[14] & 1;
    return J4_SUCCESS;
}

J4_RESULT CJ4AvioDevicePxd304::InitialiseEncoder(CALLBACKFUNC func, PCALLBACKPARAM param, EncOption* option,
                                                 EncParam* params, int index, int* channel) {
    return m_util ? m_util->InitialiseEncoder(func, param, option, params, index, channel) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::StartEncode(CALLBACKFUNC func, PCALLBACKPARAM param, cmn::timecode& tc,
                                           EncStartOption* option, int index, int beginTimeCode,
                                           int beginBoardTime) {
    return m_util ? m_util->StartEncode(func, param, tc, option, index, beginTimeCode, beginBoardTime)
                  : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::TerminateEncoder(int count, int addSeqEnd, int index, int timeCode,
                                                int boardTime) {
    return m_util ? m_util->TerminateEncoder(count, addSeqEnd, index, timeCode, boardTime) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::GetEs(unsigned char* data, int* size, int* isEnd, int* pending,
                                     EncEsInfo* info, int index) {
    return m_util ? m_util->GetEs(data, size, isEnd, pending, info, index) : J4_ERR_NOT_READY;
}

J4_RESULT CJ4AvioDevicePxd304::GetBoardStatus(BOARDSTATUSINFO* status) {
    return m_util ? m_util->GetBoardStatus(status) : J4_ERR_NOT_READY;
}

} // namespace J4Avio
