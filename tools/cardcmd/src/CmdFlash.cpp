// Flash programming: single images (Intel HEX, or binary with a 256-byte header and its header block),
// the whole normal or backup set of a board with the version area, the 64 MiB dump, and the driver's
// maintenance mode around all of them. The system utility library runs "flash_normal_update -d <slot>"
// during a software update and takes the exit status as the outcome.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <J4Avio/debug/IZaz142Base.h>
#include <J4Avio/debug/IZaz142Util.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kSlotLine = "   slotname = k510 | k511 | k512 | zqm";
constexpr std::uint32_t VERSION_AREA_SIZE = 131072;
constexpr std::uint32_t HEADER_BLOCK_SIZE = 65536;
constexpr std::uint32_t FLASH_STEP = 1024 * 1024;
constexpr std::uint32_t FLASH_SIZE = 64 * 1024 * 1024;

struct FlashArea {
    const char* name;
    std::uint32_t address;
    int area;
    std::uint32_t board;
};

const FlashArea kAreas[] = {
    {"k510fpgab", 0x2200000, 25, J4AVIO_DEVICE_KRB510},
    {"k510firmb", 0x3000000, 26, J4AVIO_DEVICE_KRB510},
    {"k510fpga", 0x0200000, 30, J4AVIO_DEVICE_KRB510},
    {"k510firm", 0x1000000, 31, J4AVIO_DEVICE_KRB510},
    {"k511fpgab", 0x2200000, 25, J4AVIO_DEVICE_KRB511},
    {"k511firmb", 0x3000000, 26, J4AVIO_DEVICE_KRB511},
    {"k511fpga", 0x0200000, 30, J4AVIO_DEVICE_KRB511},
    {"k511firm", 0x1000000, 31, J4AVIO_DEVICE_KRB511},
    {"k512fpgab", 0x2200000, 25, J4AVIO_DEVICE_KRB512},
    {"k512firmb", 0x3000000, 26, J4AVIO_DEVICE_KRB512},
    {"k512fpga", 0x0200000, 30, J4AVIO_DEVICE_KRB512},
    {"k512firm", 0x1000000, 31, J4AVIO_DEVICE_KRB512},
    {"zqmfpgab", 0x0000000, 22, J4AVIO_DEVICE_ZQM52},
    {"zqmappb", 0x1000000, 24, J4AVIO_DEVICE_ZQM52},
    {"zqmknlb", 0x1E00000, 23, J4AVIO_DEVICE_ZQM52},
    {"zqmfpga", 0x2000000, 27, J4AVIO_DEVICE_ZQM52},
    {"zqmapp", 0x3000000, 29, J4AVIO_DEVICE_ZQM52},
    {"zqmknl", 0x3E00000, 28, J4AVIO_DEVICE_ZQM52},
    {"k510sys", 0x1200000, 32, J4AVIO_DEVICE_KRB510},
    {"k510sub", 0x1400000, 33, J4AVIO_DEVICE_KRB510},
    {"k510sysb", 0x3200000, 34, J4AVIO_DEVICE_KRB510},
    {"k510subb", 0x3400000, 35, J4AVIO_DEVICE_KRB510},
    {"", 0xFFFFFFF, 0, 0},
};
constexpr int AREA_ROWS = 22;
constexpr int ROW_ZQMFPGA = 15;

struct QuickUpdate {
    int number;
    const char* file;
    int row;
};

const QuickUpdate kQuick[] = {
    {0, "krb510.hexout", 0},     {2, "krb510.hexout", 2},      {1, "krb51x.hex.mod", 1},
    {3, "krb51x.hex.mod", 3},    {5, "krb51x.hex.mod", 5},     {7, "krb51x.hex.mod", 7},
    {9, "krb51x.hex.mod", 9},    {11, "krb51x.hex.mod", 11},   {4, "krb511.hexout", 4},
    {6, "krb511.hexout", 6},     {8, "krb512.hexout", 8},      {10, "krb512.hexout", 10},
    {12, "zqm52.hexout", 12},    {15, "zqm52.hexout", 15},     {13, "zqm52_c.clf", 13},
    {16, "zqm52_c.clf", 16},     {14, "zqm52_s_c.clf", 14},    {17, "zqm52_s_c.clf", 17},
    {18, "SysCpu.ihex", 18},     {20, "SysCpu.ihex", 20},      {19, "SubCpu.ihex", 19},
    {21, "SubCpu.ihex", 21},     {30, "krb511_pp.hexout", 4},  {31, "krb511_pp.hexout", 6},
    {32, "krb512_pp.hexout", 8}, {33, "krb512_pp.hexout", 10},
};

std::uint32_t versionAreaOf(int area) {
    if ((area >= 22 && area <= 24) || (area >= 30 && area <= 33))
        return 0x1D00000;
    if ((area >= 25 && area <= 29) || area == 34 || area == 35)
        return 0x3D00000;
    return 0x1F00000;
}

bool isBinaryImage(int area) {
    return area == 23 || area == 24 || area == 28 || area == 29;
}

void printStatusWords(int status) {
    switch (static_cast<std::uint32_t>(status)) {
    case 0x82000006:
        printf("Dma verify error.");
        break;
    case 0x82000009:
        printf("Flash verify error.");
        break;
    case 0x82000007:
        printf("time out (update).");
        break;
    case 0x82000008:
        printf("time out (verify).");
        break;
    default:
        break;
    }
}

void printFailed(int status) {
    printf("failed.(%08x) ", static_cast<unsigned>(status));
    printStatusWords(status);
    printf("\n");
}

bool isNumber(const char* word) {
    if (!word || !*word)
        return false;
    char* end = nullptr;
    strtol(word, &end, 0);
    return end && *end == 0;
}

// Maintenance mode for the life of a flash command: every path out of it, failures included, leaves the
// driver in normal mode.
class MaintenanceScope {
public:
    MaintenanceScope() { SetDriverMaintenance(1); }
    ~MaintenanceScope() { SetDriverMaintenance(0); }
    void again() { SetDriverMaintenance(1); }
    MaintenanceScope(const MaintenanceScope&) = delete;
    MaintenanceScope& operator=(const MaintenanceScope&) = delete;
};

} // namespace

int ReadVersionNumber(const char* path, const char* key, unsigned char* value) {
    FILE* f = fopen(path, "rb");
    if (!f) {
        printf("Can't open \"%s\".\n", path);
        return 1;
    }
    char text[1024];
    const size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[n] = 0;
    const char* at = strstr(text, key);
    if (!at) {
        printf("バージョン情報 %s が見つかりません\n", key);
        return 2;
    }
    while (*at && !isdigit(static_cast<unsigned char>(*at)))
        ++at;
    if (!*at) {
        printf("バージョン番号 %s が見つかりません\n", key);
        return 3;
    }
    *value = static_cast<unsigned char>(strtoul(at, nullptr, 16) & 0xFF);
    return 0;
}

int LoadIntelHex(const char* path, unsigned char* buffer, std::uint32_t capacity, std::uint32_t* length) {
    *length = 0;
    FILE* f = fopen(path, "r");
    if (!f) {
        printf("Can't open \"%s\".\n", path);
        return 1;
    }
    // Gaps between records read as zeros, never as what an earlier image left in the buffer.
    memset(buffer, 0, capacity);
    char line[512];
    std::uint32_t base = 0;
    std::uint32_t end = 0;
    bool stored = false;
    auto hex = [&line](int from, int digits) {
        std::uint32_t v = 0;
        for (int i = 0; i < digits; ++i)
            v = v << 4 | static_cast<std::uint32_t>(HexDigitValue(line[from + i]));
        return v;
    };
    while (fgets(line, sizeof line, f)) {
        if (line[0] != ':')
            continue;
        const size_t len = strcspn(line, "\r\n");
        if (len < 11) {
            printf("Broken record: %s\n", line);
            fclose(f);
            return 2;
        }
        const std::uint32_t count = hex(1, 2);
        const std::uint32_t address = hex(3, 4);
        const std::uint32_t type = hex(7, 2);
        if (type == 0x01)
            break;
        if (type == 0x04) {
            if (stored)
                base += 0x10000;
            continue;
        }
        if (type == 0x02) {
            // Extended segment address (objcopy writes these for images below 1 MiB): skipping it would
            // lay every 64 KiB of the image over the first.
            if (len < 13) {
                printf("Broken record: %s\n", line);
                fclose(f);
                return 2;
            }
            base = hex(9, 4) << 4;
            continue;
        }
        if (type != 0x00)
            continue;
        if (len < 9 + 2 * count) {
            printf("Broken record: %s\n", line);
            fclose(f);
            return 2;
        }
        const std::uint32_t start = base + address;
        if (static_cast<std::uint64_t>(start) + count > capacity) {
            printf("Address is over the buffer size (%08x(%08x+%08x) > %08x\n", start + count, start, count,
                   capacity);
            fclose(f);
            return 2;
        }
        for (std::uint32_t i = 0; i < count; ++i)
            buffer[start + i] = static_cast<unsigned char>(hex(9 + 2 * static_cast<int>(i), 2));
        end = start + count;
        stored = true;
    }
    fclose(f);
    const std::uint32_t rounded = (end + 1023u) & ~1023u;
    if (rounded > capacity)
        return 2;
    memset(buffer + end, 0, rounded - end);
    *length = rounded;
    return 0;
}

int WriteFlashImage(J4Avio::IJ4AvioSystem* sys, unsigned char* image, std::uint32_t length,
                    std::uint32_t address, const char* file) {
    const std::uint32_t rounded = (length + 0xFFFFu) & ~0xFFFFu;
    memset(image + length, 0, rounded - length);
    printf("Update %02x %08x %15s(%08x bytes)\n", 0, address, file, rounded);
    for (std::uint32_t done = 0; done < rounded;) {
        const std::uint32_t step = rounded - done < FLASH_STEP ? rounded - done : FLASH_STEP;
        const int status =
            sys->UpdateFlashData(image + done, 0, static_cast<int>(address + done), static_cast<int>(step));
        if (status != 0) {
            printf("\n -> Failed.(%08x) ", static_cast<unsigned>(status));
            printStatusWords(status);
            printf("\n");
            return status;
        }
        done += step;
        printf("\r %08x/%08x done\n", done, rounded);
    }
    printf(" \n-> Succeed.");
    return 0;
}

int CCommandIf::CmdFlashUpdate(int argc, char** argv) {
    // One word must be a quick-update number: a name alone (its file forgotten) would otherwise be
    // read as number 0 and write an image into another board's backup area.
    if (!((argc == 2 && isNumber(argv[1])) || argc == 3)) {
        printf("%s [address] [file]. (only zqm fpga file)\n", argv[0]);
        printf("   or\n");
        printf("%s [name]    [file].\n", argv[0]);
        printf("   name = %s | %s | %s | %s |\n", kAreas[0].name, kAreas[1].name, kAreas[2].name,
               kAreas[3].name);
        printf("          %s | %s | %s | %s |\n", kAreas[4].name, kAreas[5].name, kAreas[6].name,
               kAreas[7].name);
        printf("          %s | %s | %s | %s |\n", kAreas[8].name, kAreas[9].name, kAreas[10].name,
               kAreas[11].name);
        printf("          %s | %s | %s | %s | %s | %s\n", kAreas[12].name, kAreas[13].name, kAreas[14].name,
               kAreas[15].name, kAreas[16].name, kAreas[17].name);
        return 1;
    }
    int row = -1;
    const char* file = nullptr;
    std::uint32_t address = 0;
    if (argc == 2) {
        const long number = ParseNumber(argv[1]);
        for (const auto& q : kQuick)
            if (q.number == number) {
                row = q.row;
                file = q.file;
            }
        if (row < 0) {
            printf("Do not exec easy update: Arg:%x\n", static_cast<unsigned>(number));
            return -1;
        }
        address = kAreas[row].address;
    } else {
        file = argv[2];
        if (isdigit(static_cast<unsigned char>(argv[1][0]))) {
            row = ROW_ZQMFPGA;
            address = static_cast<std::uint32_t>(strtoul(argv[1], nullptr, 16));
        } else {
            for (int i = 0; i < AREA_ROWS; ++i)
                if (strcmp(kAreas[i].name, argv[1]) == 0)
                    row = i;
            if (row < 0) {
                printf("Can't set the address due to unknown name(%s).\n", argv[1]);
                return 3;
            }
            address = kAreas[row].address;
        }
    }
    const FlashArea& area = kAreas[row];

    MaintenanceScope maintenance;
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib = CreateJ4AvioLib(m_VideoFormat);
    if (!lib) {
        printf("Cannot create AVIO instance\n");
        return 2;
    }
    std::vector<_J4AvioResource> rows;
    lib->GetResourceList(&rows);
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys;
    for (auto r : rows) {
        if (r.resourceType != 1 || (r.deviceId & 0xFFFF) != area.board)
            continue;
        sys = lib->OpenSystemResource(&r);
        if (sys)
            printf("Slot:%d %s successfully selected\n", r.slotNumber, BoardTypeName(r.deviceId));
        break;
    }
    if (!sys) {
        printf("Cannot find system resource :%s\n", argv[1]);
        return -1;
    }
    if (area.board == J4AVIO_DEVICE_ZQM52) {
        const int bus = sys->SetFlashUpdateBus();
        if (bus != 0) {
            printf("failed bus.(%08x) ", static_cast<unsigned>(bus));
            return bus;
        }
        printf("changed bus.");
    }
    std::lock_guard<std::mutex> lock(m_BufferLock);
    if (!m_DmaBuffer) {
        printf("Maybe exitting");
        return -1;
    }
    const std::uint32_t versionArea = versionAreaOf(area.area);
    memset(m_DmaBuffer, 0, VERSION_AREA_SIZE);
    int status = sys->ReadFlashData(m_DmaBuffer, 0, static_cast<int>(versionArea),
                                    static_cast<int>(VERSION_AREA_SIZE));
    if (status == 0) {
        for (int i = 0; i < AREA_ROWS; ++i)
            if (kAreas[i].address == address)
                m_DmaBuffer[kAreas[i].area] = 1;
        printf("Update ver info %08x(%08x bytes)\n", versionArea, VERSION_AREA_SIZE);
        status = sys->UpdateFlashData(m_DmaBuffer, 0, static_cast<int>(versionArea),
                                      static_cast<int>(VERSION_AREA_SIZE));
        if (status == 0)
            printf(" succeed.");
    }
    if (status != 0) {
        printFailed(status);
        return status;
    }

    std::uint32_t length = 0;
    int load;
    if (isBinaryImage(area.area)) {
        load = 1;
        FILE* f = fopen(file, "rb");
        if (!f) {
            printf("Can't open \"%s\".\n", file);
        } else {
            unsigned char header[256];
            const long size = FileSize(f);
            if (size >= 256 && fread(header, 1, 256, f) == 256) {
                const std::uint32_t block = area.area == 23 || area.area == 24 ? 0x1C00000 : 0x3C00000;
                memset(m_DmaBuffer, 0, HEADER_BLOCK_SIZE);
                status = sys->ReadFlashData(m_DmaBuffer, 0, static_cast<int>(block),
                                            static_cast<int>(HEADER_BLOCK_SIZE));
                if (status == 0) {
                    memcpy(m_DmaBuffer + (area.area == 23 || area.area == 28 ? 256 : 0), header, 256);
                    status = WriteFlashImage(sys.get(), m_DmaBuffer, HEADER_BLOCK_SIZE, block, file);
                }
                if (status != 0) {
                    fclose(f);
                    return status;
                }
                const long payload = size - 256;
                if (payload <= static_cast<long>(CARDCMD_DMA_BUFFER_SIZE) &&
                    fread(m_DmaBuffer, 1, static_cast<size_t>(payload), f) == static_cast<size_t>(payload)) {
                    length = static_cast<std::uint32_t>(payload);
                    load = 0;
                }
            }
            fclose(f);
        }
    } else {
        load = LoadIntelHex(file, m_DmaBuffer, CARDCMD_DMA_BUFFER_SIZE, &length);
    }
    if (load != 0 || length > CARDCMD_DMA_BUFFER_SIZE)
        return 4;
    return WriteFlashImage(sys.get(), m_DmaBuffer, length, address, file);
}

int CCommandIf::WholeBoardUpdate(int argc, char** argv, bool normal) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (argc != 1) {
        printf("%s {-d slotname}\n", argv[0]);
        printf("%s\n", kSlotLine);
        return 1;
    }
    MaintenanceScope maintenance;
    IZaz142Util* util = GetBoardUtil(slot, nullptr);
    IZaz142Base* base = util ? util->GetBase() : nullptr;
    if (!base) {
        printf("Cannot get board instance slot:%d\n", slot);
        return 2;
    }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(slot, nullptr);
    _J4AvioResource info{};
    if (sys)
        sys->GetResourceInfo(&info);
    const std::uint32_t board = info.deviceId & 0xFFFF;
    std::uint32_t reg = 0;
    base->ReadPciReg(0x41C, &reg, 1, 4);
    const bool alternative = reg == 15;
    if (alternative)
        printf("PPupdate [0x41c]: %08X\n", reg);

    std::vector<int> numbers;
    const bool krb =
        board == J4AVIO_DEVICE_KRB510 || board == J4AVIO_DEVICE_KRB511 || board == J4AVIO_DEVICE_KRB512;
    if (board == J4AVIO_DEVICE_KRB510)
        numbers = normal ? std::vector<int>{3, 2, 18, 19} : std::vector<int>{1, 0, 20, 21};
    else if (board == J4AVIO_DEVICE_KRB511)
        numbers =
            normal ? std::vector<int>{7, alternative ? 31 : 6} : std::vector<int>{5, alternative ? 30 : 4};
    else if (board == J4AVIO_DEVICE_KRB512)
        numbers =
            normal ? std::vector<int>{11, alternative ? 33 : 10} : std::vector<int>{9, alternative ? 32 : 8};
    else
        numbers = normal ? std::vector<int>{16, 17, 15} : std::vector<int>{13, 14, 12};

    for (int number : numbers) {
        char text[32];
        snprintf(text, sizeof text, "flash_u %d", number);
        for (int run = 1;; ++run) {
            char line[32];
            snprintf(line, sizeof line, "%s", text);
            const int result = ExecCommand(line);
            // Each image's own update ends in normal mode; the board's update goes on in maintenance.
            maintenance.again();
            if (result == 0)
                break;
            if (run == 4)
                return result;
            printf("Retry %s\n", text);
        }
    }
    if (board == J4AVIO_DEVICE_ZQM52 && sys) {
        const int bus = sys->SetFlashUpdateBus();
        if (bus != 0) {
            printf("failed bus.(%08x) ", static_cast<unsigned>(bus));
            return bus;
        }
        printf("changed bus.");
    }
    std::lock_guard<std::mutex> lock(m_BufferLock);
    if (!m_DmaBuffer) {
        printf("Maybe exitting");
        return -1;
    }
    const std::uint32_t versionArea = (krb == normal) ? 0x1D00000 : 0x3D00000;
    int result = base->ReadFlashData(m_DmaBuffer, 0, static_cast<int>(versionArea),
                                     static_cast<int>(VERSION_AREA_SIZE));
    memset(m_DmaBuffer, 0, VERSION_AREA_SIZE);
    static const char* const keys[] = {"_MAJOR_VERSION", "_MINOR_VERSION", "_BUILD_NUMBER"};
    for (int i = 0; i < 3; ++i)
        result += ReadVersionNumber("j4_version.h", keys[i], &m_DmaBuffer[i]);
    printf("Update %s 0x%08x (%7d bytes) ", "j4_version.h", versionArea, static_cast<int>(VERSION_AREA_SIZE));
    result += base->UpdateFlashData(m_DmaBuffer, 0, static_cast<int>(versionArea),
                                    static_cast<int>(VERSION_AREA_SIZE));
    if (result != 0) {
        printFailed(result);
        return result;
    }
    printf(" succeed.");
    printf("\nnormal version :  %02x.%02x.%02x\n\n", m_DmaBuffer[0], m_DmaBuffer[1], m_DmaBuffer[2]);
    return 0;
}

int CCommandIf::CmdFlashNormalUpdate(int argc, char** argv) {
    return WholeBoardUpdate(argc, argv, true);
}

int CCommandIf::CmdFlashBackupUpdate(int argc, char** argv) {
    return WholeBoardUpdate(argc, argv, false);
}

int CCommandIf::CmdFlashDump(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (argc != 2 || strncmp(argv[1], "help", 4) == 0) {
        printf("%s {-d slotname} [file_name]\n", argv[0]);
        printf("%s\n", kSlotLine);
        return 1;
    }
    std::lock_guard<std::mutex> lock(m_BufferLock);
    if (!m_DmaBuffer) {
        void* p = nullptr;
        if (posix_memalign(&p, 4096, CARDCMD_DMA_BUFFER_SIZE) != 0) {
            printf("Cannot allocate buffer");
            return -3;
        }
        m_DmaBuffer = static_cast<unsigned char*>(p);
    }
    MaintenanceScope maintenance;
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(slot, nullptr);
    if (!sys) {
        printf("Cannot open system resource slot:%d\n", slot);
        return 2;
    }
    _J4AvioResource info{};
    sys->GetResourceInfo(&info);
    const std::uint32_t board = info.deviceId & 0xFFFF;
    if (board != J4AVIO_DEVICE_ZQM52 && board != J4AVIO_DEVICE_KRB510 && board != J4AVIO_DEVICE_KRB511 &&
        board != J4AVIO_DEVICE_KRB512 && board != J4AVIO_DEVICE_PXD304) {
        printf("%08x(%s) is not available.\n", info.deviceId, BoardTypeName(info.deviceId));
        return 1;
    }
    FILE* f = fopen(argv[1], "wb");
    if (!f) {
        printf("Can't open file");
        return 16;
    }
    if (board == J4AVIO_DEVICE_ZQM52) {
        const int bus = sys->SetFlashUpdateBus();
        if (bus != 0) {
            printf("failed bus.(%08x) ", static_cast<unsigned>(bus));
            fclose(f);
            return bus;
        }
        printf("changed bus.");
    }
    printf("read flash ");
    int sum = 0;
    for (std::uint32_t at = 0; at < FLASH_SIZE; at += FLASH_STEP) {
        const int status =
            sys->ReadFlashData(m_DmaBuffer, 0, static_cast<int>(at), static_cast<int>(FLASH_STEP));
        sum += status;
        printf(".");
        fflush(stdout);
        if (fwrite(m_DmaBuffer, 1, FLASH_STEP, f) != FLASH_STEP)
            sum += 1;
    }
    if (fclose(f) != 0)
        sum += 1;
    printf(sum != 0 ? " failed." : " succeed.");
    return sum;
}

int CCommandIf::CmdMaintenance(int argc, char** argv) {
    if (argc >= 2 && strncmp(argv[1], "help", 4) == 0) {
        printf("%s [0:Normal | other:Maintenance mode]\n", argv[0]);
        return 1;
    }
    const int mode = argc >= 2 ? atoi(argv[1]) : 0;
    const int result = SetDriverMaintenance(static_cast<unsigned>(mode));
    printf("Maintenance mode %d result %d\n", mode, result);
    return result;
}
