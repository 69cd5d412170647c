// Report callbacks of the switcher and the boards, and the commands that subscribe to them: the take
// switch and AV/camera reports, the wait for one take press, and the wait for a board notification.
// The hand-over from a callback to a waiting command goes through two named semaphores, named after
// the system's data root.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include "NamedSemaphore.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

namespace cardcmd_sem {

const char* const kTake = "/take_sem";
const char* const kWatch = "/watch_sem";

namespace {

// base itself under "/" (or no root at all), else base with the root's suffix.
std::string nameUnder(const char* base, const char* root) {
    std::string name = base;
    if (!root || !root[0] || strcmp(root, "/") == 0)
        return name; // the appliance's own names
    std::string suffix = root;
    for (char& c : suffix)
        if (c == '/')
            c = '_';
    constexpr size_t kSuffixMax = 200;
    if (suffix.size() > kSuffixMax)
        suffix.erase(0, suffix.size() - kSuffixMax);
    return name + "." + suffix;
}

std::string systemName(const char* base) {
    // libj4sys's root getter answers only after j4sys_init, which the console never runs.
    return nameUnder(base, getenv("QV_ROOT"));
}

sem_t* openNamed(const char* base) {
    const std::string name = systemName(base);
    sem_t* s = sem_open(name.c_str(), O_RDWR);
    if (s == SEM_FAILED)
        throw std::system_error(errno, std::generic_category(), name);
    return s;
}

} // namespace

void Recreate(const char* base) {
    const std::string name = systemName(base);
    sem_unlink(name.c_str());
    const mode_t old = umask(0);
    sem_t* s = sem_open(name.c_str(), O_CREAT | O_EXCL | O_RDWR, 0777, 0);
    umask(old);
    if (s == SEM_FAILED)
        throw std::system_error(errno, std::generic_category(), name);
    sem_close(s);
}

bool Wait(const char* base, int milliseconds) {
    sem_t* s = openNamed(base);
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    for (;;) {
        if (sem_timedwait(s, &deadline) == 0) {
            sem_close(s);
            return true;
        }
        const int error = errno;
        if (error == ETIMEDOUT) {
            sem_close(s);
            return false;
        }
        if (error != EINTR) {
            sem_close(s);
            throw std::system_error(error, std::generic_category(), "sem_timedwait");
        }
    }
}

void Post(const char* base) {
    sem_t* s = openNamed(base);
    const int r = sem_post(s);
    const int error = errno;
    sem_close(s);
    if (r != 0)
        throw std::system_error(error, std::generic_category(), "sem_post");
}

} // namespace cardcmd_sem

namespace {

constexpr int PACKET_SIZE = 3081;

struct ReportParam {
    CallBackParam param{};
    unsigned char buffer[PACKET_SIZE]{};
    void refill(CCommandIf* cmd) {
        param = CallBackParam{};
        param.parameter = cmd;
        param.buffer = buffer;
        param.bufferSize = PACKET_SIZE;
    }
};

ReportParam g_TakeParam, g_AvcamParam, g_WaitTakeParam;
std::atomic<bool> g_TakeOn{false}, g_AvcamOn{false};

} // namespace

bool TakeReportOn() {
    return g_TakeOn.load();
}

bool AvcamReportOn() {
    return g_AvcamOn.load();
}

void PrintCallBackParam(const CallBackParam* p) {
    if (!p)
        return;
    printf("    cparam param:%p buf:%p buf_s:%d data_s:%d\n", p->parameter, static_cast<void*>(p->buffer),
           p->bufferSize, p->dataSize);
    printf("           field:%d fID:%d frame:%d fsize:%d\n", p->field, p->fileId, p->frameNum, p->frameSize);
}

void printPacket(const unsigned char* packet) {
    if (!packet) {
        printf("%s: packet was NULL\n", "printPacket");
        return;
    }
    const int size = packet[2] * 256 + packet[3];
    printf("    packet %02x %02x %02x %02x ", packet[0], packet[1], packet[2], packet[3]);
    for (int i = 4; i <= size + 3 && i < PACKET_SIZE; ++i)
        printf("%02x ", packet[i]);
    if (size + 5 < PACKET_SIZE) {
        printf("%02x ", packet[size + 4]);
        printf("%02x\n", packet[size + 5]);
    } else {
        printf("\n");
    }
}

int callBackTake(CallBackParam* param) {
    FuncTrace trace("callBackTake", 7, g_LogLevel.load());
    printf("\n%s: %p\n", "callBackTake", static_cast<void*>(param));
    if (param) {
        PrintCallBackParam(param);
        printPacket(param->buffer);
    }
    fflush(stdout);
    return 0;
}

int callBackRepAvcam(CallBackParam* param) {
    FuncTrace trace("callBackRepAvcam", 7, g_LogLevel.load());
    printf("\n%s: %p\n", "callBackRepAvcam", static_cast<void*>(param));
    if (param) {
        PrintCallBackParam(param);
        printPacket(param->buffer);
    }
    fflush(stdout);
    return 0;
}

int callback_get_take_event(CallBackParam* param) {
    FuncTrace trace("callback_get_take_event", 7, g_LogLevel.load());
    printf("\n%s: %p\n", "callback_get_take_event", static_cast<void*>(param));
    // The parameter is printed before the post: the waiting command may return as soon as it is posted.
    if (param) {
        PrintCallBackParam(param);
        printPacket(param->buffer);
    }
    try {
        cardcmd_sem::Post(cardcmd_sem::kTake);
    } catch (const std::exception& e) {
        printf("%s: %s\n", "callback_get_take_event", e.what());
    }
    fflush(stdout);
    return 0;
}

int callBackRepNotify(CallBackParam* param) {
    FuncTrace trace("callBackRepNotify", 7, g_LogLevel.load());
    if (param && param->parameter && param->buffer && param->bufferSize && param->dataSize) {
        auto* record = static_cast<CCommandIf::WatchRecord*>(param->parameter);
        if (!record->owner) {
            printf("\n%s: object error %p\n", "callBackRepNotify", static_cast<void*>(param));
        } else if (record->owner->cb_watch(param) == 0) {
            try {
                cardcmd_sem::Post(cardcmd_sem::kWatch);
            } catch (const std::exception& e) {
                printf("%s: %s\n", "callBackRepNotify", e.what());
            }
        }
        fflush(stdout);
        return 0;
    }
    printf("\n%s: invalid data %p\n", "callBackRepNotify", static_cast<void*>(param));
    fflush(stdout);
    return 0;
}

int CCommandIf::cb_watch(CallBackParam* param) {
    auto* record = static_cast<WatchRecord*>(param->parameter);
    const unsigned board = static_cast<unsigned>(record->board);
    if (board > 3) {
        printf("%s: Invalid slot %d\n", "cb_watch", record->board);
        return -1;
    }
    if (record != &m_Watch[board]) {
        printf("%s: object error %p != %p\n", "cb_watch", static_cast<void*>(record),
               static_cast<void*>(&m_Watch[board]));
        return -1;
    }
    std::uint32_t code, sub;
    memcpy(&code, param->buffer + 16, 4);
    memcpy(&sub, param->buffer + 20, 4);
    printf("%s: Notify code = %08x sub = %08x %p\n", "cb_watch", code, sub,
           static_cast<void*>(param->buffer));
    bool match;
    if (record->code == 0) {
        match = true;
    } else if (record->subCode != 0) {
        match = record->code == code && record->subCode == sub;
        if (match)
            printf("%s: match code = %08x / sub_code = %08x\n", "cb_watch", code, sub);
    } else {
        match = record->code == code;
        if (match)
            printf("%s: match code = %08x\n", "cb_watch", code);
    }
    param->buffer = record->buffers[record->counter & 1];
    printf("%s: New buf %p\n", "cb_watch", static_cast<void*>(param->buffer));
    ++record->counter;
    return match ? 0 : 1;
}

int CCommandIf::ReportToggle(int argc, char** argv, bool avcam) {
    ReportParam& rp = avcam ? g_AvcamParam : g_TakeParam;
    std::atomic<bool>& flag = avcam ? g_AvcamOn : g_TakeOn;
    rp.refill(this);
    const bool on = argc >= 2 ? ParseNumber(argv[1]) != 0 : !flag.load();
    boost::shared_ptr<J4Avio::IJ4AvioControl> control = GetControlResource(-1, nullptr);
    if (!control) {
        printf("Cannot open misc resource slot:%d\n", -1);
        return -1;
    }
    const char* what = avcam ? "ReportAVCamControl" : "ReportScanControl";
    int result;
    if (on) {
        result = avcam ? control->ReportAVCamControl(callBackRepAvcam, &rp.param)
                       : control->ReportScanControl(callBackTake, &rp.param);
        printf("start %s: %d\n", what, result);
        if (result == 0)
            flag = true;
    } else {
        result = avcam ? control->ReportAVCamControl(nullptr, nullptr)
                       : control->ReportScanControl(nullptr, nullptr);
        printf("stop %s: %d\n", what, result);
        flag = false;
    }
    return result;
}

int CCommandIf::CmdTake(int argc, char** argv) {
    return ReportToggle(argc, argv, false);
}

int CCommandIf::CmdRepAvcam(int argc, char** argv) {
    return ReportToggle(argc, argv, true);
}

int CCommandIf::CmdWaitTake(int argc, char** argv) {
    g_WaitTakeParam.refill(this);
    try {
        cardcmd_sem::Recreate(cardcmd_sem::kTake);
        boost::shared_ptr<J4Avio::IJ4AvioControl> control = GetControlResource(-1, nullptr);
        if (!control) {
            printf("Cannot open misc resource slot:%d\n", -1);
            return -1;
        }
        const int registered = control->ReportScanControl(callback_get_take_event, &g_WaitTakeParam.param);
        printf("Set CallBack Function: %d\n", registered);
        if (registered != 0) {
            control->ReportScanControl(nullptr, nullptr);
            return registered;
        }
        bool taken = false;
        try {
            taken = cardcmd_sem::Wait(cardcmd_sem::kTake, 5000);
        } catch (...) {
            control->ReportScanControl(nullptr, nullptr);
            throw;
        }
        const int released = control->ReportScanControl(nullptr, nullptr);
        printf("Release CallBack Function: %d\n", released);
        if (released != 0)
            return released;
        if (taken) {
            printf("Take SW Press!");
            return 0;
        }
        return -1;
    } catch (const std::exception& e) {
        printf("%s: %s\n", argv[0], e.what());
        return -1;
    }
}

boost::shared_ptr<J4Avio::IJ4AvioVideo> CCommandIf::OpenVideoDirect(int board, std::uint32_t capability,
                                                                    std::uint8_t portBit,
                                                                    std::uint8_t direction) {
    for (const auto& r : m_Resources) {
        if (r.slotNumber != board || r.resourceType != J4RSC_TYPE_VIDEO ||
            (r.capability & capability) != capability || (r.portNumber & portBit) != portBit ||
            (r.direction & direction) != direction)
            continue;
        _J4AvioResource copy = r;
        copy.capability = capability;
        copy.portNumber = portBit;
        copy.direction = direction;
        return m_Lib ? m_Lib->OpenVideoResource(&copy) : boost::shared_ptr<J4Avio::IJ4AvioVideo>();
    }
    return boost::shared_ptr<J4Avio::IJ4AvioVideo>();
}

CallBackParam* CCommandIf::ArmWatch(int board, std::uint32_t code, std::uint32_t subCode) {
    WatchRecord& record = m_Watch[board];
    record.owner = this;
    record.code = code;
    record.subCode = subCode;
    record.board = board;
    record.param = CallBackParam{};
    record.param.parameter = &record;
    record.param.buffer = record.buffers[record.counter & 1];
    record.param.bufferSize = 24;
    ++record.counter;
    return &record.param;
}

int CCommandIf::CmdWatch(int argc, char** argv) {
    const int board = ParseSlotOption(argc, argv);
    if (board < 0)
        return 2;
    if (argc >= 2 && strncmp(argv[1], "help", 4) == 0) {
        printf("%s {-d slotname} [0=Off/other=On)] videoformat select_io port [code] [sub_code]\n", argv[0]);
        printf("   slotname = k510 | k511 | k512 | zqm\n");
        return 1;
    }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(board, nullptr);
    if (!sys) {
        printf("Cannot open system resource slot:%d\n", board);
        return 2;
    }
    if (argc < 2 || strtol(argv[1], nullptr, 10) == 0) {
        const int result = sys->ReportNotification(nullptr, nullptr);
        printf("Set ReportNotify Off %d\n", result);
        return result;
    }
    try {
        cardcmd_sem::Recreate(cardcmd_sem::kWatch);
        CallBackParam* param =
            ArmWatch(board, argc >= 6 ? static_cast<std::uint32_t>(ParseNumber(argv[5])) : 0,
                     argc >= 7 ? static_cast<std::uint32_t>(ParseNumber(argv[6])) : 0);
        int result = sys->ReportNotification(callBackRepNotify, param);
        printf("Set ReportNotify On %d\n", result);
        _J4AvioResource info{};
        sys->GetResourceInfo(&info);
        const std::uint32_t type = info.deviceId & 0xFFFF;
        if (type != J4AVIO_DEVICE_KRB510 && type != J4AVIO_DEVICE_KRB511 && type != J4AVIO_DEVICE_KRB512)
            return result;
        const int format = argc >= 3 ? static_cast<int>(ParseNumber(argv[2])) : m_VideoFormat;
        const int select = argc >= 4 ? static_cast<int>(ParseNumber(argv[3])) : 3;
        const int port = argc >= 5 ? static_cast<int>(ParseNumber(argv[4])) : 0;
        const std::uint8_t portBit = static_cast<std::uint8_t>(1u << (port & 15));
        static const std::uint32_t caps[] = {J4RSC_RGB,       J4RSC_RGB, J4RSC_HDMI, J4RSC_HDMI,
                                             J4RSC_COMPOSITE, J4RSC_SDI, J4RSC_SDI};
        static const std::uint8_t dirs[] = {J4RSC_DIR_INPUT,  J4RSC_DIR_OUTPUT, J4RSC_DIR_INPUT,
                                            J4RSC_DIR_OUTPUT, J4RSC_DIR_INPUT,  J4RSC_DIR_INPUT,
                                            J4RSC_DIR_OUTPUT};
        const std::uint32_t cap = select >= 0 && select <= 6 ? caps[select] : 0;
        const std::uint8_t dir = select >= 0 && select <= 6 ? dirs[select] : 0;
        // Held until the command ends: the board reports the format change of the resource it set.
        boost::shared_ptr<J4Avio::IJ4AvioVideo> video = OpenVideoDirect(board, cap, portBit, dir);
        if (video)
            video->ConfigVideoFormat(format, select, port);
        if (!cardcmd_sem::Wait(cardcmd_sem::kWatch, m_WatchWaitSeconds * 1000)) {
            printf("ReportNotify : Timeout");
            result = 16;
        }
        return result;
    } catch (const std::exception& e) {
        printf("%s: %s\n", argv[0], e.what());
        return -1;
    }
}
