// A fake card behind libJ4Avio's driver seam: the node "/dev/J4Avio", every request the library makes,
// a BAR0 register file, a sparse 512 MiB board memory reached by lseek with read/write, a 64 MiB flash
// worked through registers 0x460-0x470 and the misc factor, a command queue answered from a script,
// a frame-log area, and eventfds behind the Top, Sync and Misc descriptors so that the library's own
// epoll code runs (edge-triggered; a hang-up arrives as EPOLLRDHUP). Faults are injected per request.
//
// Install it with j4avio::ScopedDriverPort. Every wait of the library is divided by the wait divisor.
#pragma once

#include <j4avio_seam/DriverIoctl.h>
#include <j4avio_seam/DriverPort.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace avio_double {

// Request keys for faults: the ioctl number (0x01-0x8E), or one of these.
constexpr int OP_OPEN = -1;
constexpr int OP_READ = -2;
constexpr int OP_WRITE = -3;
constexpr int OP_LSEEK = -4;
constexpr int OP_EPOLL_CREATE = -5;
constexpr int OP_EPOLL_CTL = -6;
constexpr int OP_FLASH_UPDATE = -7; // the flash controller's update
constexpr int OP_FLASH_VERIFY = -8; // the flash controller's verify (read to staging)

enum class FaultKind {
    Refuse,  // the call fails with the fault's errno
    Short,   // read/write: half the bytes are moved
    Silence, // accepted, but nothing happens (no reply, no wake-up, no completion)
    Corrupt, // read: the first byte moved is inverted; flash update: the first byte written is inverted
    Zero,    // open: descriptor 0 is returned
};

struct Fault {
    FaultKind kind = FaultKind::Refuse;
    int error = 5;  // EIO
    int skip = 0;   // calls that pass before the fault applies
    int times = -1; // calls it applies to (-1: all)
    int role = 0;   // SELECT_DEVICE only: the role that fails (0: any)
};

// A result packet from the board: head, then body (at most 240 bytes).
struct Result {
    std::vector<std::uint8_t> bytes;
    static Result make(std::uint8_t cls, std::uint8_t code, std::uint8_t id,
                       const std::vector<std::uint32_t>& body, std::uint32_t arg0 = 0,
                       std::uint32_t arg1 = 0);
    // Class 0x20 code 4 report with its tag (RSLT, WARN, ERRO) at byte 124.
    static Result report(std::uint8_t id, std::uint32_t tag, std::uint32_t word0, std::uint32_t word1);
    // The board's confirmation that outputs were cleared: video channels in videoMask, the meta/audio
    // path when audio is set.
    static Result clearReport(std::uint32_t videoMask, bool audio);
    // A stream piece the encoder wrote to board memory (class 1, the channel in the id byte).
    struct EsResult {
        std::uint8_t channel = 0;
        std::uint32_t timeInfo = 0;
        std::uint32_t timeCode = 0;
        std::uint32_t streamIndex = 0;
        std::uint32_t address = 0;
        std::uint32_t size = 0;
        std::uint32_t metaWord = 0;
        std::uint32_t audioWord = 0;
        std::uint32_t vbv = 0;
        std::uint32_t flags = 0; // bits 0-3 picture type, 4-5 structure, 8-15 end of stream
        std::uint32_t systemTimeCode = 0;
        std::uint32_t encoderTimeCode = 0;
        std::uint8_t inline_[76] = {};
    };
    static Result encoderResult(const EsResult& es);
    // The decoder's echo of a decode command (class 2 code 2): the command's own bytes.
    static Result decodeEcho(const std::vector<std::uint8_t>& command);
    // The echo that confirms a termination: a decode command with address -1.
    static Result terminationEcho(std::uint8_t channel);
    // A decoder status (class 2 code 5).
    static Result decodeStatus(std::uint8_t channel, std::int32_t number, std::int32_t word2,
                               std::int32_t word3, std::int32_t flagA, std::int32_t flagB);
};

struct Command {
    int board;
    j4avio::CMDHEAD header;
    std::vector<std::uint8_t> body;
    std::uint32_t word(size_t i) const;      // body word i (0 when absent)
    std::vector<std::uint8_t> bytes() const; // head and body as sent
};

// One DMA write into board memory.
struct Transfer {
    int board;
    std::uint64_t offset;
    size_t size;
};

constexpr std::uint32_t TAG_RSLT = 0x52534C54;
constexpr std::uint32_t TAG_WARN = 0x5741524E;
constexpr std::uint32_t TAG_ERRO = 0x4552524F;

class AvioDriverDouble : public j4avio::DriverPort {
public:
    AvioDriverDouble();
    ~AvioDriverDouble() override;

    // ----- set-up
    void setBoard(int index, std::uint16_t deviceId);
    void setWaitDivisor(int divisor);
    // A manual wall clock for nowMicros (otherwise the real one).
    void useManualClock(std::int64_t startMicros);
    void advanceClock(std::int64_t micros);
    void setFault(int op, Fault fault);
    void clearFaults();
    // Scripted answers to a command code (class << 8 | code, e.g. 0x2004); replaces the built-in one.
    using Responder = std::function<std::vector<Result>(const Command&)>;
    void respond(std::uint16_t code, Responder responder);
    // Built-in answers: the version result's body, the status word of configuration done, the format the
    // input carries (255: no signal) for the format check.
    void setVersionBody(const std::vector<std::uint32_t>& body);
    void setConfigDoneStatus(std::uint32_t status);
    void setInputFormat(int code);
    void setTimingSupported(bool supported);
    void setTiming(const j4avio::timing_info& before, const j4avio::timing_info& after);
    void setFirmLogAnswer(int result, std::uint32_t word);
    void setLog(const std::vector<std::uint8_t>& bytes);
    // The driver's version text in the board list (at most 15 characters are kept by the library).
    void setDriverVersion(const std::string& text);
    // Built-in answers of the board's outputs and decoders: a clear request of the video outputs (output
    // information with the clear flag) or of the meta/audio path (audio transmit block asking for a
    // clear) is confirmed by a clear report (on by default); every decode command is echoed back at once
    // (off by default); a decoder termination is confirmed by a termination echo (off by default).
    void setClearAnswers(bool on);
    void setDecodeEchoes(bool on);
    void setTerminationEchoes(bool on);
    // The board's frame counters (registers 0x4D0, 0x4D8, 0x4A0, 0x4A8 for types 0-3): the host's count
    // write adds one, a write to the register after it zeroes the counter. consumeFrames is the board
    // taking frames off the ring.
    std::uint32_t frameCounter(int board, int type) const;
    void consumeFrames(int board, int type, std::uint32_t n);

    // ----- the board
    void queueResult(int board, const Result& result, bool interrupt = true);
    size_t pendingResults(int board) const;
    void fireSync(int board, int field);
    std::uint32_t reg(int board, std::uint32_t offset) const;
    void setReg(int board, std::uint32_t offset, std::uint32_t value);
    // The board's PCI configuration space (up to 4096 bytes; zeros beyond what is given).
    void setPciConfig(int board, const std::vector<std::uint8_t>& bytes);
    void writeMemory(int board, std::uint64_t offset, const void* data, size_t size);
    void readMemory(int board, std::uint64_t offset, void* data, size_t size) const;
    void writeFlash(int board, std::uint32_t address, const void* data, size_t size);
    void readFlash(int board, std::uint32_t address, void* data, size_t size) const;

    // ----- observation
    std::vector<Command> commands() const;
    void clearCommands();
    int openDescriptors() const;
    int requests(unsigned long request) const;
    int enabledInterrupts(int board) const;
    // True once the library watches the board's frame-sync descriptor (its epoll registration is in
    // place), so a sync fired from then on is delivered rather than drained by the registration.
    bool syncWatched(int board) const;
    std::vector<std::uint32_t> epollEventsRequested() const;
    // The modes of the maintenance switch requests, in order (the node needs no board selected).
    std::vector<std::uint32_t> maintenanceRequests() const;
    std::vector<Transfer> dmaWrites() const;
    void clearDmaWrites();
    // Waits (at most `limit`) until `count` commands have been written.
    bool waitForCommands(size_t count, std::chrono::milliseconds limit) const;

    // ----- the seam
    int open(const char* path, int flags) override;
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, void* arg) override;
    off_t lseek(int fd, off_t offset, int whence) override;
    ssize_t read(int fd, void* buffer, size_t size) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int epollCreate(int size) override;
    int epollCtl(int epfd, int op, int fd, epoll_event* event) override;
    int epollWait(int epfd, epoll_event* events, int maxEvents, int timeoutMs) override;
    std::chrono::microseconds waitLength(std::chrono::microseconds nominal) override;
    std::int64_t nowMicros() override;

private:
    struct Node {
        int board = -1;
        int role = 0;
        std::uint64_t position = 0;
        std::uint32_t pending = 0;                     // epoll events the next wake-up reports
        bool watched = false;                          // registered with an epoll instance
        std::deque<std::vector<std::uint8_t>> results; // answers to the commands written here (Top)
    };
    struct Sparse {
        std::map<std::uint64_t, std::vector<std::uint8_t>> pages;
        void write(std::uint64_t offset, const std::uint8_t* data, size_t size);
        void read(std::uint64_t offset, std::uint8_t* data, size_t size) const;
    };
    struct Board {
        std::uint16_t deviceId = 0;
        std::map<std::uint32_t, std::uint32_t> regs;
        Sparse memory;
        Sparse flash;
        std::deque<std::vector<std::uint8_t>> results;
        int enabled = 0;
        std::uint32_t miscFactor = 0;
        std::vector<std::uint8_t> config; // head + body of the stored configuration block
        std::vector<std::uint8_t> pciConfig;
    };

    // Returns the fault that applies to this call, if any (and counts the call).
    const Fault* takeFault(int op, int role = 0);
    Board& board(int index);
    Node* node(int fd);
    void wake(int board, int role, std::uint32_t events); // with mutex_ held
    int handleIoctl(int fd, Node& n, unsigned long request, void* arg, std::unique_lock<std::mutex>& lock);
    void handleCommand(int boardIndex, const Command& command);
    void registerWrite(int boardIndex, std::uint32_t offset, std::uint32_t value);
    std::vector<Result> builtInAnswer(const Command& command);

    mutable std::mutex mutex_;
    mutable std::condition_variable commandsCv_;
    std::map<int, Board> boards_;
    std::map<int, Node> nodes_; // by descriptor (an eventfd)
    std::set<int> epolls_;
    std::map<int, Fault> faults_;
    std::map<int, int> faultCalls_;
    std::map<std::uint16_t, Responder> responders_;
    std::map<unsigned long, int> requestCounts_;
    std::vector<Command> commands_;
    std::vector<std::uint32_t> epollEvents_;
    std::vector<std::uint32_t> maintenance_;
    std::vector<std::uint8_t> log_;
    std::string driverVersion_ = "2.0.7";
    std::vector<std::uint32_t> versionBody_;
    std::uint32_t configDoneStatus_ = 0x02000000;
    int inputFormat_ = 2;
    bool timingSupported_ = false;
    j4avio::timing_info timingBefore_{}, timingAfter_{};
    int timingCalls_ = 0;
    int firmLogResult_ = 0;
    std::uint32_t firmLogWord_ = 0;
    std::atomic<int> divisor_{1};
    std::atomic<bool> manualClock_{false};
    std::atomic<std::int64_t> clock_{0};
    std::vector<Transfer> dmaWrites_;
    bool clearAnswers_ = true;
    bool decodeEchoes_ = false;
    bool terminationEchoes_ = false;
    int zeroFd_ = 0; // descriptor 0 handed out by a fault (never really closed)
};

} // namespace avio_double
