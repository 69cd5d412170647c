// Direct configuration of one resource of a board: the video format of an input or output (with an
// optional wait for the board's format report), the resizer, and the audio channels of an input.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

struct Select {
    const char* name;
    int code;
    std::uint32_t capability;
    std::uint8_t direction;
};

const Select kSelects[] = {
    {"RGB_IN", 0, 8, 1},        {"RGB_OUT", 1, 8, 2}, {"HDMI_IN", 2, 2, 1}, {"HDMI_OUT", 3, 2, 2},
    {"COMPOSITE_IN", 4, 32, 1}, {"SDI_IN", 5, 1, 1},  {"SDI_OUT", 6, 1, 2},
};

const char* const kWatchSem = "/watch_sem";

} // namespace

int CCommandIf::CmdConfigVideoFormat(int argc, char** argv) {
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
    const bool wait = argc >= 5;
    if (wait) {
        sem_unlink(kWatchSem);
        const mode_t old = umask(0);
        sem_t* s = sem_open(kWatchSem, O_CREAT | O_EXCL | O_RDWR, 0777, 0);
        umask(old);
        if (s == SEM_FAILED) {
            printf("%s: %s\n", kWatchSem, strerror(errno));
            return -1;
        }
        sem_close(s);
        WatchRecord& record = m_Watch[board];
        record.owner = this;
        record.code = 0;
        record.subCode = 0;
        record.board = board;
        record.param = CallBackParam{};
        record.param.parameter = &record;
        record.param.buffer = record.buffers[record.counter & 1];
        record.param.bufferSize = 24;
        ++record.counter;
        printf("Set ReportNotify On %d\n", sys->ReportNotification(callBackRepNotify, &record.param));
    } else {
        printf("Set ReportNotify Off %d\n", sys->ReportNotification(nullptr, nullptr));
    }
    const bool zqm = (BoardTypeOfSlot(board) & 0xFFFF) == J4AVIO_DEVICE_ZQM52;
    const std::uint32_t wanted = zqm ? J4RSC_FRAME_MEM : select->capability;
    const std::uint8_t portBit = static_cast<std::uint8_t>(1u << (port % 16));
    boost::shared_ptr<J4Avio::IJ4AvioVideo> video;
    for (const auto& r : m_Resources) {
        if (r.slotNumber != board || r.resourceType != 3 || (r.capability & wanted) != wanted ||
            (r.portNumber & portBit) != portBit || (r.direction & select->direction) != select->direction)
            continue;
        _J4AvioResource copy = r;
        copy.capability = wanted;
        copy.portNumber = portBit;
        copy.direction = select->direction;
        if (m_Lib)
            video = m_Lib->OpenVideoResource(&copy);
        break;
    }
    if (video)
        video->ConfigVideoFormat(code, select->code, port);
    else
        printf("Cannot open resource");
    if (wait) {
        sem_t* s = sem_open(kWatchSem, O_RDWR);
        if (s == SEM_FAILED) {
            printf("%s: %s\n", kWatchSem, strerror(errno));
            return 0;
        }
        timespec deadline{};
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += m_WatchWaitSeconds;
        int r;
        while ((r = sem_timedwait(s, &deadline)) != 0 && errno == EINTR) {
        }
        if (r != 0)
            printf("ReportNotify : Timeout");
        sem_close(s);
    }
    return 0;
}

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
    const int capability = board == SlotFromName("zqm") ? static_cast<int>(J4RSC_FRAME_MEM) : 1;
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

int CCommandIf::CmdAudioSelect(int argc, char** argv) {
    const long port = argc >= 3 ? strtol(argv[1], nullptr, 10) : 0;
    if (argc < 3 || strncmp(argv[1], "help", 4) == 0 || port < 1 || port > 6) {
        printf("audio_select port(1-6) channel(1=1/2 11=3/4)\n");
        return 0;
    }
    const long channel = strtol(argv[2], nullptr, 16);
    printf("Audio channel select port=%ld channel=0x%lx\n", port, channel);
    struct Row {
        const char* slot;
        int mask;
        int capability;
    };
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
