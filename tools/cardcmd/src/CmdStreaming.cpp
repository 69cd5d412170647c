// The streaming commands: bbinout_*, bbout_*, rsin_*, enc_* and dec_*, each over the console's task of
// its kind (the capture tasks in the console's queue).
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>
#include <cardcmd/Tasks.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Console commands that run long-lived capture, playout, encode and decode tasks. The init
// commands prepare a task held in a CCommandIf member, and the later start and stop commands act
// on that same member, so init has to come first. Options are read as word and value pairs into
// locals holding the defaults, then handed to the task. Return codes are shared: 0 done, 1 help
// printed, 2 no task, 3 rejected option, 16 to 18 a busy task or a failing task call, -1 a
// resource that could not be opened. Tasks get their boards through shared pointers, and codecs
// stay cached per slot between commands.
constexpr int RESOURCE_VIDEO = 3;
constexpr int RESOURCE_CODEC = 6;

// Option texts used by several init commands. Continuation lines carry their own newline, tab and
// padding, because the usage table receives each text as one string.
const char* const kDdrText =
    "DdrFormat          : [b5] byte order     0(big endian)  *1(little endian)\n"
    "\t                     [b4] data order     *0(descending) 1(ascending)\n"
    "\t                     [b3] zero stuffing  *0(LSB)        1(MSB)\n"
    "\t                     [b2] reserved       *0\n"
    "\t                     [b1:0] sample order *0(U0 Y0 V0 Y1) 1(Y0 U0 Y1 V0) 2(V0 Y1 U0 Y0) 3(Y1 V0 Y0 U0)";
const char* const kInfoText = "VideoInfo          : the pixel size information (*1920x1080_10)";
const char* const kPixText = "PixelFormat        : *0(422)  1(444)  2(444A)";
const char* const kSizeText = "Size               : Size of buffering area (*0x20000000)";
const char* const kNumText = "FrameNum           : the number of frame (*0=auto)";
const char* const kLogText = "DisplayLogLevel    : 0(no display) 1(end) *4(progress)";
const char* const kWaitText = "waittime           : waittime(*1000=1000msec)";

// Looks at the first word only and compares four characters, so "helpme" counts as help while
// "-num 5 help" does not.
bool isHelp(int argc, char** argv) {
    return argc >= 2 && strncmp(argv[1], "help", 4) == 0;
}

// Returns the code for a rejected option, so a parser can print and leave in one statement.
int invalid(const char* word) {
    printf("Invalid Option %s\n", word);
    return 3;
}

// A begin or end time: a timecode text or a number, either of which may start with "+" (relative).
struct TimeOptions {
    // -1 stands for "immediate" in both fields and is what the task receives when the option is
    // absent.
    int timeCode = -1;
    int timeInfo = -1;
    bool tcGiven = false, tiGiven = false;
    bool tcRelative = false, tiRelative = false;
    // Milliseconds. A caller wanting another default sets it before parseTimes, which writes it
    // only when -wait is given; rsin_stop does so with 6000.
    std::uint32_t wait = 1000;
    // The task takes one flag for both times, and the timecode decides when both are given: "-tc
    // 00:00:01:00 -ti +5" is not relative, although the second value has a plus.
    bool relative() const { return tcGiven ? tcRelative : tiGiven ? tiRelative : false; }
};

// Reads -tc, -ti (and -wait when allowed) from word 1 on: 0, or 3 after "Invalid Option".
int parseTimes(int argc, char** argv, bool withWait, TimeOptions& t) {
    for (int i = 1; i < argc; i += 2) {
        const char* word = argv[i];
        // The words must come in pairs: a last word without a value is rejected here, before its
        // name is looked at.
        if (i + 1 >= argc)
            return invalid(word);
        const char* value = argv[i + 1];
        // The plus is only a marker and is skipped before parsing: "-ti +100" stores 100 with
        // tiRelative set, "-ti 100" stores 100 without it. An empty value is fine, since its first
        // character is the terminator.
        const bool plus = value[0] == '+';
        if (StrEqual(word, "-tc")) {
            t.tcGiven = true;
            t.tcRelative = plus;
            t.timeCode = ParseTimecodeText(plus ? value + 1 : value);
        } else if (StrEqual(word, "-ti")) {
            t.tiGiven = true;
            t.tiRelative = plus;
            t.timeInfo = static_cast<int>(ParseNumber(plus ? value + 1 : value));
        } else if (withWait && StrEqual(word, "-wait")) {
            t.wait = static_cast<std::uint32_t>(ParseNumber(value));
        } else {
            return invalid(word);
        }
    }
    return 0;
}

// Returns 1 so that a caller can hand the result straight back as its "help printed" code.
int timesUsage(const char* word, bool begin, bool withWait) {
    const UsageOption begins[] = {
        {"-tc", "timecode           : begin timecode\"xx:xx:xx:xx\" (*-1=Immediate)"},
        {"-ti", "timeinfo           : begin timeinfo(*-1=Immediate)"},
        {"-wait", kWaitText},
    };
    const UsageOption ends[] = {
        {"-tc", "timecode           : end timecode\"xx:xx:xx:xx\" (*-1=Immediate)"},
        {"-ti", "timeinfo           : end timeinfo(*-1=Immediate)"},
        {"-wait", kWaitText},
    };
    // -wait stands last in both tables, so passing a count of 2 instead of 3 hides it for commands
    // that do not accept it. A new option has to go in front of it.
    PrintUsage(word, begin ? begins : ends, withWait ? 3 : 2);
    return 1;
}

// The picture options the baseband, stream-in and decoder init commands share, read into the
// command's own variables.
struct PictureOptions {
    int& width;
    int& height;
    int& bits;
    int& ddr;
    int& pix;
    std::uint64_t& size;
    int& log;
};

// Takes word and its value when it is one of the shared picture options; false for any other word.
bool pictureOption(const char* word, const char* value, const PictureOptions& o) {
    if (StrEqual(word, "-info"))
        ParseFrameSize(value, &o.width, &o.height, &o.bits);
    else if (StrEqual(word, "-ddr"))
        o.ddr = static_cast<int>(ParseNumber(value));
    else if (StrEqual(word, "-pix"))
        o.pix = static_cast<int>(ParseNumber(value));
    else if (StrEqual(word, "-size"))
        o.size = strtoull(value, nullptr, 0);
    else if (StrEqual(word, "-log"))
        o.log = static_cast<int>(ParseNumber(value));
    else
        return false;
    return true;
}

// The names the encoder's and the decoder's start and stop commands print: the task ("Enc"), the
// command that prepares it ("enc_init"), its thread ("encoding") and its class ("CEncProc").
struct CodecTaskTexts {
    // These are pasted into fixed messages: task "Enc" gives "Enc operation task is not active."
    // The fields are filled by position.
    const char* task;
    const char* initCommand;
    const char* thread;
    const char* className;
};

// The start command of an encoder or decoder task: the begin time, then the task's start.
template <class Proc> int startCodecTask(int argc, char** argv, Proc* proc, const CodecTaskTexts& n) {
    if (isHelp(argc, argv))
        return timesUsage(argv[0], true, false);
    TimeOptions t;
    if (parseTimes(argc, argv, false, t) != 0)
        return 3;
    // Checked after the words, so help and option errors are reported even when no task exists.
    if (!proc)
        return 2;
    // A task that was not prepared is answered with advice and 0; Start is not called on it.
    if (!proc->IsTaskActive()) {
        printf("%s operation task is not active.\n", n.task);
        printf("Please execute %s.\n", n.initCommand);
        printf("Can't start %s thread.\n", n.thread);
        return 0;
    }
    const int r = proc->Start(t.timeCode, t.timeInfo, t.relative(), 0);
    if (r != 0) {
        printf("Failed: %s::Start() : [err]=0x%08x\n", n.className, static_cast<unsigned>(r));
        return 16;
    }
    return 0;
}

// The stop command of an encoder or decoder task: the end time and wait, then the task's stop.
template <class Proc> int stopCodecTask(int argc, char** argv, Proc* proc, const CodecTaskTexts& n) {
    if (isHelp(argc, argv))
        return timesUsage(argv[0], false, true);
    TimeOptions t;
    if (parseTimes(argc, argv, true, t) != 0)
        return 3;
    if (!proc)
        return 2;
    // Only a notice: Stop is still called on an idle task, and its result decides the return code.
    if (!proc->IsTaskActive())
        printf("%s operation task is not active.\n", n.task);
    const int r = proc->Stop(t.timeCode, t.timeInfo, t.relative(), t.wait);
    if (r != 0) {
        printf("Failed: %s::Stop(): [err]=0x%08x\n", n.className, static_cast<unsigned>(r));
        return 16;
    }
    return 0;
}

// Filled in the order task, init command, thread, class; all four are strings, so a mix-up shows
// only in the messages.
const CodecTaskTexts kEncTexts = {"Enc", "enc_init", "encoding", "CEncProc"};
const CodecTaskTexts kDecTexts = {"Dec", "dec_init", "decoding", "CDecProc"};

// The capability names of the messages, in their printing order.
std::string capabilityNames(std::uint32_t caps) {
    static const struct {
        std::uint32_t bit;
        const char* name;
    } names[] = {{0x1, "SDI "},          {0x2, "HDMI "},           {0x4, "DVI "},
                 {0x8, "RGB "},          {0x10, "Component "},     {0x20, "Composite "},
                 {0x40, "S-Video "},     {0x2000, "Clean-GUI "},   {0x1000, "PGM-GUI "},
                 {0x4000, "Streaming "}, {0x8000, "FrameMemory "}, {0x10000, "LOGO "},
                 {0x20000, "HPS "},      {0x40000, "HPS-GUI "}};
    std::string s;
    for (const auto& n : names)
        if (caps & n.bit)
            s += n.name;
    return s;
}

// The queue holds tasks by their base type. This gives a borrowed pointer, or null when the entry
// is another kind of task, so callers have to test it; the queue keeps ownership.
CRsIn* asCapture(const std::unique_ptr<CCaptureTask>& task) {
    return dynamic_cast<CRsIn*>(task.get());
}

} // namespace

// Turns a frame count into the timecode passed to the encoder. A negative count leaves frame at
// -1, the value for "no timecode added".
cmn::timecode EncAddTimecode(long long frames, int tcmode) {
    // Always 30 frames per second; bit 0 of tcmode adds drop-frame and bit 4 the NTSC clock. So
    // 0x11 sets both and 0x10 only the clock.
    const int code = 30 | ((tcmode & 1) ? cmn::FLAG_DROP : 0) | ((tcmode & 0x10) ? cmn::FLAG_NTSC : 0);
    const cmn::frame_mode mode(code);
    cmn::timecode tc(mode);
    tc.frame = -1;
    if (frames >= 0) {
        // Counts past midnight wrap to the next day. If no mode was found, a day is taken as 30 *
        // 86400 = 2592000 frames, so 2592005 becomes 5. The remainder is also what makes the cast
        // to int fit.
        const long long day = mode.mode ? mode.mode->get_day() : 30LL * 86400;
        tc.frame = static_cast<int>(frames % day);
    }
    return tc;
}

// ---------------------------------------------------------------- codec lookup

boost::shared_ptr<J4Avio::IJ4AvioCodec> CCommandIf::GetCodecResource(int board, int* actual, int capability) {
    // Set at once, so every failing path leaves -1 with the caller.
    if (actual)
        *actual = -1;
    // m_Codec is indexed by slot number, so anything above 3 must be turned away before the lookup
    // below.
    if (board > 3) {
        printf("Slot number too large: %d\n", board);
        return {};
    }
    // A slot that is already open is returned without comparing its capability with the one asked
    // for.
    if (board >= 0 && m_Codec[board]) {
        if (actual)
            *actual = board;
        return m_Codec[board];
    }
    const std::uint32_t caps = static_cast<std::uint32_t>(capability);
    for (const auto& r : m_Resources) {
        // The slot number is bounded here too, because with a negative board it comes from the
        // resource list and is then used as an index.
        if (r.resourceType != RESOURCE_CODEC || r.slotNumber > 3)
            continue;
        if (board >= 0 && r.slotNumber != board)
            continue;
        // All requested bits must be present: for a request of 1, a capability of 3 passes and 2
        // does not. A request of 0 accepts any codec.
        if ((r.capability & caps) != caps)
            continue;
        const int b = r.slotNumber;
        // With a negative board the slot may have been opened earlier; it is then reused, not
        // opened a second time.
        if (!m_Codec[b]) {
            if (!m_Lib)
                return {};
            // The library takes a non-const pointer, so it gets a copy and the console's resource
            // list stays as it was.
            _J4AvioResource copy = r;
            m_Codec[b] = m_Lib->OpenCodecResource(&copy);
            // The search ends at the first matching resource that fails to open; later matches are
            // not tried.
            if (!m_Codec[b])
                return {};
        }
        if (actual)
            *actual = b;
        return m_Codec[b];
    }
    return {};
}

// ---------------------------------------------------------------- bbinout

int CCommandIf::CmdBbInOutInit(int argc, char** argv) {
    // The old task is let go before the resources are asked for, so its hold on them is gone by
    // then. This also happens when the command only prints help.
    m_BbInOut.reset();
    int actual = -1;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> in = GetInputResource(&actual);
    if (!in) {
        printf("Failed: cannot open input resource %d\n", m_iPort);
        return -1;
    }
    boost::shared_ptr<J4Avio::IJ4AvioVideo> out = GetOutputResource(&actual);
    if (!out) {
        printf("Failed: cannot open output resource %d\n", m_oPort);
        return -1;
    }
    // The task shares ownership of both resources, so they stay open after the local pointers go.
    m_BbInOut.reset(new CBbInOut(in, out));
    const UsageOption options[] = {
        {"-info", kInfoText},
        {"-ddr", kDdrText},
        {"-pix", kPixText},
        {"-size", kSizeText},
        {"-num", kNumText},
        {"-log", kLogText},
        {"-resize", "ResizeMode         : *0(original) 1(Top RGBA) 2(Top BGRA) 3(Mix RGBA) 4(BGRA)"},
    };
    if (isHelp(argc, argv)) {
        PrintUsage(argv[0], options, 7);
        return 1;
    }
    int width = 1920, height = 1080, bits = 0, ddr = 0, pix = 3, num = 0, log = m_LogLevel, resize = 0;
    std::uint64_t size = 0x10000000;
    const PictureOptions picture{width, height, bits, ddr, pix, size, log};
    for (int i = 1; i < argc; i += 2) {
        const char* word = argv[i];
        if (i + 1 >= argc)
            return invalid(word);
        const char* value = argv[i + 1];
        if (pictureOption(word, value, picture))
            continue;
        if (StrEqual(word, "-num"))
            num = static_cast<int>(ParseNumber(value));
        else if (StrEqual(word, "-resize")) {
            // Maps the menu number to the code the task takes: 3 gives 0x103. The range test keeps
            // the index inside the table, and any other number means 0, the original size.
            static const int codes[] = {0, 0x101, 0x111, 0x103, 0x113};
            const long v = ParseNumber(value);
            resize = v >= 1 && v <= 4 ? codes[v] : 0;
        } else
            return invalid(word);
    }
    // Ports, log level and picture parameters are not arguments of Init, so they have to be set on
    // the task before it is called.
    m_BbInOut->m_InputNumber = m_iPort;
    m_BbInOut->m_OutputNumber = m_oPort;
    m_BbInOut->SetDebugLevel(log);
    m_BbInOut->SetBbParam(width, height, bits, ddr, pix, resize);
    const int r = m_BbInOut->Init(0, num, size, nullptr, nullptr, true);
    if (r != 0) {
        printf("Failed: CBbInOut::Init(): [err]=0x%08x\n", static_cast<unsigned>(r));
        return 18;
    }
    return 0;
}

int CCommandIf::CmdBbInOutStart(int argc, char** argv) {
    // Tested before anything else, so without a task even help returns 2.
    if (!m_BbInOut)
        return 2;
    if (isHelp(argc, argv))
        return timesUsage(argv[0], true, false);
    TimeOptions t;
    if (parseTimes(argc, argv, false, t) != 0)
        return 3;
    const int r = m_BbInOut->Start(t.timeCode, t.timeInfo, t.relative(), 0);
    if (r != 0) {
        printf("Failed: CBbInOut::Start(): [err]=0x%08x\n", static_cast<unsigned>(r));
        return 16;
    }
    return 0;
}

int CCommandIf::CmdBbInOutStop(int argc, char** argv) {
    if (!m_BbInOut)
        return 2;
    if (isHelp(argc, argv))
        return timesUsage(argv[0], false, false);
    TimeOptions t;
    if (parseTimes(argc, argv, false, t) != 0)
        return 3;
    if (!m_BbInOut->IsTaskActive())
        printf("Bb Rx->Tx Task isn't active.\n");
    // This command offers no -wait, so the wait is fixed at one second.
    const int r = m_BbInOut->Stop(t.timeCode, t.timeInfo, t.relative(), 1000);
    if (r != 0) {
        printf("Failed: CBbInOut::Stop(): [err]=0x%08x\n", static_cast<unsigned>(r));
        return 16;
    }
    return 0;
}

// ---------------------------------------------------------------- bbout

int CCommandIf::CmdBbOutInit(int argc, char** argv) {
    m_BbOut.reset();
    const UsageOption options[] = {
        {"-hps", "Output for Media player (no args)"},
        {"-info", kInfoText},
        {"-ddr", kDdrText},
        {"-pix", kPixText},
        {"-aum", "Aum Filename       : Meta/Audio File Name"},
        {"-size", kSizeText},
        {"-num", kNumText},
        {"-buff", "BufferingMode      : 1(realtime) *2(intermittent) 3(memory repeat) 4(realtime repeat) "
                  "5(intermittent repeat)"},
        {"-log", kLogText},
    };
    // The file name is a required first word, so calling the command bare prints the usage. The
    // name line is printed here because the option table has no entry for a word without a dash.
    if (argc < 2 || isHelp(argc, argv)) {
        printf("%s filename(must)", argv[0]);
        PrintUsage("", options, 9);
        return 1;
    }
    const char* file = argv[1];
    const char* aum = nullptr;
    bool hps = false;
    int width = 1920, height = 1080, bits = 0, ddr = 32, pix = 0, num = 0, mode = 2, log = m_LogLevel;
    std::uint64_t size = 0x10000000;
    const PictureOptions picture{width, height, bits, ddr, pix, size, log};
    // Steps by one word because -hps has no value; the other options take theirs with the ++i
    // below. In "f -hps -num 5" the flag uses one step and -num takes 5 with it.
    for (int i = 2; i < argc; ++i) {
        const char* word = argv[i];
        if (StrEqual(word, "-hps")) {
            hps = true;
            continue;
        }
        if (i + 1 >= argc)
            return invalid(word);
        const char* value = argv[++i];
        if (pictureOption(word, value, picture))
            continue;
        if (StrEqual(word, "-aum"))
            aum = value;
        else if (StrEqual(word, "-num"))
            num = static_cast<int>(ParseNumber(value));
        else if (StrEqual(word, "-buff"))
            mode = static_cast<int>(ParseNumber(value));
        else
            return invalid(word);
    }
    // Must come before the output is opened, since GetOutputResource is not passed a port. m_oPort
    // belongs to the console, so the choice outlasts this command.
    if (hps)
        m_oPort = 6;
    int board = -1;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> out = GetOutputResource(&board);
    if (!out) {
        printf("Failed: cannot open output resource %d\n", m_oPort);
        return -1;
    }
    // Needs the board number that GetOutputResource has just filled in, so that the vertical sync
    // comes from the board that plays.
    boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync = GetVSyncResource(board, nullptr);
    m_BbOut.reset(new CBbOut(out, vsync));
    m_BbOut->m_OutputNumber = m_oPort;
    m_BbOut->SetDebugLevel(log);
    m_BbOut->SetBbParam(width, height, bits, ddr, pix);
    const int r = m_BbOut->Init(file, aum, 0, num, mode, size, nullptr, nullptr, true);
    if (r != 0) {
        printf("Failed: CBbOut::Init(): [err]=0x%08x\n", static_cast<unsigned>(r));
        return 18;
    }
    return 0;
}

int CCommandIf::CmdBbOutStart(int argc, char** argv) {
    if (isHelp(argc, argv))
        return timesUsage(argv[0], true, false);
    TimeOptions t;
    if (parseTimes(argc, argv, false, t) != 0)
        return 3;
    // A missing task and an idle one are treated alike here: advice and 0. The stop command tells
    // them apart.
    if (!m_BbOut || !m_BbOut->IsTaskActive()) {
        printf("Tx operation task is not active.\n");
        printf("Please execute bbout_init.\n");
        printf("Can't start playout thread.\n");
        return 0;
    }
    const int r = m_BbOut->Start(t.timeCode, t.timeInfo, t.relative(), 0);
    if (r != 0) {
        printf("Failed: CBbOut::Start(): [err]=0x%08x\n", static_cast<unsigned>(r));
        return 16;
    }
    return 0;
}

int CCommandIf::CmdBbOutStop(int argc, char** argv) {
    if (isHelp(argc, argv))
        return timesUsage(argv[0], false, true);
    TimeOptions t;
    if (parseTimes(argc, argv, true, t) != 0)
        return 3;
    // Without an object there is nothing to stop, so this returns 2; an idle object gets the same
    // message below but is still stopped.
    if (!m_BbOut) {
        printf("Tx operation task is not active.\n");
        return 2;
    }
    if (!m_BbOut->IsTaskActive())
        printf("Tx operation task is not active.\n");
    const int r = m_BbOut->Stop(t.timeCode, t.timeInfo, t.relative(), t.wait);
    if (r != 0) {
        printf("Failed: CBbOut::Stop(): [err]=0x%08x\n", static_cast<unsigned>(r));
        return 16;
    }
    return 0;
}

// ---------------------------------------------------------------- rsin

int CCommandIf::CmdRsInInit(int argc, char** argv) {
    const UsageOption options[] = {
        {"-select", " Select input priority: 0=HDMI 1=RGB"},
        {"-select2", "Select input priority: 0=SDI  1=COMPOSITE"},
        {"-info", kInfoText},
        {"-ddr", kDdrText},
        {"-pix", kPixText},
        {"-size", kSizeText},
        {"-num", kNumText},
        {"-file", "File Name          : the output file name (*NULL)"},
        {"-resize", "ResizeMode         : [b16] *0(top field) 1(mix)\n"
                    "\t                     [b12] *0(YUV) 1(RGBA)\n"
                    "\t                     [b8]  yc order *0 1\n"
                    "\t                     [b5]  v filter *0(off) 1(on)"},
        {"-log", kLogText},
    };
    if (isHelp(argc, argv)) {
        PrintUsage(argv[0], options, 10);
        return 1;
    }
    int select = 0, select2 = 0, width = 1920, height = 1080, bits = 0, ddr = 0, pix = 3, log = m_LogLevel;
    int resize = 0x1100;
    std::uint64_t size = 0x10000000, num = 0;
    const char* file = nullptr;
    const PictureOptions picture{width, height, bits, ddr, pix, size, log};
    // A last word without a value ends the loop and is ignored, unlike in the bbinout and bbout
    // commands.
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* word = argv[i];
        const char* value = argv[i + 1];
        if (pictureOption(word, value, picture))
            continue;
        if (StrEqual(word, "-select"))
            select = static_cast<int>(ParseNumber(value));
        else if (StrEqual(word, "-select2"))
            select2 = static_cast<int>(ParseNumber(value));
        else if (StrEqual(word, "-num"))
            num = strtoull(value, nullptr, 0);
        else if (StrEqual(word, "-file"))
            file = value;
        else if (StrEqual(word, "-resize"))
            resize = static_cast<int>(strtoul(value, nullptr, 16));
        else
            return invalid(word);
    }
    if (file) {
        int actual = -1;
        boost::shared_ptr<J4Avio::IJ4AvioVideo> in = GetInputResource(&actual);
        if (!in) {
            printf("Failed: cannot open input resource %d\n", actual);
            return -1;
        }
        m_CaptureTasks.emplace_back(new CRsIn(in));
        const std::string name = m_CaptureTasks.back()->GetName();
        printf("Opend resource = %s\n", name.empty() ? "Invalid resource" : name.c_str());
    } else {
        int listId = 0;
        for (const auto& r : m_Resources) {
            // Keeps resources that are video and have the input direction bit, which includes
            // those that have other direction bits as well.
            if (r.resourceType != RESOURCE_VIDEO || !(r.direction & J4RSC_DIR_INPUT) || !m_Lib)
                continue;
            _J4AvioResource copy = r;
            const std::uint32_t offered = r.capability;
            // Clearing the lowest set bit leaves something only if several connectors are offered:
            // 3 & 2 is 2, while 2 & 1 is 0. An input with a single connector needs no choice.
            if (offered & (offered - 1)) {
                std::uint32_t chosen = 0;
                // The order is HDMI, RGB, SDI, composite, and a select value other than 0 only
                // skips the first of its pair. With -select 1, an input offering HDMI and SDI gets
                // SDI. RGB is taken before SDI whatever -select2 says.
                if (select == 0 && (offered & J4RSC_HDMI))
                    chosen = J4RSC_HDMI;
                else if (offered & J4RSC_RGB)
                    chosen = J4RSC_RGB;
                else if (select2 == 0 && (offered & J4RSC_SDI))
                    chosen = J4RSC_SDI;
                else if (offered & J4RSC_COMPOSITE)
                    chosen = J4RSC_COMPOSITE;
                // If nothing was chosen, the copy keeps the full capability mask and is opened
                // with that.
                if (chosen) {
                    printf("Select capability %s from %s\n", capabilityNames(chosen).c_str(),
                           capabilityNames(offered).c_str());
                    copy.capability = chosen;
                }
            }
            boost::shared_ptr<J4Avio::IJ4AvioVideo> video = m_Lib->OpenVideoResource(&copy);
            // An input that does not open is passed over, so the remaining ones are still
            // captured.
            if (!video)
                continue;
            // One byte longer than the field and zeroed, so the text ends properly even when the
            // name fills the whole field.
            char name[sizeof r.name + 1] = {};
            memcpy(name, r.name, sizeof r.name);
            printf("listId %d) Video In Slot:%d Device:%08x index:%d Resource = %s %p\n", listId,
                   r.slotNumber, r.deviceId, r.index, name, static_cast<void*>(video.get()));
            m_CaptureTasks.emplace_back(new CRsIn(video));
            ++listId;
        }
    }
    if (m_CaptureTasks.empty()) {
        printf("%s empty resource\n", argv[0]);
        return 2;
    }
    int index = 0;
    // Stops at the first task that is running or fails; tasks before it in the queue stay
    // initialised.
    for (auto& task : m_CaptureTasks) {
        CRsIn* rs = asCapture(task);
        if (!rs)
            continue;
        // Checked before any setting is changed, so a running capture keeps its log level and
        // picture parameters.
        if (rs->IsTaskActive()) {
            printf("Capturing Thread is running.\n");
            printf("Please execute stop_rs_in.\n");
            return 16;
        }
        rs->SetDebugLevel(log);
        const int r = rs->SetBbParam(width, height, bits, ddr, pix, resize);
        printf("m_lstRsIn[%d]->SetBbParam:%d %d %d %d %d %d 0x%x %s\n", index, r, width, height, bits, ddr,
               pix, resize, rs->GetName().c_str());
        const int i = rs->Init(file, 0, 256, num, 2, size, nullptr, nullptr, true);
        if (i != 0) {
            printf("Failed: CRsIn::Init(): [err]=0x%08x\n", static_cast<unsigned>(i));
            return 18;
        }
        // Counts capture tasks only, so the number printed is not the queue position when other
        // tasks are mixed in.
        ++index;
    }
    return 0;
}

int CCommandIf::CmdRsInStart(int argc, char** argv) {
    if (isHelp(argc, argv))
        return timesUsage(argv[0], true, false);
    TimeOptions t;
    // Checks the names of all complete pairs first, so a wrong option is reported before any task
    // is started.
    for (int i = 1; i + 1 < argc; i += 2)
        if (!StrEqual(argv[i], "-tc") && !StrEqual(argv[i], "-ti"))
            return invalid(argv[i]);
    // An even argc means a last word without a value; it is cut off, so "rsin_start -tc X -ti"
    // goes from 4 to 3. With the names checked above and only full pairs left, parseTimes cannot
    // fail, which is why its result is not used.
    parseTimes(argc - (argc % 2 == 0 ? 1 : 0), argv, false, t);
    for (auto& task : m_CaptureTasks) {
        CRsIn* rs = asCapture(task);
        if (!rs)
            continue;
        if (!rs->IsTaskActive()) {
            printf("Rx operation task is not active.\n");
            printf("Please execute rsin_init.\n");
            printf("Can't start capturing thread.\n");
            // Idle tasks are skipped so that the others still start, whereas a failing Start ends
            // the command with later tasks not started.
            continue;
        }
        const int r = rs->Start(t.timeCode, t.timeInfo, t.relative(), 0);
        if (r != 0) {
            printf("Failed: CRsIn::Start(): [err]=0x%08x\n", static_cast<unsigned>(r));
            return 16;
        }
    }
    return 0;
}

int CCommandIf::CmdRsInStop(int argc, char** argv) {
    if (isHelp(argc, argv))
        return timesUsage(argv[0], false, true);
    TimeOptions t;
    // Set before parsing, so it replaces the general default of 1000 but still gives way to -wait.
    t.wait = 6000;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!StrEqual(argv[i], "-tc") && !StrEqual(argv[i], "-ti") && !StrEqual(argv[i], "-wait"))
            return invalid(argv[i]);
    parseTimes(argc - (argc % 2 == 0 ? 1 : 0), argv, true, t);
    while (!m_CaptureTasks.empty()) {
        // The task leaves the queue before it is stopped, so it is destroyed whether or not Stop
        // succeeds. After a failure the tasks behind it remain queued, and another rsin_stop goes
        // on with them.
        std::unique_ptr<CCaptureTask> task = std::move(m_CaptureTasks.front());
        m_CaptureTasks.pop_front();
        CRsIn* rs = asCapture(task);
        // Entries that are not capture tasks are removed and destroyed without a Stop call.
        const int r = rs ? rs->Stop(t.timeCode, t.timeInfo, t.relative(), t.wait) : 0;
        task.reset();
        if (r != 0) {
            printf("Failed: CRsIn::Stop(): [err]=0x%08x\n", static_cast<unsigned>(r));
            return 16;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- enc

int CCommandIf::CmdEncInit(int argc, char** argv) {
    // Ends any previous encoder first; the codec itself stays open in the slot cache and is handed
    // to the new one.
    m_EncProc.reset();
    const int board = SlotFromName("k510");
    if (board < 0) {
        printf("Failed: cannot find KRB510\n");
        return -1;
    }
    int actual = -1;
    boost::shared_ptr<J4Avio::IJ4AvioCodec> codec = GetCodecResource(board, &actual, 1);
    if (!codec) {
        printf("Failed: cannot open codec resource %d\n", board);
        return -1;
    }
    m_EncProc.reset(new CEncProc(codec, 0));
    const UsageOption options[] = {
        {"-num", kNumText},
        {"-log", kLogText},
        {"-esfmt", "Es file          : 0(none), *1(exist)"},
        {"-preset", "Encode Preset    : *0x30(AVC-I 100Mbps), 0x31(AVC-I 50Mbps)"},
        {"-settc", "Additional TC    : *-1(not added)"},
        {"-tcmode", "TC MODE          : *Bit[4]:0=1000/1000,1=1000/1001, Bit[0]:0=NDF,1=DF"},
    };
    if (argc < 2 || isHelp(argc, argv)) {
        PrintUsage(argv[0], options, 6);
        return 1;
    }
    long long num = 0, settc = -1;
    int log = m_LogLevel, esfmt = 1, preset = 0, tcmode = 0;
    // Starts at word 2 because word 1 is the stream file name; a last word without a value is
    // ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        const char* word = argv[i];
        const char* value = argv[i + 1];
        if (StrEqual(word, "-num"))
            num = strtoll(value, nullptr, 0);
        else if (StrEqual(word, "-log"))
            log = static_cast<int>(ParseNumber(value));
        else if (StrEqual(word, "-esfmt"))
            esfmt = static_cast<int>(ParseNumber(value));
        else if (StrEqual(word, "-preset"))
            preset = static_cast<int>(ParseNumber(value));
        else if (StrEqual(word, "-settc"))
            settc = strtoll(value, nullptr, 0);
        else if (StrEqual(word, "-tcmode"))
            tcmode = static_cast<int>(strtol(value, nullptr, 16));
        else
            return invalid(word);
    }
    m_EncProc->SetDebugLevel(log);
    const cmn::timecode tc = EncAddTimecode(settc, tcmode);
    // With -esfmt 0 a null name is passed and no stream file is named, yet the first word must
    // still be given to keep the options in place.
    const int r = m_EncProc->Init(esfmt ? argv[1] : nullptr, 0, num, preset, &tc, 0, 0, 0, 0, true);
    if (r != 0) {
        printf("Failed: CEncProc::Init(): [err]=0x%08x\n", static_cast<unsigned>(r));
        return 18;
    }
    return 0;
}

int CCommandIf::CmdEncStart(int argc, char** argv) {
    return startCodecTask(argc, argv, m_EncProc.get(), kEncTexts);
}

int CCommandIf::CmdEncStop(int argc, char** argv) {
    return stopCodecTask(argc, argv, m_EncProc.get(), kEncTexts);
}

// ---------------------------------------------------------------- dec

int CCommandIf::CmdDecInit(int argc, char** argv) {
    const UsageOption options[] = {
        {"-info", kInfoText},
        {"-ddr", kDdrText},
        {"-pix", kPixText},
        {"-size", kSizeText},
        {"-num", kNumText},
        {"-log", kLogText},
        {"-esfmt", "Es file          : 0(none), *1(exist)"},
        {"-bbfmt", "Baseband file    : 0(none), *1(exist)"},
        {"-codec", "CodecType         : *-1(Auto), 0(AVC), 1(MPEG2)"},
    };
    // Two names are required, the stream file and the baseband file, so the options begin at word
    // 3.
    if (argc < 3 || isHelp(argc, argv)) {
        PrintUsage(argv[0], options, 9);
        return 1;
    }
    int width = 1920, height = 1080, bits = 2, ddr = 32, pix = 0, log = m_LogLevel, esfmt = 1, bbfmt = 1;
    int codec = -1;
    std::uint64_t size = 0x10000000, num = 0;
    const PictureOptions picture{width, height, bits, ddr, pix, size, log};
    for (int i = 3; i + 1 < argc; i += 2) {
        const char* word = argv[i];
        const char* value = argv[i + 1];
        if (pictureOption(word, value, picture))
            continue;
        if (StrEqual(word, "-num"))
            num = strtoull(value, nullptr, 0);
        else if (StrEqual(word, "-esfmt"))
            esfmt = static_cast<int>(ParseNumber(value));
        else if (StrEqual(word, "-bbfmt"))
            bbfmt = static_cast<int>(ParseNumber(value));
        else if (StrEqual(word, "-codec"))
            codec = static_cast<int>(ParseNumber(value));
        else
            return invalid(word);
    }
    // Comes after parsing, so help and a wrong option are answered even when there is no decoder.
    if (!m_DecProc)
        return 2;
    if (m_DecProc->IsTaskActive()) {
        printf("DecProc[%d] Thread is running.\n", 0);
        printf("Please execute dec_stop.\n");
        return 16;
    }
    m_DecProc->SetDebugLevel(log);
    const int p = m_DecProc->SetBbParam(width, height, bits, ddr, pix, 0);
    // A rejected picture format ends the command here with its own code, 17, so Init does not run
    // with it.
    if (p != 0) {
        printf("Failed: CDecProc::SetBbParam(): [err]=0x%08x\n", static_cast<unsigned>(p));
        printf("Can't start dec[%d] thread.\n", 0);
        return 17;
    }
    // Each file can be switched off by itself: -esfmt 0 or -bbfmt 0 passes null in place of that
    // name, although both words must be present.
    const int r =
        m_DecProc->Init(esfmt ? argv[1] : nullptr, bbfmt ? argv[2] : nullptr, num, codec, 2, size, true);
    if (r != 0) {
        printf("Failed: CDecProc::Init(): [err]=0x%08x\n", static_cast<unsigned>(r));
        return 18;
    }
    return 0;
}

int CCommandIf::CmdDecStart(int argc, char** argv) {
    return startCodecTask(argc, argv, m_DecProc.get(), kDecTexts);
}

int CCommandIf::CmdDecStop(int argc, char** argv) {
    return stopCodecTask(argc, argv, m_DecProc.get(), kDecTexts);
}
