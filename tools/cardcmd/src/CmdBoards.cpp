// Board listing, slot selection, initialisation for a video format, reset, and the test routing
// settings.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <J4Avio/debug/IZaz142Base.h>
#include <J4Avio/debug/IZaz142Util.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

// VideoFormatCode matches these names exactly, and CmdInit prints them in this order as its help.
// The codes have gaps (0x0F is not used, and 0x29 is followed by 0x3A), so a row's position cannot
// stand in for its code. A new row also needs the array bound of 47 raised.
const VideoFormatName g_VideoFormats[47] = {
    {"720x480@60i", 0x00},
    {"720x576@50i", 0x01},
    {"1920x1080@60i", 0x02},
    {"1920x1080@50i", 0x03},
    {"1920x1080@30p", 0x04},
    {"1920x1080@25p", 0x05},
    {"1920x1080@24p", 0x06},
    {"1920x1080@30psf", 0x07},
    {"1920x1080@25psf", 0x08},
    {"1920x1080@24psf", 0x09},
    {"1280x720@60p", 0x0A},
    {"1280x720@50p", 0x0B},
    {"1280x720@30p", 0x0C},
    {"1280x720@25p", 0x0D},
    {"1280x720@24p", 0x0E},
    {"720x512@60i", 0x10},
    {"720x608@50i", 0x11},
    {"2048x1080@60i", 0x12},
    {"2048x1080@50i", 0x13},
    {"2048x1080@30p", 0x14},
    {"2048x1080@25p", 0x15},
    {"2048x1080@24p", 0x16},
    {"2048x1080@30psf", 0x17},
    {"2048x1080@25psf", 0x18},
    {"2048x1080@24psf", 0x19},
    {"1920x1080@60p_a", 0x20},
    {"1920x1080@60p_b", 0x21},
    {"1920x1080@60p_d", 0x22},
    {"1920x1080@50p_a", 0x23},
    {"1920x1080@50p_b", 0x24},
    {"1920x1080@50p_d", 0x25},
    {"2048x1080@60p_a", 0x26},
    {"2048x1080@60p_b", 0x27},
    {"2048x1080@60p_d", 0x28},
    {"2048x1080@50p_a", 0x29},
    {"2048x1080@50p_b", 0x3A},
    {"2048x1080@50p_d", 0x3B},
    {"640x480@60p", 0xA0},
    {"720x480@60p", 0xA1},
    {"720x576@50p", 0xA2},
    {"1024x768@60p", 0xA3},
    {"1024x768@75p", 0xA4},
    {"1280x768@60p", 0xA5},
    {"1280x1024@60p", 0xA6},
    {"1600x900@60p", 0xA7},
    {"1600x1200@60p", 0xA8},
    {"auto", 0xFD},
};

// Compares the whole name, case included, row by row. 0x00 is a real code (720x480@60i), so a
// caller must test for a negative result, not for zero.
int VideoFormatCode(const char* name) {
    for (const auto& f : g_VideoFormats)
        if (strcmp(f.name, name) == 0)
            return f.code;
    return -1;
}

namespace {

const char* const kSlotLine = "   slotname = k510 | k511 | k512 | zqm";

const char* typeName(int type) {
    static const char* const names[] = {"Reserved", "System", "Event", "Video",
                                        "Audio",    "Meta",   "Codec", "Misc"};
    // The range test keeps the index inside the eight names; a type of 8 or of -1 comes out as
    // "Unknown".
    return type >= 0 && type <= 7 ? names[type] : "Unknown";
}

// Prints one word per set bit, lowest bit first. A null entry marks a bit without a word, which is
// skipped silently. The count must not exceed the length of the words array. With the direction
// words, 0x11 prints " Input Encode".
void bitWords(std::uint32_t value, const char* const* words, int count) {
    for (int bit = 0; bit < count; ++bit)
        if (words[bit] && (value & (1u << bit)))
            printf("%s", words[bit]);
}

// The same capability bit means something else for each resource type: 0x1 prints " System" for
// type 1, " SDI" for type 3 and " MPEG2" for type 6. The count in each case has to match the
// length of its array.
void capabilityWords(int type, std::uint32_t cap) {
    static const char* const system[] = {" System"};
    static const char* const vsync[] = {" VSync"};
    static const char* const video[] = {" SDI",         " HDMI",    " DVI",     " RGB",       " Component",
                                        " Composite",   " S-Video", nullptr,    nullptr,      nullptr,
                                        nullptr,        nullptr,    " PGM-GUI", " Clean-GUI", " Streaming",
                                        " FrameMemory", " LOGO",    " HPS",     " HPS-GUI"};
    static const char* const audio[] = {" XLR", " SPDIF", " Analog-Pin", " Mic"};
    static const char* const meta[] = {" Timecode"};
    static const char* const codec[] = {" MPEG2", " AVC"};
    static const char* const misc[] = {" ZQM-Cmd", " Button", " FileIO"};
    switch (type) {
    case 1:
        bitWords(cap, system, 1);
        break;
    case 2:
        bitWords(cap, vsync, 1);
        break;
    case 3:
        // The five null entries hold places 7 to 11, so that " PGM-GUI" stays on bit 12; removing
        // them would shift all the later words.
        bitWords(cap, video, 19);
        break;
    case 4:
        bitWords(cap, audio, 4);
        break;
    case 5:
        bitWords(cap, meta, 1);
        break;
    case 6:
        bitWords(cap, codec, 2);
        break;
    case 7:
        bitWords(cap, misc, 3);
        break;
    default:
        break;
    }
}

void printRecord(const _J4AvioResource& r) {
    // The record's name field is 32 bytes and may be full with no terminator, so it is copied into
    // 33 bytes and closed here before printing.
    char name[33];
    memcpy(name, r.name, 32);
    name[32] = 0;
    printf("Slot:%d Device:%08x(%s) index:%d Resource:%s\n", r.slotNumber, r.deviceId,
           BoardTypeName(r.deviceId), r.index, name);
    printf("       type:%02x(%s)\n", r.resourceType, typeName(r.resourceType));
    // The port number is treated as a bit mask, and the positions of its set bits are listed: 0x05
    // prints " 00 02".
    printf("       port:%02x(", r.portNumber);
    for (int bit = 0; bit < 8; ++bit)
        if (r.portNumber & (1u << bit))
            printf(" %02d", bit);
    printf(" )\n");
    static const char* const dir[] = {" Input", " Output", nullptr, nullptr, " Encode", " Decode"};
    printf("       direction:%02x(", r.direction);
    // 0x33 covers bits 0, 1, 4 and 5, the ones that have a word. A direction of 0x04 therefore
    // prints "None" next to its raw value.
    if (r.direction & 0x33)
        bitWords(r.direction, dir, 6);
    else
        printf(" None");
    printf(" )\n");
    static const char* const data[] = {" Control", " Event", " Video", " Audio", " Meta", " Stream"};
    printf("       data:%02x(", r.dataType);
    if (r.dataType & 0x3F)
        bitWords(r.dataType, data, 6);
    else
        printf(" Reserved");
    printf(" )\n");
    printf("       opt1:%02x opt2:%02x\n", r.opt1, r.opt2);
    printf("       capability:%08x(", r.capability);
    capabilityWords(r.resourceType, r.capability);
    printf(" )\n");
}

} // namespace

// Only the first record of type 6 is tried: the return at the end of the loop body leaves even
// when the codec did not open. The handle is local, so this function's hold on the codec ends with
// it. withDropFrame only adds the DF field to the printed line.
void CCommandIf::OpenFirstCodec(bool withDropFrame) {
    for (const auto& r : m_Resources) {
        if (r.resourceType != 6)
            continue;
        // The request is narrowed on a copy, so m_Resources keeps the full record. The masks leave
        // port bit 0, the encode direction and the MPEG2 capability; they only clear bits, so a
        // record without the encode bit asks with direction 0.
        _J4AvioResource copy = r;
        copy.portNumber &= 0x1;
        copy.direction &= 0x10;
        copy.capability &= 0x1;
        boost::shared_ptr<J4Avio::IJ4AvioCodec> codec;
        if (m_Lib)
            codec = m_Lib->OpenCodecResource(&copy);
        printf("Slot:%d %s open codec\n", r.slotNumber, BoardTypeName(r.deviceId));
        if (codec) {
            VideoInformation vi{};
            const int result = codec->GetVideoInformation(&vi);
            if (withDropFrame)
                printf("Video info %d width=%d height=%d type=%d bit=%d rate=%d/%d Frame mode=%d DF=%d\n",
                       result, vi.width, vi.height, vi.type, vi.bitDepth, vi.numerator, vi.denominator,
                       vi.fieldFrame, vi.dropFrame);
            else
                printf("Video info %d width=%d height=%d type=%d bit=%d rate=%d/%d Frame mode=%d\n", result,
                       vi.width, vi.height, vi.type, vi.bitDepth, vi.numerator, vi.denominator,
                       vi.fieldFrame);
        }
        return;
    }
}

// Level 0 or below prints one line for each slot, level 1 one short line for each resource, and
// anything higher the full record. The codec query at the end runs at every level.
int CCommandIf::CmdList(int argc, char** argv) {
    int level = 0;
    if (argc >= 2 && strncmp(argv[1], "help", 4) == 0) {
        printf("%s", argv[0]);
        printf(" {%s}", "-v");
        printf(".\n");
        printf("\t%-6s %s\n", "-v", "[0|1|2]: verbose level");
        return 1;
    }
    // The bound keeps argv[i + 1] valid, so a "-v" typed last without a value is ignored and the
    // level stays 0.
    for (int i = 1; i + 1 < argc; ++i) {
        if (strcmp(argv[i], "-v") == 0) {
            level = static_cast<int>(ParseNumber(argv[i + 1]));
            ++i;
        }
    }
    if (level == 0)
        printf("-v [1|2] for more verbose\n");
    if (m_Lib) {
        std::set<int> seen;
        for (const auto& r : m_Resources) {
            char name[33];
            memcpy(name, r.name, 32);
            name[32] = 0;
            if (level <= 0) {
                // A board has one record per resource; insert reports true only for the first
                // record of a slot, which keeps the short list to one line per board.
                if (seen.insert(r.slotNumber).second)
                    printf("Slot:%d %s\n", r.slotNumber, BoardTypeName(r.deviceId));
            } else if (level == 1) {
                printf("Slot:%d Device:%08x index:%d Resource:%s\n", r.slotNumber, r.deviceId, r.index, name);
            } else {
                printRecord(r);
            }
        }
    }
    OpenFirstCodec(true);
    return 0;
}

// GetSystemResource serves here as the test that a board is there. The slot stored is the one it
// reports back, not the number typed, and a failure leaves m_CurrentSlot as it was.
int CCommandIf::CmdSelectSlot(int argc, char** argv) {
    if (argc != 2) {
        printf("%s [slot number] : Current slot=%d\n", argv[0], m_CurrentSlot);
        return 1;
    }
    const int n = static_cast<int>(ParseNumber(argv[1]));
    int actual = -1;
    if (GetSystemResource(n, &actual)) {
        m_CurrentSlot = actual;
        return 0;
    }
    printf("Cannot find device on slot %d\n", n);
    return -1;
}

int CCommandIf::CmdInit(int argc, char** argv) {
    // This has to be read before ParseSlotOption, because the code below it finds the video format
    // in argv[1], with the "-d" pair gone.
    const bool hasSlot = argc > 2 && strcmp(argv[1], "-d") == 0;
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if ((argc >= 2 && strncmp(argv[1], "help", 4) == 0) || argc < 2 || argc > 3) {
        printf("%s {-d slotname} [video format] {exec(=1)}\n", argv[0]);
        printf("   when the slotname is not spcified, this command initialize all board.\n");
        printf("   exec option is only available when the slot name specified.\n");
        printf("   slotname     = k510 | k511 | k512 | zqm\n");
        printf("   video format = \n");
        for (const auto& f : g_VideoFormats)
            printf("\t%s\n", f.name);
        return 1;
    }
    const int code = VideoFormatCode(argv[1]);
    // The upper limit 168 is 0xA8, the code of 1600x1200@60p. The 0xFD of "auto" lies above it and
    // is refused like a name that is not in the table.
    if (code < 0 || code > 168) {
        printf("%s format unknown\n", argv[1]);
        return 1;
    }
    // exec is used only on the path for a named slot; the loop over all boards passes a fixed 1.
    const int exec = argc == 3 ? static_cast<int>(ParseNumber(argv[2])) : 1;
    printf("%s initialize format %x\n", "cmd_init", code);
    if (!hasSlot) {
        if (!m_Lib || m_Resources.empty())
            return 0;
        // The loop walks a copy of the list, so a change to m_Resources during the calls inside it
        // cannot invalidate the iteration.
        const std::vector<_J4AvioResource> rows = m_Resources;
        for (const auto& r : rows) {
            // Type 1 is the system resource, the one through which a board is initialised; other
            // records of the same board are passed over. A board that does not open is skipped,
            // and the results are printed but not returned.
            if (r.resourceType != 1)
                continue;
            int actual = -1;
            boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(r.slotNumber, &actual);
            if (!sys)
                continue;
            const int result = sys->InitialiseBoard(0, code, 1);
            printf("Slot:%d %s initialize 0x%x\n", r.slotNumber, BoardTypeName(r.deviceId), result);
        }
        OpenFirstCodec(false);
        return 0;
    }
    IZaz142Util* util = GetBoardUtil(slot, nullptr);
    if (!util || !util->GetBase()) {
        printf("Cannot get board instance slot:%d\n", slot);
        return 2;
    }
    // For a named slot the result of InitialiseBoard becomes the command's own result, unlike the
    // loop above, which ends with 0.
    return util->InitialiseBoard(0, code, exec);
}

int CCommandIf::CmdReset(int argc, char** argv) {
    const bool hasSlot = argc > 2 && strcmp(argv[1], "-d") == 0;
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if ((argc >= 2 && strncmp(argv[1], "help", 4) == 0) || argc > 2) {
        printf("%s {-d slotname} [reset mode(*0=with init,1=reset only)]\n", argv[0]);
        printf("%s\n", kSlotLine);
        printf("   reset only mode is only valid when the slotname is spcified.\n");
        return 1;
    }
    const int mode = argc == 2 ? static_cast<int>(ParseNumber(argv[1])) : 0;
    // Without "-d" the target is -1, whatever slot ParseSlotOption returned, and -1 is then passed
    // on to both GetSystemResource and the library's reset.
    const int target = hasSlot ? slot : -1;
    int actual = -1;
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(target, &actual);
    if (!sys) {
        printf("Cannot open system resource slot:%d\n", target);
        return 2;
    }
    _J4AvioResource info{};
    sys->GetResourceInfo(&info);
    // Only the low 16 bits of the device id are compared. The bus call comes before the reset; if
    // it fails, the code is printed and the reset still goes ahead.
    if ((info.deviceId & 0xFFFF) == J4AVIO_DEVICE_ZQM52) {
        const int bus = sys->SetZqmPpcBus();
        if (bus != 0)
            printf("failed bus.(%08x) ", bus);
        else
            printf("unlock bus.");
    }
    // This drops the smart pointer and does not reset the board. It comes first so that this
    // function holds no system resource while the board is reset and the library recreated.
    sys.reset();
    // A nonzero mode counts only together with "-d"; without it the command falls through to the
    // library's reset below.
    if (hasSlot && mode != 0) {
        IZaz142Util* util = GetBoardUtil(slot, nullptr);
        if (!util || !util->GetBase()) {
            printf("Cannot get board instance slot:%d\n", slot);
            return 2;
        }
        const int result = util->GetBase()->ResetBoard();
        // The reset result is already in a local, so the library can be recreated before it is
        // returned.
        RecreateLibrary(slot);
        return result;
    }
    if (!m_Lib) {
        printf("Cannot create AVIO instance\n");
        return 2;
    }
    const int result = m_Lib->ResetBoard(target);
    RecreateLibrary(target);
    return result;
}

// Takes option and value pairs, then prints the settings, so a call without arguments just shows
// them. Pairs stored before a bad option stay in force, and the result is 0 in that case too.
int CCommandIf::CmdSettings(int argc, char** argv) {
    for (int i = 1; i < argc; i += 2) {
        int* field = nullptr;
        if (strcmp(argv[i], "-iPort") == 0)
            field = &m_iPort;
        else if (strcmp(argv[i], "-oPort") == 0)
            field = &m_oPort;
        else if (strcmp(argv[i], "-oBuf") == 0)
            field = &m_oBuf;
        // An option without a value after it is treated like an unknown one, which also keeps
        // argv[i + 1] below in range.
        if (!field || i + 1 >= argc) {
            printf("Invalid Option %s\n", argv[i]);
            printf("%s [option]\n", argv[0]);
            printf(" %s %s\n", "-iPort",
                   "Input port                : 0=PGM 1=CLEAN 2=STREAMING 3=HPS 10=KRB510_SDI_0 "
                   "11=KRB510_SDI_1");
            printf(" %s %s\n", "-oPort",
                   "Output port               : 0=FM1 1=FM2 2=FM3 3=FM4 4=LOGO1 5=LOGO2 6=T.B.D.");
            printf(" %s %s\n", "-oBuf", "Output buffer for FMxx etc:");
            break;
        }
        *field = static_cast<int>(strtol(argv[i + 1], nullptr, 16));
    }
    printf("settings now\n");
    printf("iPort = %02x\n", m_iPort);
    printf("oPort = %02x\n", m_oPort);
    printf("oBuf  = %d\n", m_oBuf);
    return 0;
}
