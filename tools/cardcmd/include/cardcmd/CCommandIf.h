// CCommandIf: the card console's device context. It owns the console's card library instance, the
// resource list, the board resources opened so far (one cache per board index 0 to 3), the 16 MiB DMA
// buffer with its lock, the test routing settings and the log level; every console command is one of
// its member functions (word count and words in, int result out).
//
// Handler results: 0 success; 1 usage printed; 2 board, resource or library missing; 255 only from
// exit, quit and bye; anything else is a card library or driver result passed through unchanged.
#pragma once

#include <J4Avio/IJ4AvioLib.h>
#include <cardcmd/FrameMemory.h>

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IZaz142Util;
class IZaz142Base;
class CBbInOut;
class CBbOut;
class CEncProc;
class CDecProc;

// The video format code the card library is created with (2, or 3 with -50i/-set50i).
extern int g_VideoFormat;
// The console's log level as the report callbacks read it (kept with the command interface's own).
extern std::atomic<int> g_LogLevel;

constexpr int CARDCMD_BOARDS = 4;
constexpr size_t CARDCMD_DMA_BUFFER_SIZE = 16u * 1024u * 1024u;

// The video format names of init and the format commands (exact names, in table order).
struct VideoFormatName {
    const char* name;
    int code;
};
extern const VideoFormatName g_VideoFormats[47];
// The code of a format name, or -1.
int VideoFormatCode(const char* name);

// Report callbacks (they run on the card library's threads).
int callBackTake(CallBackParam* param);
int callBackRepAvcam(CallBackParam* param);
int callback_get_take_event(CallBackParam* param);
int callBackRepNotify(CallBackParam* param);
void PrintCallBackParam(const CallBackParam* param);
void printPacket(const unsigned char* packet);
// Whether take and rep_avcam left their report on.
bool TakeReportOn();
bool AvcamReportOn();
// The verdict of a utility reply: 0 "ZQM OK", -1 "ZQM ERROR", 1 none or a reply of 5 bytes or less
// (the reply text is printed).
int CheckUtilityReply(const unsigned char* packet);
// The utility report callback of diag.
int callBackRepUtil(CallBackParam* param);
class CCommandIf;
// Sends one video control packet of length body bytes (9-byte templates get port and buffer added to
// bytes 4 and 8): the library's result, or -1 without a control resource.
int send_xpoint(CCommandIf* cmd, int length, const std::uint8_t* body, int port, int buffer);
// The 9-byte select templates of the frame-memory and logo buffers (port added to byte 4, buffer to 8).
extern const std::uint8_t g_FrameMemorySelect[9];
extern const std::uint8_t g_LogoSelect[9];
// The frame-sync callback of log: prints a sync line, counts even fields in the frame-log wait group.
int logCallBack(CallBackParam* param);
// The frame-sync callback of start_fsync: counts the field for the benchmark recorder and, with the
// registration's benchmark flag, marks it under the board code.
int fsyncCallBack(CallBackParam* param);
// The buffer tests' frame-sync callbacks: on every first field the next buffer is shown.
int fmCallBack(CallBackParam* param);
int logoCallBack(CallBackParam* param);
// The transmit callback of audio_out: prints its name, returns -1.
int NotifyTxAudioFunc(CallBackParam* param);

class CCommandIf;
typedef int (CCommandIf::*CardCmdHandler)(int argc, char** argv);

struct CardCmdEntry {
    CardCmdHandler handler;
    char name[256];
    unsigned char listed;
};

// The command table: 83 named records in table order, then an all-zero terminator.
extern const CardCmdEntry g_CommandTable[84];
constexpr int CARDCMD_COMMANDS = 83;

class CCommandIf {
public:
    explicit CCommandIf(unsigned cardNumber);
    virtual ~CCommandIf();
    CCommandIf(const CCommandIf&) = delete;
    CCommandIf& operator=(const CCommandIf&) = delete;

    // 0; -1 no card library; -3 no DMA buffer.
    int Open();
    // Splits the line in place and runs one command: the handler's result, or 0 when the line is
    // empty, unknown or ambiguous.
    int ExecCommand(char* line);

    // The "-d" slot option of words 1 and 2 (removed when present): a board index, or -1.
    int ParseSlotOption(int& argc, char** argv);
    int SlotFromName(const char* name);
    void RecreateLibrary(int board);
    void SetAudioCadence(int format, int rateFlag);

    boost::shared_ptr<J4Avio::IJ4AvioSystem> GetSystemResource(int slot, int* actual);
    boost::shared_ptr<J4Avio::IJ4AvioVSync> GetVSyncResource(int slot, int* actual);
    IZaz142Util* GetBoardUtil(int slot, int* actual);
    // The board's base interface, or null after "Cannot get board instance slot:%d".
    IZaz142Base* BoardBase(int slot);
    boost::shared_ptr<J4Avio::IJ4AvioVideo> GetVideoResource(int board, int* actual, int port,
                                                             int capability);
    boost::shared_ptr<J4Avio::IJ4AvioVideo> GetInputResource(int* actual);
    boost::shared_ptr<J4Avio::IJ4AvioVideo> GetOutputResource(int* actual);
    const char* BoardNameOfSlot(int board);
    std::uint32_t BoardTypeOfSlot(int board);

    // Makes the "__log__" folder in the current folder, for a writer about to put a file there.
    static bool EnsureLogDir();

    // ----- state the commands share
    const char* BuildStamp() const { return m_BuildStamp; }
    int LogLevel() const { return m_LogLevel; }
    void SetLogLevel(int level);
    int CurrentSlot() const { return m_CurrentSlot; }
    int VideoFormat() const { return m_VideoFormat; }
    bool HasLibrary() const { return static_cast<bool>(m_Lib); }
    const std::vector<_J4AvioResource>& Resources() const { return m_Resources; }
    struct Cadence {
        int row = 0;
        int position = 0;
        int minimum = 0;
        int maximum = 0;
    };
    Cadence AudioCadence() const { return m_Cadence; }
    static const int s_CadenceRows[8][5];

    // ----- shell commands
    int CmdExit(int argc, char** argv);
    int CmdHelp(int argc, char** argv);
    int CmdSleep(int argc, char** argv);
    int CmdTest(int argc, char** argv);
    // ----- board commands
    int CmdVersion(int argc, char** argv);
    int CmdPciRegRead(int argc, char** argv);
    int CmdList(int argc, char** argv);
    int CmdSelectSlot(int argc, char** argv);
    int CmdInit(int argc, char** argv);
    int CmdReset(int argc, char** argv);
    int CmdSettings(int argc, char** argv);
    // Opens the first codec resource (port 1, encode, MPEG2) and prints its video information.
    void OpenFirstCodec(bool withDropFrame);
    int CmdPciRegWrite(int argc, char** argv);
    int CmdIoCmd(int argc, char** argv);
    // ----- switcher control packets and crosspoints
    boost::shared_ptr<J4Avio::IJ4AvioControl> GetControlResource(int board, int* actual);
    int CmdAudioControl(int argc, char** argv);
    int CmdVideoControl(int argc, char** argv);
    int CmdCameraControl(int argc, char** argv);
    int CmdSetAvcam(int argc, char** argv);
    int CmdSetUtility(int argc, char** argv);
    int CmdGetUtility(int argc, char** argv);
    int CmdDiag(int argc, char** argv);
    int CmdFileIo(int argc, char** argv);
    int CmdXpInput(int argc, char** argv);
    int CmdXpSelOut(int argc, char** argv);
    int CmdXpOutput(int argc, char** argv);
    int CmdXpFm(int argc, char** argv);
    int CmdXpLogo(int argc, char** argv);
    int CmdTake(int argc, char** argv);
    int CmdRepAvcam(int argc, char** argv);
    int CmdWaitTake(int argc, char** argv);
    int CmdWatch(int argc, char** argv);
    int ReportToggle(int argc, char** argv, bool avcam);
    // A board's notification watch: the registered parameter points at its record.
    struct WatchRecord {
        CallBackParam param{};
        unsigned char buffers[2][24]{};
        CCommandIf* owner = nullptr;
        int board = 0;
        int counter = 0;
        std::uint32_t code = 0;
        std::uint32_t subCode = 0;
    };
    // 0 when the notification is the awaited one (or none is awaited), 1 when not, -1 for a bad record.
    int cb_watch(CallBackParam* param);
    // Fills the board's watch record for a notification code (0: any) and sub code (0: any) and
    // returns the parameter to register; the record's buffer counter moves on.
    CallBackParam* ArmWatch(int board, std::uint32_t code, std::uint32_t subCode);
    // Opens, outside the video cache, the first video resource of the board whose row holds the
    // capability, port bit and direction, narrowed to them; empty when there is none.
    boost::shared_ptr<J4Avio::IJ4AvioVideo> OpenVideoDirect(int board, std::uint32_t capability,
                                                            std::uint8_t portBit, std::uint8_t direction);
    int m_WatchWaitSeconds = 30;
    // ----- video format, resize and audio select
    int CmdConfigVideoFormat(int argc, char** argv);
    int CmdResizeMode(int argc, char** argv);
    int CmdAudioSelect(int argc, char** argv);
    int CmdStartFsync(int argc, char** argv);
    // A board's frame-sync registration of start_fsync: the registered parameter points at it.
    struct FsyncRegistration {
        CallBackParam param{};
        boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync;
        CCommandIf* owner = nullptr;
        unsigned boardCode = 16; // 0 ZQM-52, 1 KRB-510, 2 KRB-511, 3 KRB-512, 16 another model
        bool running = false;
        std::atomic<bool> bench{false};
    };
    // ----- frame memory and logo
    int CmdCfgFrameMem(int argc, char** argv);
    int CmdCfgLogo(int argc, char** argv);
    int CmdFrameMem(int argc, char** argv);
    int CmdLogo(int argc, char** argv);
    int ConfigStore(int argc, char** argv, bool logo);
    int StoreCommand(int argc, char** argv, bool logo);
    // One step of a buffer test (from its frame-sync callback): show the next buffer.
    void BufferTestStep(bool logo);
    struct BufferTest {
        std::atomic<int> counter{0}; // 0: not running (or its callback has not run yet)
        int port = 0;
        bool registered = false;
        boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync;
        CallBackParam param{}; // the registered parameter (the library keeps the pointer)
    };
    // ----- streaming tasks
    int CmdBbInOutInit(int argc, char** argv);
    int CmdBbInOutStart(int argc, char** argv);
    int CmdBbInOutStop(int argc, char** argv);
    int CmdRsInInit(int argc, char** argv);
    int CmdRsInStart(int argc, char** argv);
    int CmdRsInStop(int argc, char** argv);
    int CmdBbOutInit(int argc, char** argv);
    int CmdBbOutStart(int argc, char** argv);
    int CmdBbOutStop(int argc, char** argv);
    int CmdEncInit(int argc, char** argv);
    int CmdEncStart(int argc, char** argv);
    int CmdEncStop(int argc, char** argv);
    int CmdDecInit(int argc, char** argv);
    int CmdDecStart(int argc, char** argv);
    int CmdDecStop(int argc, char** argv);
    // The board's codec resource holding every bit of the capability mask (cached per board); empty,
    // with actual -1, when there is none.
    boost::shared_ptr<J4Avio::IJ4AvioCodec> GetCodecResource(int board, int* actual, int capability);
    std::unique_ptr<CBbInOut> m_BbInOut;
    std::unique_ptr<CBbOut> m_BbOut;
    std::unique_ptr<CEncProc> m_EncProc;
    std::unique_ptr<CDecProc> m_DecProc; // never created by the console: the decode commands answer 2
    // The capture tasks (rsin_init); frame_mem -src links one of them to a frame-memory control.
    std::deque<std::unique_ptr<CCaptureTask>> m_CaptureTasks;
    CFrameMemoryCtrl m_FrameCtrl[CARDCMD_BOARDS];
    // ----- audio, WAV tools, log level, frame comparison, benchmark
    int CmdLevel(int argc, char** argv);
    int CmdAudioOut(int argc, char** argv);
    int CmdWavConv(int argc, char** argv);
    int CmdDiffMez(int argc, char** argv);
    int CmdDiffNath(int argc, char** argv);
    int CmdDiffNath50(int argc, char** argv);
    int DiffFrames(int argc, char** argv, size_t frameSize);
    int CmdBench(int argc, char** argv);
    // Sends the transmit audio record (retried while the card's buffer is full): the last result.
    int SendMetaAudio(J4Avio::IJ4AvioVideo* video, const char* what);
    // How long audio_out waits before offering a refused frame again (tests shorten it).
    std::chrono::milliseconds m_AudioRetry{100};
    // ----- system timecode
    int CmdSetTc(int argc, char** argv);
    int CmdGetTc(int argc, char** argv);
    // 1 without a system resource, else the last GetTimeCode result (check: follow the drop-frame boundary).
    int ReadSystemTimecode(int board, int check);
    int m_TimecodeSettle = 10; // ms between the settle reads
    // Stores a utility reply's verdict in the utility wait group (reply without a verdict: only returned).
    int OnUtilityReply(const unsigned char* packet);
    // How long diag waits for the board's report (tests shorten it).
    std::chrono::milliseconds m_DiagWait{120000};
    int CmdSerial(int argc, char** argv);
    int CmdEepRd(int argc, char** argv);
    int CmdEepWr(int argc, char** argv);
    int CmdCompRd(int argc, char** argv);
    int CmdChkRef(int argc, char** argv);
    int CmdLog(int argc, char** argv);
    int CmdDebugMode(int argc, char** argv);
    // The 512 MiB board memory test of debug_mode -dram (the buffer lock held): 0 or 3.
    int BoardMemoryTest(IZaz142Base* base);
    // The frame-log wait group: counted and signalled by logCallBack on even fields.
    void SignalFrameLog();
    int CmdFlashUpdate(int argc, char** argv);
    int CmdFlashNormalUpdate(int argc, char** argv);
    int CmdFlashBackupUpdate(int argc, char** argv);
    int CmdFlashDump(int argc, char** argv);
    int CmdMaintenance(int argc, char** argv);
    int WholeBoardUpdate(int argc, char** argv, bool normal);
    int RawControl(int argc, char** argv, int kind);
    int UtilityPacket(int argc, char** argv, bool wait);
    int CmdPciCfgRead(int argc, char** argv);
    int CmdPciCfgDump(int argc, char** argv);
    int CmdPciRegDump(int argc, char** argv);
    int CmdPciResultDump(int argc, char** argv);
    int CmdPciDmaRead(int argc, char** argv);
    int CmdPciDmaWrite(int argc, char** argv);

    // Video resource caches (per board) and the routing numbers of settings.
    int m_iPort = 0;
    int m_oPort = 0;
    int m_oBuf = 0;

protected:
    char m_BuildStamp[32];
    unsigned m_CardNumber;
    std::atomic<int> m_LogLevel; // also read by the frame-sync and report callbacks
    unsigned char* m_DmaBuffer = nullptr;
    std::mutex m_BufferLock;
    int m_VideoFormat;
    int m_ClockSetting;
    int m_CurrentSlot;
    std::vector<_J4AvioResource> m_Resources;
    boost::shared_ptr<J4Avio::IJ4AvioLib> m_Lib;
    boost::shared_ptr<J4Avio::IJ4AvioSystem> m_System[CARDCMD_BOARDS];
    boost::shared_ptr<J4Avio::IJ4AvioVideo> m_Video[CARDCMD_BOARDS];
    boost::shared_ptr<J4Avio::IJ4AvioVSync> m_VSync[CARDCMD_BOARDS];
    std::mutex m_ControlLock; // the control cache is also read from frame-sync and task threads
    boost::shared_ptr<J4Avio::IJ4AvioControl> m_Control[CARDCMD_BOARDS];
    boost::shared_ptr<J4Avio::IJ4AvioCodec> m_Codec[CARDCMD_BOARDS];
    FsyncRegistration m_Fsync[CARDCMD_BOARDS];
    // Wait groups signalled by report callbacks.
    std::mutex m_WaitMutex1;
    std::condition_variable m_WaitCond1;
    int m_WaitCount1 = 0;
    std::mutex m_WaitMutex2;
    std::condition_variable m_WaitCond2;
    int m_WaitCount2 = 0;
    Cadence m_Cadence;
    WatchRecord m_Watch[CARDCMD_BOARDS];
    BufferTest m_FmTest, m_LogoTest;
    bool m_DiagRegistered = false;
};
