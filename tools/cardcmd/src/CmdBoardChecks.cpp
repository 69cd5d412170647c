// Board serial numbers, EEPROM and composite status, the reference check, the frame log followed
// frame by frame, and the board memory and link checks.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <J4Avio/debug/IZaz142Base.h>
#include <J4Avio/debug/IZaz142Ctrl.h>
#include <J4Avio/debug/IZaz142Util.h>
#include <cmn/timecode.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Carries out maintenance commands on one board: serial numbers, EEPROM and composite access, the
// lock check, the frame log and the memory tests. Each command lets ParseSlotOption remove the
// slot words, checks the arguments that remain and opens what it needs by slot; those that use the
// shared DMA buffer hold m_BufferLock and test the pointer under it. CmdLog also registers a sync
// callback, which wakes it through a counter, a mutex and a condition variable.
const char* const kSlotLine = "   slotname = k510 | k511 | k512 | zqm";

// Looks at argv[1], so the slot words must be gone by then; only the first four letters are
// compared.
bool wantsHelp(int argc, char** argv) {
    return argc >= 2 && strncmp(argv[1], "help", 4) == 0;
}

// The last figure is the single byte at offset 12 of the data, not a whole fourth word.
void printLogEntry(int n, const FrameLog& e) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(e.words);
    printf("%d)%d %d %d %d\n", n, static_cast<int>(e.words[0]), static_cast<int>(e.words[1]),
           static_cast<int>(e.words[2]), bytes[12]);
}

} // namespace

// Signals CmdLog only for even field values, so fields 0 and 1 count once together. param lives on
// CmdLog's stack, and its parameter is the object to signal.
int logCallBack(CallBackParam* param) {
    FuncTrace trace("logCallBack", 7, g_LogLevel.load());
    if (!param)
        return 0;
    printf("sync %p %p: %d %d %d %d\n", static_cast<void*>(param), param->parameter, param->field,
           param->fileId, param->frameNum, param->frameSize);
    if (param->parameter && (param->field % 2) == 0)
        static_cast<CCommandIf*>(param->parameter)->SignalFrameLog();
    return 0;
}

// The count changes under the mutex, so a waiter cannot test it and then miss the notification.
// Being a count and not a flag, it needs no reset: the waiter compares it with the value it saw
// before.
void CCommandIf::SignalFrameLog() {
    std::lock_guard<std::mutex> lock(m_WaitMutex1);
    ++m_WaitCount1;
    m_WaitCond1.notify_all();
}

// Returns 2 for a bad slot, 1 for wrong usage, -1 if the board cannot be opened, and otherwise the
// result of SetSerialNo.
int CCommandIf::CmdSerial(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (argc != 3 || wantsHelp(argc, argv)) {
        printf("%d\n", argc);
        printf("%s {-d slotname} [0:I/O 1:DIF board] [serial number]\n", argv[0]);
        printf("%s\n", kSlotLine);
        return 1;
    }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(slot, nullptr);
    if (!sys) {
        printf("Cannot open system resource slot:%d\n", slot);
        return -1;
    }
    const int kind = static_cast<int>(ParseNumber(argv[1]));
    const int number = static_cast<int>(ParseNumber(argv[2]));
    const int result = sys->SetSerialNo(kind, number);
    printf("SetSerialNo(%d:%d): %d\n", kind, number, result);
    return result;
}

int CCommandIf::CmdEepRd(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (argc != 4 || wantsHelp(argc, argv)) {
        printf("%s {-d slotname} [0:normal 1:DIF] [adress] [size]\n", argv[0]);
        printf("%s\n", kSlotLine);
        return 1;
    }
    const int area = static_cast<int>(ParseNumber(argv[1]));
    const int address = static_cast<int>(ParseNumber(argv[2]));
    const int count = static_cast<int>(ParseNumber(argv[3]));
    if (count > 80 || count < 0 || area > 1) {
        printf("%s {-d slotname} [0:normal 1:DIF] [adress] [size<=80]\n", argv[0]);
        return 2;
    }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(slot, nullptr);
    if (!sys) {
        printf("Cannot open system resource slot:%d\n", slot);
        return 2;
    }
    // Held through the dump, so no other command can change the bytes between the read and the
    // printing.
    std::lock_guard<std::mutex> lock(m_BufferLock);
    if (!m_DmaBuffer) {
        printf("Maybe exitting");
        return -1;
    }
    const int result = sys->RdEeprom(m_DmaBuffer, area, address, count);
    printf("RdEeprom ERR:%d\n", result);
    HexDump(static_cast<std::uint32_t>(address), count, m_DmaBuffer);
    return 0;
}

// The data takes one of three forms, tested in this order: /c fills with 0xFF, a nonzero last
// argument makes it a number, and anything else is text. Size and form are checked before WrEeprom
// is called.
int CCommandIf::CmdEepWr(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if ((argc != 5 && argc != 6) || wantsHelp(argc, argv)) {
        printf("%s {-d slotname} [0:normal 1:DIF] [adress] [size<=80] [data | /c=0xff] [1==binary]\n",
               argv[0]);
        printf("%s\n", kSlotLine);
        return 1;
    }
    const int area = static_cast<int>(ParseNumber(argv[1]));
    const int address = static_cast<int>(ParseNumber(argv[2]));
    const int count = static_cast<int>(ParseNumber(argv[3]));
    const char* data = argv[4];
    const bool binary = argc == 6 && ParseNumber(argv[5]) != 0;
    if (count > 80 || count < 0 || area > 1) {
        printf("%s ............. [0:normal 1:DIF] ........ [size<=80] \n", argv[0]);
        return 2;
    }
    // The lock spans both filling and writing, or another command could replace the bytes in
    // between.
    std::lock_guard<std::mutex> lock(m_BufferLock);
    if (!m_DmaBuffer) {
        printf("Maybe exitting");
        return -1;
    }
    // Only two characters are compared, so /c and /c=0xff do the same, and the binary argument
    // then has no effect.
    if (strncmp(data, "/c", 2) == 0) {
        memset(m_DmaBuffer, 0xFF, static_cast<size_t>(count));
    } else if (binary) {
        if (count > 4) {
            printf("Missing size(%d) > data_size(%d)\n", count, 4);
            return 2;
        }
        const std::uint32_t value = static_cast<std::uint32_t>(strtoul(data, nullptr, 0));
        // Low byte first: 0x1234 with size 2 stores 34 12, and with size 4 stores 34 12 00 00.
        for (int i = 0; i < count; ++i)
            m_DmaBuffer[i] = static_cast<unsigned char>(value >> (8 * i));
    } else {
        const int length = static_cast<int>(strlen(data));
        // Text must have exactly the given size, so it is neither cut nor padded; its terminating
        // null is not written.
        if (length != count) {
            printf("Missing size(%d) != data_size(%d)\n", count, length);
            return 2;
        }
        memcpy(m_DmaBuffer, data, static_cast<size_t>(count));
    }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(slot, nullptr);
    if (!sys) {
        printf("Cannot open system resource slot:%d\n", slot);
        return 2;
    }
    const int result = sys->WrEeprom(m_DmaBuffer, area, address, count);
    printf("WrEeprom ERR:%d\n", result);
    return 0;
}

// Follows the steps of the EEPROM read, but through RdComposite and with no area argument, so
// three words remain after the slot option.
int CCommandIf::CmdCompRd(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (argc != 3 || wantsHelp(argc, argv)) {
        printf("%s {-d slotname} [adress] [size]\n", argv[0]);
        printf("   slotname = k511 | k512\n");
        return 1;
    }
    const int address = static_cast<int>(ParseNumber(argv[1]));
    const int count = static_cast<int>(ParseNumber(argv[2]));
    if (count > 80 || count < 0) {
        printf("%s {-d slotname} [adress] [size<=80]\n", argv[0]);
        return 2;
    }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(slot, nullptr);
    if (!sys) {
        printf("Cannot open system resource slot:%d\n", slot);
        return 2;
    }
    std::lock_guard<std::mutex> lock(m_BufferLock);
    if (!m_DmaBuffer) {
        printf("Maybe exitting");
        return -1;
    }
    const int result = sys->RdComposite(m_DmaBuffer, address, count);
    printf("RdComposite ERR:%d\n", result);
    HexDump(static_cast<std::uint32_t>(address), count, m_DmaBuffer);
    return 0;
}

// Returns 0 when the input is in lock and -1 when it is not or the buffer is gone; 2 means the
// slot, video or system resource was not available.
int CCommandIf::CmdChkRef(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (argc != 1) {
        printf("%s {-d slotname}\n", argv[0]);
        printf("   slotname = k511\n");
        return 1;
    }
    int actual = -1;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> video =
        GetVideoResource(slot, &actual, 0, static_cast<int>(J4RSC_COMPOSITE));
    if (!video) {
        printf("Cannot open video resource slot:%d\n", slot);
        return 2;
    }
    // The input has to be on composite before the status byte is read further down.
    video->ConfigVideoFormat(0, 4, 0);
    printf("Change Input SDI->Composite");
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(slot, nullptr);
    if (!sys) {
        printf("Cannot open system resource slot:%d\n", slot);
        return 2;
    }
    std::lock_guard<std::mutex> lock(m_BufferLock);
    if (!m_DmaBuffer) {
        printf("Maybe exitting");
        return -1;
    }
    const int result = sys->RdComposite(m_DmaBuffer, 16, 1);
    printf("RdComposite ERR:%d\n", result);
    const unsigned char status = m_DmaBuffer[0];
    // Bit 0 is the lock and bit 6 tells PAL from NTSC: 0x41 prints PAL, 0x01 prints NTSC, and 0x40
    // fails because bit 0 is clear.
    if (status & 1) {
        printf((status & 0x40) ? "OK: IN_LOCK (PAL)" : "OK: IN_LOCK (NTSC)");
        return 0;
    }
    printf("Failed: IN_LOCK");
    return -1;
}

// First prints what the board's log already holds, then follows it one frame per loop, ending
// early at a timeout or a failed read. A count of 0 or less leaves only the first part.
int CCommandIf::CmdLog(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (argc != 2 || wantsHelp(argc, argv)) {
        printf("%s {-d slotname} [loop count]\n", argv[0]);
        printf("%s\n", kSlotLine);
        return 1;
    }
    const long count = ParseNumber(argv[1]);
    IZaz142Util* util = GetBoardUtil(slot, nullptr);
    // ctrl can be set only when util is, so the test of ctrl also covers the later use of util.
    IZaz142Ctrl* ctrl = util ? util->GetCtrl() : nullptr;
    if (!ctrl) {
        printf("Cannot get board instance slot:%d\n", slot);
        return 2;
    }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(slot, nullptr);
    boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync = GetVSyncResource(slot, nullptr);
    if (!vsync) {
        printf("Cannot open sync resource slot:%d\n", slot);
        return 2;
    }
    // The callback uses this while it sits on the stack, so each path after a successful SetFsync
    // must reach the removal at the end. That is why the loop leaves by break and not by return.
    CallBackParam param{};
    param.parameter = this;
    printf("this = %p param=%p\n", static_cast<void*>(this), static_cast<void*>(&param));
    const int registered = vsync->SetFsync(logCallBack, &param, 1);
    if (registered != 0) {
        printf("SetFsync error slot:%d %d\n", slot, registered);
        return 2;
    }
    std::unique_ptr<FrameLog[]> entries(new FrameLog[32]());
    // False means a failed read and skips the frame loop; a negative n means nothing is left to
    // print.
    auto drain = [&]() {
        // A board that keeps logging cannot hold the command here for ever: at most a ring's worth of
        // reads, each of 32 entries.
        for (int reads = 0; reads < 1024; ++reads) {
            int n = -1; // left as it is when the board has no log area to offer

            if (ctrl->getFrameLog(entries.get(), &n, 0) != 0) {
                printf("Failed to get log slot:%d\n", slot);
                return false;
            }
            if (n < 0)
                return true;
            for (int i = 0; i < n && i < 32; ++i)
                printLogEntry(i, entries[i]);
        }
        return true;
    };
    if (drain()) {
        for (long loop = 0; loop < count; ++loop) {
            int counter;
            {
                std::unique_lock<std::mutex> lock(m_WaitMutex1);
                // Taken afresh in each round, so signals that arrived while the last round was
                // printing are passed over and the wait is for the next one. Comparing counts also
                // keeps a spurious wakeup from passing as a frame.
                const int before = m_WaitCount1;
                if (!m_WaitCond1.wait_for(lock, std::chrono::milliseconds(99),
                                          [&] { return m_WaitCount1 != before; })) {
                    printf("Timeout slot:%d\n", slot);
                    break;
                }
                // Copied under the lock, so the printing below does not hold up the callback.
                counter = m_WaitCount1;
            }
            printf("count %d\n", counter);
            cmn::timecode tc;
            // Without a system resource, the error code takes the same path as a failed read.
            const int got = sys ? sys->GetTimeCode(&tc) : J4_ERR_NOT_READY;
            if (got != 0) {
                printf("Failed to get system timecode %d slot:%d\n", got, slot);
                break;
            }
            const cmn::timecode_mode* mode = tc.mode.mode;
            // Without a mode or with a negative frame there is nothing to format, so dashes are
            // shown. Either condition can lead here, which is why mode is tested again inside.
            if (tc.frame < 0 || !mode)
                printf("System timecode %s mode=%d drop=%d\n", "--:--:--:--", mode ? mode->fps : 0,
                       mode ? static_cast<int>(mode->get_drop()) : 0);
            else
                printf("System timecode %s mode=%d drop=%d\n", mode->frame_to_string(tc.frame).c_str(),
                       mode->fps, static_cast<int>(mode->get_drop()));
            BOARDSTATUSINFO status{};
            if (util->GetBoardStatus(&status) != 0) {
                printf("Failed to get board status slot:%d\n", slot);
                break;
            }
            printf("time_info:%d frame_count:%d time_code:%d\n", static_cast<int>(status.time_info),
                   static_cast<int>(status.frame_count), static_cast<int>(status.time_code));
            int index = -1;
            if (ctrl->getFrameLog(entries.get(), &index, 0) != 0) {
                printf("Failed to get log slot:%d\n", slot);
                break;
            }
            // The mask keeps the position within the 32 entries: 35 picks entry 3.
            if (index < 0)
                printf("%d) No data\n", index);
            else
                printLogEntry(index, entries[index & 31]);
        }
    }
    // Must run before param goes out of scope; the 0 withdraws what the 1 registered.
    vsync->SetFsync(logCallBack, &param, 0);
    return 0;
}

// All words are checked before anything runs, so one unknown word means no test at all. The chosen
// tests run as codec, EDID, DRAM whatever their order on the command line, and the return value is
// that of the last one run; earlier results appear only in the output.
int CCommandIf::CmdDebugMode(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    bool codec = false, dram = false, edid = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-codec") == 0) {
            codec = true;
        } else if (strcmp(argv[i], "-dram") == 0) {
            dram = true;
        } else if (strcmp(argv[i], "-edid") == 0) {
            edid = true;
        } else {
            printf("Invalid Option %s\n", argv[i]);
            printf("%s {-d slotname} [option]\n", argv[0]);
            printf("%s\n", kSlotLine);
            printf(" %s %s\n", "-codec", "check codec dram          ");
            printf(" %s %s\n", "-dram", "check board dram          ");
            printf(" %s %s\n", "-edid", "diff krb <-edid-> krb     ");
            return 1;
        }
    }
    SetDriverMaintenance(1);
    // The destructor ends maintenance mode on each return below, the failing ones included. Bad
    // options have returned before the mode is switched on.
    struct Normal {
        ~Normal() { SetDriverMaintenance(0); }
    } normal;
    IZaz142Util* util = GetBoardUtil(slot, nullptr);
    IZaz142Ctrl* ctrl = util ? util->GetCtrl() : nullptr;
    IZaz142Base* base = util ? util->GetBase() : nullptr;
    if (!ctrl || !base) {
        printf("Cannot get board instance slot:%d\n", slot);
        return 2;
    }
    int result = 0;
    if (codec) {
        printf("Start Checking Codec Dram");
        result = ctrl->setDebugMode(0);
        if (result != 0)
            printf("Checking Codec Dram Failed. (%08x)\n", static_cast<unsigned>(result));
        else
            printf("Checking Codec Dram Succeeded.");
    }
    if (edid) {
        printf("Start Checking Diff EDID");
        // Zero means no difference, a negative value a failed check, and a positive value the
        // number of verify errors.
        result = ctrl->setDebugMode(256);
        if (result == 0)
            printf("Checking Diff EDID Succeeded.");
        else if (result < 0)
            printf("Checking EDID Failed. (%08x)\n", static_cast<unsigned>(result));
        else
            printf("Checking Diff EDID Failed. [verify err cnt:%08x]\n", static_cast<unsigned>(result));
    }
    if (dram) {
        printf("Check Board Dram");
        ctrl->setDebugMode(16);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Taken after the two-second wait, so the wait does not hold up other users of the buffer.
        // BoardMemoryTest relies on this lock and on the null test that follows.
        std::lock_guard<std::mutex> lock(m_BufferLock);
        if (!m_DmaBuffer) {
            printf("Maybe exitting");
            return -1;
        }
        result = BoardMemoryTest(base);
    }
    return result;
}

// Overwrites 512 MiB of board memory and reads it back, twice with different values. The caller
// must hold m_BufferLock, and the buffer must have room for two 8 MiB blocks, one to send and one
// to receive. Returns 0, or 3 after a mismatch outside the tolerated range.
int CCommandIf::BoardMemoryTest(IZaz142Base* base) {
    constexpr std::uint32_t TOTAL = 0x20000000;
    constexpr std::uint32_t BLOCK = 8 * 1024 * 1024;
    constexpr int BLOCKS = static_cast<int>(TOTAL / BLOCK);
    // Neighbouring blocks get different values that repeat every three blocks. The pass number
    // shifts the start, so block 0 holds 0x99 in pass 0 and 0x55 in pass 1.
    static const unsigned char patterns[2][3] = {{0x99, 0xAA, 0xCC}, {0x66, 0x55, 0x33}};
    unsigned char* out = m_DmaBuffer;
    unsigned char* in = m_DmaBuffer + BLOCK;
    int errors[2] = {0, 0};
    int tolerated = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // All 64 blocks are written before any is read, so a write that lands in another block's
        // place is not hidden by an immediate read. Blocks a power of two apart never share a
        // value, because no power of two is divisible by three.
        for (int k = 0; k < BLOCKS; ++k) {
            memset(out, patterns[pass][(k + pass) % 3], BLOCK);
            base->WriteDataToPciFromPc(out, static_cast<int>(static_cast<std::uint32_t>(k) * BLOCK),
                                       static_cast<int>(BLOCK), 0);
        }
        for (int k = 0; k < BLOCKS; ++k) {
            const unsigned char expected = patterns[pass][(k + pass) % 3];
            const std::uint32_t blockAddress = static_cast<std::uint32_t>(k) * BLOCK;
            // No pattern is zero, so a read that delivers nothing shows up as mismatches instead
            // of leaving old bytes to be compared.
            memset(in, 0, BLOCK);
            base->ReadDataFromPciToPc(in, static_cast<int>(blockAddress), static_cast<int>(BLOCK), 0);
            // A whole block read back as written is passed in one comparison; only a block that
            // differs is walked byte by byte for its report.
            memset(out, expected, BLOCK);
            if (memcmp(in, out, BLOCK) == 0)
                continue;
            for (std::uint32_t i = 0; i < BLOCK; ++i) {
                if (in[i] == expected)
                    continue;
                const std::uint32_t address = blockAddress + i;
                // Mismatches from 0x7FFFF00 to 0x7FFFFFF are not counted as errors; they only turn
                // the bracketed figure in the success line to 1.
                if (address >= 0x8000000 - 256 && address < 0x8000000) {
                    tolerated = 1;
                    continue;
                }
                printf("write/read data not match : %08x %02x %02x\n", address, expected, in[i]);
                // Sorted by place within each group of 4 bytes: offsets 2 and 3 count in
                // errors[0], offsets 0 and 1 in errors[1].
                ++errors[(i & 2) ? 0 : 1];
            }
        }
    }
    if (errors[0] == 0 && errors[1] == 0) {
        printf("Board Dram Check %08x byte Succeed[%d]\n", TOTAL, tolerated);
        return 0;
    }
    printf("Board Dram Check Failed 0=%d 1=%d\n", errors[0], errors[1]);
    return 3;
}
