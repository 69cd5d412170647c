/*
 * Brings up the card library and, from its resource list, the video inputs, the vertical sync and
 * the receive object built on them; the command and wait calls then forward to that object.
 * initialise() has to run first, since until a receive object exists the commands and frame waits
 * return -1. The resource list is shared state: the open helpers search it, and openResource also
 * rewrites the entry it picks, so the order of opens matters. A library that reports itself as an
 * emulation takes a shorter path with one picture only.
 */
#include "CmdIf.h"

#include <j4sys.h>

#include <mutex>
#include <string>

// Provided by the host process (the card library or its emulation); absent in a host without one.
boost::shared_ptr<J4Avio::IJ4AvioLib> CreateJ4AvioLib(int videoFormat) __attribute__((weak));

namespace GPURenderer {

namespace {

// Guards gFactory and stays locked while initialise() runs the factory, so a factory must not call
// setLibraryFactory itself: the mutex is not recursive.
std::mutex gFactoryMutex;
CCommandIf::LibraryFactory gFactory;

// Marks a board that was not found. Slots are narrowed to U8 for the opens, and 255 is the top of
// that range, so a board listed at slot 255 would count as absent.
constexpr std::uint32_t NO_SLOT = 255;

} // namespace

void CCommandIf::setLibraryFactory(LibraryFactory factory) {
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    gFactory = std::move(factory);
}

// One flag per renderer channel: 0 and 1 for the KRB512 ports, 2 and 3 KRB511, 4 and 5 KRB510, 6
// to 8 the programme, clean and HPS pictures.
CCommandIf::CCommandIf(std::uint32_t videoFmt) : m_VideoFmt(videoFmt), mIsResourceEnable(9, false) {}

CCommandIf::~CCommandIf() {
    // The receive object's workers use the resources: it stops first (its destructor joins them and
    // removes the sync registration), then the resources go in reverse order of the fields.
    m_BbInOut.reset();
    m_vecRsc.clear();
    m_VSync.reset();
    m_Control.reset();
    m_Krb512Port2.reset();
    m_Krb512Port1.reset();
    m_Krb511Port2.reset();
    m_Krb511Port1.reset();
    m_Krb510Port2.reset();
    m_Krb510Port1.reset();
    m_HpsGui.reset();
    m_ClnGui.reset();
    m_PgmGui.reset();
    m_AvioLib.reset();
}

int CCommandIf::initialise() {
    {
        // An installed factory goes first. CreateJ4AvioLib is a weak symbol, so its address is
        // null when the host defines none; m_AvioLib then keeps its value, null on a first call.
        std::lock_guard<std::mutex> lock(gFactoryMutex);
        if (gFactory)
            m_AvioLib = gFactory(static_cast<int>(m_VideoFmt));
        else if (CreateJ4AvioLib)
            m_AvioLib = CreateJ4AvioLib(static_cast<int>(m_VideoFmt));
    }
    if (!m_AvioLib) {
        j4sys_syslog(3, "GPUR 448: CCommandIf::%s(): AVIO not ready\n", "initialise");
        return -1;
    }

    std::vector<std::string> versions;
    m_AvioLib->GetVersion(&versions);
    for (const std::string& v : versions)
        if (v.find("EMULATION") != std::string::npos)
            return initialiseMoviePicture();

    mIsResourceEnable.assign(9, false);
    m_vecRsc.clear();
    m_AvioLib->GetResourceList(&m_vecRsc);

    // Only the low 16 bits of the device id name the board type. With two boards of one type the
    // later entry in the list wins.
    std::uint32_t zqm = NO_SLOT, krb510 = NO_SLOT, krb511 = NO_SLOT, krb512 = NO_SLOT;
    for (const _J4AvioResource& r : m_vecRsc) {
        switch (r.deviceId & 0xFFFF) {
        case J4AVIO_DEVICE_ZQM52:
            zqm = r.slotNumber;
            break;
        case J4AVIO_DEVICE_KRB510:
            krb510 = r.slotNumber;
            break;
        case J4AVIO_DEVICE_KRB511:
            krb511 = r.slotNumber;
            break;
        case J4AVIO_DEVICE_KRB512:
            krb512 = r.slotNumber;
            break;
        default:
            break;
        }
    }

    // One row per input: the field to fill, where to look for it, the channel flag to set and the
    // log format, whose %s takes the method name.
    struct Open {
        boost::shared_ptr<J4Avio::IJ4AvioVideo>* field;
        std::uint32_t slot;
        U32 capability;
        U8 port;
        int channel;
        const char* message;
    };
    const Open inputs[] = {
        {&m_Krb510Port1, krb510, 1, 1, 4,
         "GPUR 433: CCommandIf::%s(): AVIO KRB510 port1 resource open failed\n"},
        {&m_Krb510Port2, krb510, 1, 2, 5,
         "GPUR 434: CCommandIf::%s(): AVIO KRB510 port2 resource open failed\n"},
        {&m_Krb511Port1, krb511, 1, 1, 2,
         "GPUR 435: CCommandIf::%s(): AVIO KRB511 SDI Port1 input resource open failed\n"},
        {&m_Krb511Port2, krb511, 2, 2, 3,
         "GPUR 436: CCommandIf::%s(): AVIO KRB511 HDMI Port2 input resource open failed\n"},
        {&m_Krb512Port1, krb512, 1, 1, 0,
         "GPUR 437: CCommandIf::%s(): AVIO KRB512 SDI Port1 input resource open failed\n"},
        {&m_Krb512Port2, krb512, 2, 2, 1,
         "GPUR 438: CCommandIf::%s(): AVIO KRB512 HDMI Port2 input resource open failed\n"},
    };
    const Open pictures[] = {
        {&m_PgmGui, zqm, 0x1000, 1, 6,
         "GPUR 441: CCommandIf::%s(): AVIO Pgm GUI input resource open failed\n"},
        {&m_ClnGui, zqm, 0x2000, 1, 7,
         "GPUR 442: CCommandIf::%s(): AVIO Clean GUI input resource open failed\n"},
        {&m_HpsGui, zqm, 0x40000, 1, 8,
         "GPUR 443: CCommandIf::%s(): AVIO HpsGui input resource open failed\n"},
    };
    // A missing board skips the search but is logged like a failed open, and its flag stays false.
    auto open = [this](const Open& o) {
        *o.field = o.slot == NO_SLOT ? nullptr
                                     : openResource(static_cast<U8>(o.slot), J4RSC_TYPE_VIDEO,
                                                    J4RSC_DIR_INPUT, o.capability, o.port);
        if (*o.field)
            mIsResourceEnable[o.channel] = true;
        else
            j4sys_syslog(3, o.message, "initialise");
        return static_cast<bool>(*o.field);
    };

    int result = 0;
    bool anyInput = false;
    // open(o) stands left of the || on purpose: with the operands swapped, the first success would
    // short-circuit and the remaining ports would never be opened.
    for (const Open& o : inputs)
        anyInput = open(o) || anyInput;
    // Not a return: the sync, the switcher pictures and the receive object are still set up, so a
    // caller that gets -3 can have a working receive object. A failure to create that object
    // replaces -3 with -2.
    if (!anyInput) {
        j4sys_syslog(3, "GPUR 439: CCommandIf::%s(): AVIO all input resource open failed\n", "initialise");
        result = -3;
    }

    m_VSync = zqm == NO_SLOT ? nullptr : j4_open_sync(static_cast<U8>(zqm));
    if (!m_VSync) {
        j4sys_syslog(3, "GPUR 440: CommandIf::%s(): AVIO VSync resource open failed\n", "initialise");
        return -1;
    }

    // Results are ignored here: a picture that fails leaves its flag false and goes to the receive
    // object as a null pointer.
    for (const Open& o : pictures)
        open(o);

    // The nine inputs share one type, so the compiler will not catch a swapped argument; the order
    // must follow the constructor's, pictures first, then KRB510, KRB511 and KRB512. An exception
    // from the constructor ends as -2 rather than leaving initialise().
    try {
        m_BbInOut =
            std::make_shared<CBbInOut>(m_PgmGui, m_ClnGui, m_HpsGui, m_Krb510Port1, m_Krb510Port2,
                                       m_Krb511Port1, m_Krb511Port2, m_Krb512Port1, m_Krb512Port2, m_VSync);
    } catch (...) {
        m_BbInOut.reset();
    }
    if (!m_BbInOut) {
        j4sys_syslog(3, "GPUR 444: CCommandIf::%s(): AVIO CBbInOut not created \n", "initialise");
        result = -2;
    }
    return result;
}

int CCommandIf::cmd_bbinout_init(CardBufferServices* gpuRenderer, bool isUsePBO) {
    if (!m_BbInOut) {
        j4sys_syslog(3, "GPUR 445: CCommandIf::%s(): Error m_BbInOut=NULL \n", "cmd_bbinout_init");
        return -1;
    }
    // Log level and picture format are set before Init, which creates the main worker. Init's
    // result is passed on, so 1 means that the worker already existed.
    m_BbInOut->SetLogLevel(m_LogLevel);
    m_BbInOut->SetBbParam(gpuRenderer, isUsePBO, 1920, 1080, _bitdepth_8BIT, _DDR_FORMAT_U_Y_V_Y,
                          _PIXEL_FORMAT_4444);
    return m_BbInOut->Init(0, nullptr, nullptr, 1);
}

int CCommandIf::cmd_bbinout_start() {
    if (!m_BbInOut) {
        j4sys_syslog(3, "GPUR 446: CCommandIf::%s(): Error m_BbInOut=NULL \n", "cmd_bbinout_start");
        return -1;
    }
    return m_BbInOut->Start(-1, -1, 1, 0);
}

int CCommandIf::cmd_bbinout_stop() {
    if (!m_BbInOut) {
        j4sys_syslog(3, "GPUR 447: CCommandIf::%s(): Error m_BbInOut=NULL \n", "cmd_bbinout_stop");
        return -1;
    }
    return m_BbInOut->Stop(-1, -1, 1, 1000);
}

// Blocks without limit when there is a receive object, but returns -1 at once when there is none,
// so a loop around it must check for -1 or it will spin.
int CCommandIf::waitForFSyncMessage() {
    return m_BbInOut ? m_BbInOut->waitForFSyncMessage() : -1;
}

// -1 has two meanings here: no receive object, or no frame sync within timeoutMs.
int CCommandIf::waitForFSyncMessage(DWORD timeoutMs) {
    return m_BbInOut ? m_BbInOut->waitForFSyncMessage(timeoutMs) : -1;
}

void CCommandIf::waitForInitFinishMessage() {
    if (m_BbInOut)
        m_BbInOut->waitForInitFinishMessage();
}

int CCommandIf::initialiseMoviePicture() {
    // Quietly, as the emulation has always been refused: its missing parts are no card fault.
    mIsResourceEnable.assign(9, false);
    m_vecRsc.clear();
    m_AvioLib->GetResourceList(&m_vecRsc);
    std::uint32_t zqm = NO_SLOT;
    for (const _J4AvioResource& r : m_vecRsc)
        if ((r.deviceId & 0xFFFF) == J4AVIO_DEVICE_ZQM52)
            zqm = r.slotNumber;
    // A missing board, sync or picture, or a throwing constructor, all end with m_BbInOut null and
    // meet in the one check below.
    if (zqm != NO_SLOT) {
        m_VSync = j4_open_sync(static_cast<U8>(zqm));
        if (m_VSync)
            m_HpsGui = openResource(static_cast<U8>(zqm), J4RSC_TYPE_VIDEO, J4RSC_DIR_INPUT, J4RSC_HPSGUI, 1);
    }
    if (m_HpsGui) {
        try {
            m_BbInOut = std::make_shared<CBbInOut>(nullptr, nullptr, m_HpsGui, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, m_VSync);
        } catch (...) {
            m_BbInOut.reset();
        }
    }
    if (!m_BbInOut) {
        // Nothing of the emulation is kept: the renderer runs on its test pictures alone.
        m_HpsGui.reset();
        m_VSync.reset();
        m_vecRsc.clear();
        return -1;
    }
    // Index 8 is the HPS picture's channel. It is set only after everything succeeded, so the
    // failure return leaves all nine flags false.
    mIsResourceEnable[8] = true;
    j4sys_syslog(6, "GPUR 449: CCommandIf::%s(): card emulation: the movie picture only\n", "initialise");
    return MOVIE_PICTURE_ONLY;
}

// Opens the first event entry of the slot. The library gets a pointer to the list's own entry,
// hence the non-const reference. With an empty list the result is null and m_AvioLib is not
// touched.
boost::shared_ptr<J4Avio::IJ4AvioVSync> CCommandIf::j4_open_sync(U8 slot) {
    for (_J4AvioResource& r : m_vecRsc)
        if (r.slotNumber == slot && r.resourceType == J4RSC_TYPE_EVENT)
            return m_AvioLib->OpenVSyncResource(&r);
    return nullptr;
}

boost::shared_ptr<J4Avio::IJ4AvioControl> CCommandIf::j4_open_misc(U8 slot) {
    for (_J4AvioResource& r : m_vecRsc)
        if (r.slotNumber == slot && r.resourceType == J4RSC_TYPE_MISC_CTRL)
            return m_AvioLib->OpenControlResource(&r);
    return nullptr;
}

// Type and slot must be equal, while direction, capability and port are bit masks that need only
// overlap. The first match is narrowed to the request before the open, and stays so even if the
// open returns null. For example, an entry with capability 0x3000 asked for 0x1000 becomes 0x1000;
// a later request for 0x2000 gives 0x1000 & 0x2000 = 0 and passes it over, so it needs an entry of
// its own.
boost::shared_ptr<J4Avio::IJ4AvioVideo> CCommandIf::openResource(U8 slot, U8 resourceType, U8 direction,
                                                                 U32 capability, U8 portNumber) {
    for (_J4AvioResource& r : m_vecRsc) {
        if (r.resourceType != resourceType || !(r.direction & direction) || !(r.capability & capability) ||
            !(r.portNumber & portNumber) || r.slotNumber != slot)
            continue;
        r.direction = direction;
        r.portNumber = portNumber;
        r.capability = capability;
        return m_AvioLib->OpenVideoResource(&r);
    }
    return nullptr;
}

} // namespace GPURenderer
