// Direct configuration of one resource of a board: the video format of an input or output (with an
// optional wait for the board's format report), the resizer, and the audio channels of an input.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <cardcmd/Benchmark.h>

#include "NamedSemaphore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One io name of the command line. The code goes to ConfigVideoFormat, while capability and
// direction choose the resource that OpenVideoDirect opens.
struct Select {
    const char* name;
    int code;
    std::uint32_t capability;
    std::uint8_t direction;
};

// Direction is 1 for the inputs and 2 for the outputs; both directions of a connector share one
// capability, so HDMI_IN and HDMI_OUT differ only in code and direction.
const Select kSelects[] = {
    {"RGB_IN", 0, 8, 1},        {"RGB_OUT", 1, 8, 2}, {"HDMI_IN", 2, 2, 1}, {"HDMI_OUT", 3, 2, 2},
    {"COMPOSITE_IN", 4, 32, 1}, {"SDI_IN", 5, 1, 1},  {"SDI_OUT", 6, 1, 2},
};

} // namespace

// Answers 2 for a bad slot or a missing system resource and 1 for an unknown io name. A video
// resource that does not open and a report that does not come are only printed, and the answer is
// still 0, so a caller has to read the output to notice them.
int CCommandIf::CmdConfigVideoFormat(int argc, char** argv) {
    // The slot is resolved before the help check, so even a request for help answers 2 when the
    // slot is not accepted.
    const int board = ParseSlotOption(argc, argv);
    if (board < 0)
        return 2;
    if (argc < 4 || strncmp(argv[1], "help", 4) == 0) {
        printf("config_video_format {-d slotname} videoformat select port [0=Off/other=On)]\n");
        printf("videoformat =\n");
        for (const auto& f : g_VideoFormats)
            printf("\t\t%-18s (0x%02x)\n", f.name, f.code);
        printf("select =\n");
        for (const auto& s : kSelects)
            printf("\t\t%-18s (0x%02x)\n", s.name, s.code);
        printf("port = Ex.0 for SDI_IN1, 1 for SDI_IN2\n");
        return 0;
    }
    int code = VideoFormatCode(argv[1]);
    // A name without a code in 0 to 168 is not refused: it is announced as auto detect and sent to
    // the board as 253, so a misspelt format ends up here too.
    if (code < 0 || code > 168) {
        printf("%s format auto detect\n", argv[1]);
        code = 253;
    }
    const Select* select = nullptr;
    for (const auto& s : kSelects)
        if (strcmp(s.name, argv[2]) == 0)
            select = &s;
    if (!select) {
        printf("%s io name unknown\n", argv[2]);
        return 1;
    }
    const int port = static_cast<int>(ParseNumber(argv[3]));
    printf("format %s %x\n", argv[1], code);
    printf("select %s %x\n", argv[2], select->code);
    printf("port   %d\n", port);
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(board, nullptr);
    if (!sys) {
        printf("Cannot open system resource slot:%d\n", board);
        return 2;
    }
    // A fifth word, whatever it says, asks to wait for the board's report of the new format; a failing
    // semaphore throws, and the command then answers -1.
    const bool wait = argc >= 5;
    // The semaphore is recreated and the callback registered before the format is set. A report
    // raised during ConfigVideoFormat is then already covered by the Wait further down;
    // registering later could miss it.
    if (wait) {
        cardcmd_sem::Recreate(cardcmd_sem::kWatch);
        printf("Set ReportNotify On %d\n", sys->ReportNotification(callBackRepNotify, ArmWatch(board, 0, 0)));
    } else {
        printf("Set ReportNotify Off %d\n", sys->ReportNotification(nullptr, nullptr));
    }
    // A ZQM52 is asked for its frame memory whatever io was named; the name then still counts
    // through its direction and through the code given to ConfigVideoFormat.
    const bool zqm = (BoardTypeOfSlot(board) & 0xFFFF) == J4AVIO_DEVICE_ZQM52;
    const std::uint32_t wanted = zqm ? J4RSC_FRAME_MEM : select->capability;
    // The resource is chosen by a one-bit mask, port 0 giving 1 and port 1 giving 2, whereas
    // ConfigVideoFormat takes the plain port number.
    boost::shared_ptr<J4Avio::IJ4AvioVideo> video =
        OpenVideoDirect(board, wanted, static_cast<std::uint8_t>(1u << (port % 16)), select->direction);
    if (video)
        video->ConfigVideoFormat(code, select->code, port);
    else
        printf("Cannot open resource");
    // The member holds seconds and is scaled by 1000 for the wait, so 5 becomes 5000. Without a
    // fifth word the && skips the wait altogether.
    if (wait && !cardcmd_sem::Wait(cardcmd_sem::kWatch, m_WatchWaitSeconds * 1000))
        printf("ReportNotify : Timeout");
    return 0;
}

// Needs four values after the slot option; fewer print the usage and answer 0. The result of
// ConfigResizeMode is only printed, so 0 does not tell whether the board took the setting.
int CCommandIf::CmdResizeMode(int argc, char** argv) {
    const int board = ParseSlotOption(argc, argv);
    if (board < 0)
        return 2;
    if (argc < 5 || strncmp(argv[1], "help", 4) == 0) {
        printf("resize_mode port=(0-1) setting=normal(0x0)/wzoom(0x10)/squeeze(0x20)/sidecut(0x30) "
               "ratio=1/2(0),1/4(1) "
               "filter\n");
        return 0;
    }
    const long port = ParseNumber(argv[1]);
    const long setting = ParseNumber(argv[2]);
    const long ratio = ParseNumber(argv[3]);
    const long filter = ParseNumber(argv[4]);
    printf("reisze mode port=0x%lx setting=0x%lx ratio=0x%lx filter=0x%lx\n", port, setting, ratio, filter);
    // The zqm slot is served through its frame memory, as in CmdConfigVideoFormat; the other slots
    // use capability 1, the one kSelects lists for SDI.
    const int capability = board == SlotFromName("zqm") ? static_cast<int>(J4RSC_FRAME_MEM) : 1;
    // Turns the port number into a bit, so port 0 gives mask 1 and port 1 gives mask 2. The & 31
    // keeps the shift count between 0 and 31 for whatever number was typed.
    const long mask = 1L << (port & 31);
    int actual = -1;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> video =
        GetVideoResource(board, &actual, static_cast<int>(mask), capability);
    printf("Slot=%d Port=0x%lx Capability=%x %p\n", board, mask, capability, static_cast<void*>(video.get()));
    if (video)
        printf("ConfigResizeMode result=%d\n",
               video->ConfigResizeMode(static_cast<int>(setting), static_cast<int>(ratio),
                                       static_cast<int>(filter), 16, -1));
    return 0;
}

// Takes no slot name: the port number 1 to 6 runs across three boards with two inputs each, and
// the table below finds the board.
int CCommandIf::CmdAudioSelect(int argc, char** argv) {
    // Stays 0 when words are missing, and strtol also gives 0 for text such as "help"; both fail
    // the range check and lead to the usage.
    const long port = argc >= 3 ? strtol(argv[1], nullptr, 10) : 0;
    if (argc < 3 || strncmp(argv[1], "help", 4) == 0 || port < 1 || port > 6) {
        printf("audio_select port(1-6) channel(1=1/2 11=3/4)\n");
        return 0;
    }
    // Read as hexadecimal, so the "11" of the usage text becomes 0x11, which is 17 and not eleven.
    const long channel = strtol(argv[2], nullptr, 16);
    printf("Audio channel select port=%ld channel=0x%lx\n", port, channel);
    struct Row {
        const char* slot;
        int mask;
        int capability;
    };
    // Indexed by port - 1, so the order of the rows is the port numbering: port 4 takes rows[3],
    // which is k511 with mask 2 and capability 2. The two k510 rows share capability 1 and differ
    // only in the mask. The range check above keeps the index inside the table.
    static const Row rows[] = {{"k512", 1, 1}, {"k512", 2, 2}, {"k511", 1, 1},
                               {"k511", 2, 2}, {"k510", 1, 1}, {"k510", 2, 1}};
    const Row& row = rows[port - 1];
    const int board = SlotFromName(row.slot);
    int actual = -1;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> video =
        GetVideoResource(board, &actual, row.mask, row.capability);
    printf("Slot=%d Port=0x%lx Capability=%x %p\n", board, static_cast<long>(row.mask), row.capability,
           static_cast<void*>(video.get()));
    if (video)
        printf("ConfigRxMetaAudioMode result=%d\n",
               video->ConfigRxMetaAudioMode(static_cast<int>(channel), 0));
    return 0;
}

// Receives the registration that CmdStartFsync stored in param->parameter. Each call with a
// registration counts the field, but a time mark is set only while that board's bench flag is on,
// with the low 8 bits of the field number: field 0x102 is marked as 2.
int fsyncCallBack(CallBackParam* param) {
    FuncTrace trace("fsyncCallBack", 7, g_LogLevel.load());
    if (!param || !param->parameter)
        return 0;
    const auto* r = static_cast<const CCommandIf::FsyncRegistration*>(param->parameter);
    g_bench.CountField(param->field);
    if (r->bench.load())
        g_bench.Mark(r->boardCode, static_cast<unsigned>(param->field & 255));
    return 0;
}

// Works as a toggle for each board: a first call registers the callback, and the next one removes
// it. An unknown option is reported but does not keep the toggle from happening, and -bench has no
// effect on a call that stops.
int CCommandIf::CmdStartFsync(int argc, char** argv) {
    const int board = ParseSlotOption(argc, argv);
    if (board < 0)
        return 2;
    if (argc >= 2 && strncmp(argv[1], "help", 4) == 0) {
        static const UsageOption options[] = {{"-bench", "show time in callback(no arg)"}};
        PrintUsage("start_fsync {-d slotname}", options, 1);
        printf("start stop is toggle\n");
        return 0;
    }
    bool bench = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-bench") == 0)
            bench = true;
        else
            printf("Invalid Option %s\n", argv[i]);
    }
    boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync = GetVSyncResource(board, nullptr);
    if (!vsync) {
        printf("Device is not opened\n");
        return 2;
    }
    FsyncRegistration& r = m_Fsync[board];
    if (r.running && r.vsync) {
        // The stop goes through the vsync kept since the start, with the same callback and param,
        // and 0 in place of the 1 that started it.
        r.vsync->SetFsync(fsyncCallBack, &r.param, 0);
        r.running = false;
        r.bench = false;
        printf("Stop running Fsync\n");
        // All boards share g_bench, so it is switched off only when no registration has its bench
        // flag left.
        bool anyBench = false;
        for (const auto& f : m_Fsync)
            anyBench = anyBench || f.bench.load();
        if (!anyBench)
            g_bench.SetEnable(false);
        return 0;
    }
    if (bench)
        g_bench.SetEnable(true);
    // Everything the callback reads is filled in before SetFsync, since it may be called from that
    // moment on. The param lives in m_Fsync and not on the stack, because its address stays in use
    // after this command has returned.
    r.param = CallBackParam{};
    r.param.parameter = &r;
    r.vsync = vsync;
    r.owner = this;
    // Only the low 16 bits tell the board type. The small code chosen here is what fsyncCallBack
    // passes to g_bench.Mark; a type not listed gets 16.
    switch (BoardTypeOfSlot(board) & 0xFFFF) {
    case J4AVIO_DEVICE_ZQM52:
        r.boardCode = 0;
        break;
    case J4AVIO_DEVICE_KRB510:
        r.boardCode = 1;
        break;
    case J4AVIO_DEVICE_KRB511:
        r.boardCode = 2;
        break;
    case J4AVIO_DEVICE_KRB512:
        r.boardCode = 3;
        break;
    default:
        r.boardCode = 16;
        break;
    }
    r.bench = bench;
    const int result = vsync->SetFsync(fsyncCallBack, &r.param, 1);
    // Only a result of 0 counts as running. After a failure the next call therefore tries to start
    // again instead of stopping.
    r.running = result == 0;
    if (!r.running)
        r.bench = false;
    printf("Start running Fsync %d\n", result);
    return result;
}
