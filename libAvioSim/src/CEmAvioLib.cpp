#include <avsim/CEmAvioLib.h>

#include "EmCodec.h"
#include "EmControl.h"
#include "EmLog.h"
#include "EmNotify.h"
#include "EmSystem.h"
#include <avsim/EmVSync.h>
#include <avsim/EmVideo.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace avsim {

const char* const EMU_REVISION = "$Rev: 8140 $";

namespace {

// Keeps the opened vsync resource alive until the process ends.
boost::shared_ptr<J4Avio::IJ4AvioVSync> GVSync;

struct Row {
    std::uint8_t resourceType, portNumber, direction, dataType;
    std::uint32_t capability;
    const char* name;
};

const Row Zqm52ResourceTable[] = {
    {1, 0, 0, 1, 0x1, "ZQM52_SYSTEM"},
    {2, 0, 0, 2, 0x1, "ZQM52_VSYNC"},
    {3, 1, 1, 4, 0x2000, "ZQM52_CLEAN"},
    {3, 1, 1, 4, 0x1000, "ZQM52_PGM"},
    {3, 1, 1, 4, 0x4000, "ZQM52_STREAMING"},
    {7, 0, 3, 1, 0x7, "ZQM52_COMMAND"},
    {3, 15, 2, 4, 0x8000, "ZQM52_FRAME_MEM"},
    {3, 3, 2, 4, 0x10000, "ZQM52_LOGO"},
    // The HPS output: the media player's sinks send their pictures and audio through it.
    {3, 1, 2, 4, 0x20000, "ZQM52_HPS"},
    // The HPS GUI input: the switcher's movie picture, where the card routes the HPS output back in.
    {3, 1, 1, 4, 0x40000, "ZQM52_HPSGUI"},
};
const Row Krb510ResourceTable[] = {
    {1, 0, 0, 1, 0x1, "KRB510_SYSTEM"},
    {2, 0, 0, 2, 0x1, "KRB510_VSYNC"},
    {3, 1, 1, 4, 0x1, "KRB510_SDI_INPUT1"},
    {3, 2, 1, 4, 0x1, "KRB510_SDI_INPUT2"},
    {3, 1, 2, 4, 0x1, "KRB510_SDI_OUTPUT"},
    {4, 3, 1, 24, 0x1, "KRB510_AUDIO_META_INPUT"},
    {4, 1, 2, 24, 0x1, "KRB510_AUDIO_META_OUTPUT"},
    {6, 1, 48, 32, 0x3, "KRB510_NATH"},
};
const Row Krb511ResourceTable[] = {
    {1, 0, 0, 1, 0x1, "KRB511_SYSTEM"},
    {2, 0, 0, 2, 0x1, "KRB511_VSYNC"},
    {3, 1, 1, 4, 0x1, "KRB511_SDI_INPUT"},
    {3, 2, 1, 4, 0xA, "KRB511_HDMI_RGB_INPUT"},
    {3, 1, 2, 4, 0x2, "KRB511_HDMI_OUTPUT"},
    {4, 3, 1, 24, 0x1, "KRB511_AUDIO_META_INPUT"},
    {4, 1, 2, 24, 0x1, "KRB511_AUDIO_META_OUTPUT"},
};
const Row Krb512ResourceTable[] = {
    {1, 0, 0, 1, 0x1, "KRB512_SYSTEM"},
    {2, 0, 0, 2, 0x1, "KRB512_VSYNC"},
    {3, 1, 1, 4, 0x1, "KRB512_SDI_INPUT"},
    {3, 2, 1, 4, 0xA, "KRB512_HDMI_RGB_INPUT"},
    {3, 1, 2, 4, 0x8, "KRB512_RGB_OUTPUT"},
    {4, 3, 1, 24, 0x1, "KRB512_AUDIO_META_INPUT"},
    {4, 1, 2, 24, 0x1, "KRB512_AUDIO_META_OUTPUT"},
};

template <std::size_t N>
void appendTable(std::vector<_J4AvioResource>& list, const Row (&table)[N], std::uint32_t device,
                 std::uint8_t slot) {
    for (std::size_t i = 0; i < N; ++i) {
        _J4AvioResource r;
        std::memset(&r, 0, sizeof r);
        r.deviceId = J4AvioBoardWord(device);
        // Board indexes as the card reports them, so callers that pick a board by slot find one.
        r.slotNumber = slot;
        r.index = static_cast<std::uint8_t>(i);
        r.resourceType = table[i].resourceType;
        r.portNumber = table[i].portNumber;
        r.direction = table[i].direction;
        r.dataType = table[i].dataType;
        r.capability = table[i].capability;
        std::memcpy(r.name, table[i].name, std::min(std::strlen(table[i].name), sizeof r.name));
        list.push_back(r);
    }
}

} // namespace

CEmAvioLib::CEmAvioLib(int videoFormat) : pMainVSync(new EmVSync()), videoFormat_(videoFormat) {
    EmNotify::reset(videoFormat);
}

CEmAvioLib::~CEmAvioLib() = default;

J4_RESULT CEmAvioLib::GetResourceList(std::vector<_J4AvioResource>* pList) {
    if (!pList)
        return J4_ERR_INVALID_ARGUMENT;
    appendTable(*pList, Zqm52ResourceTable, J4AVIO_DEVICE_ZQM52, 0);
    appendTable(*pList, Krb510ResourceTable, J4AVIO_DEVICE_KRB510, 1);
    appendTable(*pList, Krb511ResourceTable, J4AVIO_DEVICE_KRB511, 2);
    appendTable(*pList, Krb512ResourceTable, J4AVIO_DEVICE_KRB512, 3);
    return J4_SUCCESS;
}

boost::shared_ptr<J4Avio::IJ4AvioSystem> CEmAvioLib::OpenSystemResource(_J4AvioResource*) {
    return boost::shared_ptr<J4Avio::IJ4AvioSystem>(new EmSystem());
}

boost::shared_ptr<J4Avio::IJ4AvioVSync> CEmAvioLib::OpenVSyncResource(_J4AvioResource*) {
    boost::shared_ptr<J4Avio::IJ4AvioVSync> handle(pMainVSync);
    GVSync = handle;
    return handle;
}

boost::shared_ptr<J4Avio::IJ4AvioVideo> CEmAvioLib::OpenVideoResource(_J4AvioResource* pItem) {
    // Every video row opens the emulated video, except the switcher's movie picture: it shows what
    // the HPS output sends, as the card routes it, instead of the test files.
    const bool movie = pItem && pItem->resourceType == J4RSC_TYPE_VIDEO &&
                       (pItem->capability & J4RSC_HPSGUI) && (pItem->direction & J4RSC_DIR_INPUT);
    boost::shared_ptr<EmVideo> video(new EmVideo(pMainVSync, videoFormat_,
                                                 movie ? EmVideo::Role::MoviePicture : EmVideo::Role::Board,
                                                 pItem ? pItem->deviceId : 0));
    pMainVSync->SetEmVideo(video.get());
    return video;
}

boost::shared_ptr<J4Avio::IJ4AvioCodec> CEmAvioLib::OpenCodecResource(_J4AvioResource*) {
    return boost::shared_ptr<J4Avio::IJ4AvioCodec>(new EmCodec(pMainVSync, videoFormat_));
}

boost::shared_ptr<J4Avio::IJ4AvioControl> CEmAvioLib::OpenControlResource(_J4AvioResource*) {
    // The vsync drives the control resource on every tick; it is unlinked before it goes.
    boost::shared_ptr<EmVSync> vsync = pMainVSync;
    boost::shared_ptr<EmControl> ctrl(new EmControl(pMainVSync->clockHandle()), [vsync](EmControl* c) {
        vsync->ForgetEmCtrl(c);
        delete c;
    });
    pMainVSync->SetEmCtrl(ctrl.get());
    emLog("Em 011: OpenControlResource done by User %d", static_cast<int>(getuid()));
    return ctrl;
}

J4_RESULT CEmAvioLib::ResetBoard(int) {
    return J4_SUCCESS;
}

J4_RESULT CEmAvioLib::SetTimeCode(cmn::timecode) {
    return J4_SUCCESS;
}

namespace {

// The emulated boards answer as the card's boards do: a short line per board and the detailed block of
// each, in the card's line order, so the About window shows the unit's serial number, edition and
// board versions as on the box. The emulated unit is a ZJ edition with the serial number below.
const char* const kEmulatedSerial = "24017";
const char* const kEmulatedArea = "ZJ";

const char* const kShortBoardLines[] = {"ZQM52:01.02", "KRB510:01.04", "KRB511:01.04", "KRB512:01.04"};

void appendSwitcherBlock(std::vector<std::string>* list) {
    list->push_back("SlotNumber       : 3");
    list->push_back("BoardName        : ZQM52");
    list->push_back(std::string("MainSerialNumber : ") + kEmulatedSerial);
    list->push_back(std::string("BoardSerialNumber: ") + kEmulatedSerial);
    list->push_back(std::string("Area             : ") + kEmulatedArea);
    for (const char* line :
         {"NORMAL           : 01.02.00", "BACKUP           : 01.02.00", " FPGA_NORMAL     : 02.10.03",
          " FPGA_BACKUP     : 02.10.03", " FW_KNL_NORMAL   : 01.20.07", " FW_APP_NORMAL   : 01.32.00",
          " FW_KNL_BACKUP   : 01.20.07", " FW_APP_BACKUP   : 01.32.00", " TempFPGA        :   41 c",
          " TempBoard       :   36 c", " Fan1            : 2400 rpm", " Fan2            : 2400 rpm",
          " (Boot/ImpIf)    : 00000001/00000000"})
        list->push_back(line);
}

void appendInputBoardBlock(std::vector<std::string>* list, int slot, const char* name, const char* serial) {
    list->push_back("SlotNumber       : " + std::to_string(slot));
    list->push_back(std::string("BoardName        : ") + name);
    list->push_back(std::string("BoardSerialNumber: ") + serial);
    for (const char* line :
         {"NORMAL           : 01.04.00", "BACKUP           : 01.04.00", " FPGA_NORMAL     : 03.01.02",
          " FPGA_BACKUP     : 03.01.02", " CPU_NORMAL      : 01.11.05", " CPU_BACKUP      : 01.11.05",
          " SYS             : 1.11.05", " DEC             : 1.08.02", " ENC             : 1.09.01",
          " PC2             : 1.03.00", " PC1             : 1.03.00", " BSP             : 1.02.04",
          " TempFPGA        :   39 c", " TempBoard       :   34 c"})
        list->push_back(line);
}

} // namespace

J4_RESULT CEmAvioLib::GetVersion(std::vector<std::string>* pList) {
    if (!pList)
        return J4_ERR_INVALID_ARGUMENT;
    pList->clear();
    pList->push_back(std::string("Driver:") + " EMULATION");
    pList->push_back(std::string("Library:") + " AVIO version string");
    pList->push_back(" other version string... em");
    for (const char* line : kShortBoardLines)
        pList->push_back(line);
    return J4_SUCCESS;
}

J4_RESULT CEmAvioLib::GetVersion2(std::vector<std::string>* pList) {
    if (!pList)
        return J4_ERR_INVALID_ARGUMENT;
    GetVersion(pList);
    pList->push_back(" detail version string... em");
    appendInputBoardBlock(pList, 0, "KRB510", "31502");
    appendInputBoardBlock(pList, 1, "KRB511", "31877");
    appendInputBoardBlock(pList, 2, "KRB512", "32044");
    appendSwitcherBlock(pList);
    return J4_SUCCESS;
}

J4_RESULT CEmAvioLib::LogRev(const char* macroRevStr) {
    emLog("Em 012: AVIO h:%s, emu_so:%s", macroRevStr ? macroRevStr : "(null)", EMU_REVISION);
    return J4_SUCCESS;
}

} // namespace avsim
