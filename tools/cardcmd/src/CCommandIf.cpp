// The device context: construction, opening and release of the console's card library instance, the
// "-d" slot option, and the cached system, vsync and board-utility access of every command.
#include <cardcmd/Benchmark.h>
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>
#include <cardcmd/Tasks.h>

#include <J4Avio/debug/IZaz142Util.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Sets up and tears down the object that the console commands work through, and hands out the
// board handles they share. Open creates the library, lists its resources and allocates the DMA
// buffer; slot lookups then search that list, and the getters open a handle on first use and keep
// it per slot. RecreateLibrary swaps the library and builds the list afresh. Teardown order
// matters: callbacks first, then tasks and threads, then buffers, handles and the library. The
// freed buffer is left null under m_BufferLock, so commands waiting for that lock can notice the
// shutdown.
int g_VideoFormat = _VFMT_1920_1080_60I;
// Process-wide copy of the level for code outside the object, such as the sync callback; atomic
// because a callback may read it while a command changes it.
std::atomic<int> g_LogLevel{4};

namespace {

constexpr int RESOURCE_SYSTEM = 1;
constexpr int RESOURCE_VSYNC = 2;

struct SlotName {
    const char* name;
    std::uint32_t deviceId;
};
// Names are compared exactly, in lower case; ParseSlotOption turns the id into its board word
// before searching the resource list.
const SlotName kSlotNames[] = {
    {"k510", J4AVIO_DEVICE_KRB510},
    {"k511", J4AVIO_DEVICE_KRB511},
    {"k512", J4AVIO_DEVICE_KRB512},
    {"zqm", J4AVIO_DEVICE_ZQM52},
};

} // namespace

// Samples per frame over a repeating five-frame cycle. Rows 6 and 7 spread a fractional count:
// 1602+1601+1602+1601+1602 is 8008, or 1601.6 a frame, and row 6 sums to 4004, or 800.8.
// SetAudioCadence depends on the row order and on the first column of these two rows holding the
// larger value.
const int CCommandIf::s_CadenceRows[8][5] = {
    {800, 800, 800, 800, 800},      {960, 960, 960, 960, 960},      {1600, 1600, 1600, 1600, 1600},
    {1920, 1920, 1920, 1920, 1920}, {2000, 2000, 2000, 2000, 2000}, {2002, 2002, 2002, 2002, 2002},
    {801, 801, 800, 801, 801},      {1602, 1601, 1602, 1601, 1602},
};

// No library is created here; m_Lib stays empty until Open. The clock setting of 3 counts as a set
// flag in SetAudioCadence, which tests only for nonzero.
CCommandIf::CCommandIf(unsigned cardNumber)
    : m_CardNumber(cardNumber), m_LogLevel(4), m_VideoFormat(g_VideoFormat), m_ClockSetting(3),
      m_CurrentSlot(0) {
    g_LogLevel.store(4);
    SetAudioCadence(m_VideoFormat, m_ClockSetting);
    snprintf(m_BuildStamp, sizeof m_BuildStamp, "%s %s", __DATE__, __TIME__);
}

CCommandIf::~CCommandIf() {
    // Reports that commands left registered point at this object: they go before it does, since the
    // card library outlives it.
    for (int b = 0; b < CARDCMD_BOARDS; ++b)
        if (m_Watch[b].owner && m_System[b])
            m_System[b]->ReportNotification(nullptr, nullptr);
    for (int b = 0; b < CARDCMD_BOARDS; ++b) {
        if (!m_Control[b])
            continue;
        if (TakeReportOn())
            m_Control[b]->ReportScanControl(nullptr, nullptr);
        if (AvcamReportOn())
            m_Control[b]->ReportAVCamControl(nullptr, nullptr);
        if (m_DiagRegistered)
            m_Control[b]->ReportUtilityControl(nullptr, nullptr);
    }
    for (BufferTest* t : {&m_FmTest, &m_LogoTest}) {
        // The zero withdraws the callback. The two tests use different callbacks, so the pointer
        // decides which one is named.
        if (t->registered && t->vsync)
            t->vsync->SetFsync(t == &m_FmTest ? fmCallBack : logoCallBack, &t->param, 0);
        t->vsync.reset();
    }
    // The streaming tasks run on this object's resources: they end (their threads joined) first, and
    // capture tasks hand frames to the frame-memory controls, so they go before the controls do.
    m_BbInOut.reset();
    m_BbOut.reset();
    m_EncProc.reset();
    m_DecProc.reset();
    m_CaptureTasks.clear();
    // DMA benchmark threads transfer through this object's boards: they end first.
    g_bench.StopThreads();
    for (auto& f : m_Fsync) {
        if (f.running && f.vsync)
            f.vsync->SetFsync(fsyncCallBack, &f.param, 0);
        f.running = false;
        f.vsync.reset();
    }
    {
        // Taking the lock waits out a command that is using the buffer; the null pointer then
        // tells the next holder of the lock to give up.
        std::lock_guard<std::mutex> lock(m_BufferLock);
        free(m_DmaBuffer);
        m_DmaBuffer = nullptr;
    }
    for (auto& c : m_FrameCtrl)
        c.Release();
    for (int b = 0; b < CARDCMD_BOARDS; ++b) {
        m_System[b].reset();
        m_Video[b].reset();
        m_VSync[b].reset();
        m_Control[b].reset();
        m_Codec[b].reset();
    }
    m_Lib.reset();
    m_Resources.clear();
}

void CCommandIf::SetLogLevel(int level) {
    m_LogLevel = level;
    g_LogLevel.store(level);
}

// Returns 0, -1 without a library or -3 without memory. A second call replaces the library and the
// list but keeps a buffer already allocated.
int CCommandIf::Open() {
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib = CreateJ4AvioLib(m_VideoFormat);
    m_Lib = lib;
    if (!m_Lib) {
        printf("Failed to create AVIO library\n");
        return -1;
    }
    m_Resources.clear();
    m_Lib->GetResourceList(&m_Resources);
    std::lock_guard<std::mutex> lock(m_BufferLock);
    if (!m_DmaBuffer) {
        void* p = nullptr;
        if (posix_memalign(&p, 4096, CARDCMD_DMA_BUFFER_SIZE) != 0)
            return -3;
        m_DmaBuffer = static_cast<unsigned char*>(p);
    }
    // The "__log__" folder is made by the writer that first needs it (EnsureLogDir), not here: a
    // version query run in whatever folder its caller stands in leaves nothing behind.
    return 0;
}

bool CCommandIf::EnsureLogDir() {
    const char* path = "__log__";
    struct stat st {};
    if (stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        printf("Can't create log dir(%s) due to the same name file exist.", path);
        return false;
    }
    // EEXIST is not a failure, since the folder may have been created between the stat and this
    // call.
    if (mkdir(path, 0777) != 0 && errno != EEXIST) {
        printf("Can't create log dir(%s).", path);
        return false;
    }
    return true;
}

// Takes the option and its value out of the arguments and returns the slot, the current slot if
// the option is absent, or -1. Commands call it before they check argc: "cmd -d zqm 0 5" comes in
// with argc 5 and leaves as "cmd 0 5" with argc 3. Both words go even when the name proves
// unknown.
int CCommandIf::ParseSlotOption(int& argc, char** argv) {
    if (argc <= 2 || strcmp(argv[1], "-d") != 0)
        return m_CurrentSlot;
    char name[64];
    snprintf(name, sizeof name, "%s", argv[2]);
    std::uint32_t wanted = 0;
    // A first digit from 1 to 8 means a numeric board word, read as decimal since it cannot start
    // with 0x; it is accepted only if it belongs to one of the named boards.
    if (name[0] >= '1' && name[0] <= '8') {
        const std::uint32_t code = static_cast<std::uint32_t>(strtoul(name, nullptr, 0));
        for (const auto& s : kSlotNames)
            if (code == J4AvioBoardWord(s.deviceId))
                wanted = code;
    } else {
        for (const auto& s : kSlotNames)
            if (strcmp(name, s.name) == 0)
                wanted = J4AvioBoardWord(s.deviceId);
    }
    // Running up to argc itself also moves the closing null pointer, so the caller's array must
    // have one there.
    for (int i = 3; i <= argc; ++i)
        argv[i - 2] = argv[i];
    argc -= 2;
    if (wanted == 0) {
        printf("Can't set the device_id due to unknown name(%s).\n", name);
        return -1;
    }
    if (!m_Lib) {
        printf("Cannot create AVIO instance :%s\n", name);
        return -1;
    }
    // With two boards of one type, the first in the resource list is taken.
    for (const auto& r : m_Resources)
        if (r.deviceId == wanted && r.resourceType == RESOURCE_SYSTEM)
            return r.slotNumber;
    printf("Cannot find system resource :%s\n", name);
    return -1;
}

// Builds a small argument list of its own, so the lookup and messages are those of the -d option.
// With argc at 3 the current-slot shortcut is not taken, and an absent board gives -1.
int CCommandIf::SlotFromName(const char* name) {
    char w0[] = "ChkSlot", w1[] = "-d";
    char w2[64];
    snprintf(w2, sizeof w2, "%s", name ? name : "");
    char* words[] = {w0, w1, w2, nullptr};
    int argc = 3;
    return ParseSlotOption(argc, words);
}

// A negative slot means the first board, in list order, that is cached or can be opened; actual
// tells which, and stays -1 on failure. Other slots are served from m_System if open, or else
// opened and stored there.
boost::shared_ptr<J4Avio::IJ4AvioSystem> CCommandIf::GetSystemResource(int slot, int* actual) {
    if (actual)
        *actual = -1;
    if (slot > 3) {
        printf("Slot number too large: %d\n", slot);
        return {};
    }
    if (slot >= 0 && m_System[slot]) {
        if (actual)
            *actual = slot;
        return m_System[slot];
    }
    if (!m_Lib)
        return {};
    for (auto r : m_Resources) {
        if (r.resourceType != RESOURCE_SYSTEM || r.slotNumber > 3)
            continue;
        if (slot >= 0 && r.slotNumber != slot)
            continue;
        const int b = r.slotNumber;
        if (m_System[b]) {
            if (actual)
                *actual = b;
            return m_System[b];
        }
        boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = m_Lib->OpenSystemResource(&r);
        if (sys) {
            m_System[b] = sys;
            printf("Slot:%d %s successfully selected\n", b, BoardTypeName(r.deviceId));
            if (actual)
                *actual = b;
            return sys;
        }
    }
    return {};
}

// Same search and caching as GetSystemResource, over the vsync resources and without a message on
// success.
boost::shared_ptr<J4Avio::IJ4AvioVSync> CCommandIf::GetVSyncResource(int slot, int* actual) {
    if (actual)
        *actual = -1;
    if (slot > 3) {
        printf("Slot number too large: %d\n", slot);
        return {};
    }
    if (slot >= 0 && m_VSync[slot]) {
        if (actual)
            *actual = slot;
        return m_VSync[slot];
    }
    if (!m_Lib)
        return {};
    for (auto r : m_Resources) {
        if (r.resourceType != RESOURCE_VSYNC || r.slotNumber > 3)
            continue;
        if (slot >= 0 && r.slotNumber != slot)
            continue;
        const int b = r.slotNumber;
        if (m_VSync[b]) {
            if (actual)
                *actual = b;
            return m_VSync[b];
        }
        boost::shared_ptr<J4Avio::IJ4AvioVSync> v = m_Lib->OpenVSyncResource(&r);
        if (v) {
            m_VSync[b] = v;
            if (actual)
                *actual = b;
            return v;
        }
    }
    return {};
}

// The local reference ends on return, but m_System still holds the board. Use the pointer only
// until that handle is dropped, for instance by RecreateLibrary.
IZaz142Util* CCommandIf::GetBoardUtil(int slot, int* actual) {
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(slot, actual);
    if (!sys)
        return nullptr;
    return sys->GetDebugIf();
}

// A negative board drops the handles of all boards, otherwise only the given one goes; the library
// is replaced either way.
void CCommandIf::RecreateLibrary(int board) {
    // DMA benchmark threads transfer through the boards of the library about to go, and the streaming
    // tasks run on its resources: they end first.
    g_bench.StopThreads();
    m_BbInOut.reset();
    m_BbOut.reset();
    m_EncProc.reset();
    m_DecProc.reset();
    m_CaptureTasks.clear();
    for (int b = 0; b < CARDCMD_BOARDS; ++b) {
        if (board >= 0 && b != board)
            continue;
        m_System[b].reset();
        m_Video[b].reset();
        m_VSync[b].reset();
        {
            std::lock_guard<std::mutex> lock(m_ControlLock);
            m_Control[b].reset();
        }
        m_Codec[b].reset();
    }
    // The old library reference is given up before a new one is created. If creation fails, the
    // list stays empty and later slot searches find nothing.
    m_Lib.reset();
    m_Lib = CreateJ4AvioLib(m_VideoFormat);
    m_Resources.clear();
    if (m_Lib)
        m_Lib->GetResourceList(&m_Resources);
}

// Reads the list alone and takes the first entry of whatever resource type, so the board need not
// be open.
const char* CCommandIf::BoardNameOfSlot(int board) {
    for (const auto& r : m_Resources)
        if (r.slotNumber == board)
            return BoardTypeName(r.deviceId);
    return "Unknown";
}

std::uint32_t CCommandIf::BoardTypeOfSlot(int board) {
    for (const auto& r : m_Resources)
        if (r.slotNumber == board)
            return r.deviceId;
    return 0;
}

// Picks the row for a format and restarts the five-frame cycle. For format 0 a nonzero rateFlag
// gives row 7 with minimum 1601 and maximum 1602; zero gives row 2 with minimum 1600 and maximum
// 0. Formats not listed use row 7.
void CCommandIf::SetAudioCadence(int format, int rateFlag) {
    int row;
    switch (format) {
    case 0:
    case 2:
    case 4:
    case 7:
    case 12:
    case 16:
    case 18:
    case 20:
    case 23:
    case 32:
    case 33:
    case 34:
    case 38:
    case 39:
    case 40:
    case 64:
    case 65:
    case 66:
    case 80:
    case 81:
    case 82:
    case 96:
    case 97:
    case 98:
        row = rateFlag ? 7 : 2;
        break;
    case 1:
    case 3:
    case 5:
    case 8:
    case 13:
    case 17:
    case 19:
    case 21:
    case 24:
    case 35:
    case 36:
    case 37:
    case 41:
    case 58:
    case 59:
    case 67:
    case 68:
    case 69:
    case 83:
    case 84:
    case 85:
    case 99:
    case 100:
    case 101:
        row = 3;
        break;
    case 6:
    case 9:
    case 14:
    case 22:
    case 25:
    case 70:
    case 71:
    case 72:
    case 86:
    case 87:
    case 88:
    case 102:
    case 103:
    case 104:
        row = rateFlag ? 5 : 4;
        break;
    case 10:
        row = rateFlag ? 0 : 6;
        break;
    case 11:
        row = 1;
        break;
    default:
        row = 7;
        break;
    }
    m_Cadence.row = row;
    m_Cadence.position = 0;
    // A maximum of 0 marks a row whose count is the same in each frame.
    if (row <= 5) {
        m_Cadence.minimum = s_CadenceRows[row][0];
        m_Cadence.maximum = 0;
    } else {
        m_Cadence.minimum = s_CadenceRows[row][0] - 1;
        m_Cadence.maximum = s_CadenceRows[row][0];
    }
}
