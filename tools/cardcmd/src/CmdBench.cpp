// The bench command: recording on and off, DMA benchmark threads that move one picture area of a
// board in a loop (each transfer marked in the timing recorder), the recorder's file and its
// statistics.
#include <cardcmd/Benchmark.h>
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <J4Avio/debug/IZaz142Base.h>
#include <J4Avio/debug/IZaz142Util.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Runs timed DMA transfers on background threads. CmdBench handles its options from left to right,
// resolves a -dma name through the table to a board, address and length, and starts a detached
// thread that repeats the transfer with a mark in g_bench on either side. The threads use plain
// board pointers, so they must have ended before a board handle is released. -field and -sleep
// affect only the -dma options after them, and recording must be enabled before a thread starts,
// or its loop ends at once.
struct DmaType {
    const char* name;
    const char* board;
    bool write;
    std::uint32_t address;
    int length;
    unsigned mark;
};

const DmaType kDmaTypes[] = {
    {"ZQM52_PGM", "zqm", false, 0x15800000, 2073600, 5},
    {"ZQM52_CLEAN", "zqm", false, 0x17800000, 2073600, 4},
    {"ZQM52_STREAMING", "zqm", false, 0x19800000, 2073600, 6},
    {"KRB510_SDI_INPUT1", "k510", false, 0x7400000, 2073600, 7},
    {"KRB510_SDI_INPUT2", "k510", false, 0x7C00000, 2073600, 8},
    {"KRB511_SDI_INPUT", "k511", false, 0x7400000, 2073600, 9},
    {"KRB511_HDMI_RGB_INPUT", "k511", false, 0x7C00000, 2073600, 10},
    {"KRB512_SDI_INPUT", "k512", false, 0x7400000, 2073600, 11},
    {"KRB512_HDMI_RGB_INPUT", "k512", false, 0x7C00000, 2073600, 12},
    {"FM", "zqm", true, 0x400000, 8294400, 13},
    {"LOGO", "zqm", true, 0x10400000, 409600, 15},
};

// One benchmark transfer loop, on a detached thread of its own.
struct SDmaRdBenchThread {
    // Not owned: the board behind it must stay open until the thread calls ThreadEnded.
    IZaz142Base* base;
    unsigned mark;
    std::uint32_t address;
    int length;
    int sleepMs;
    int field; // 0 none, 1 first field, 2 second field
    bool write;

    void operator()() const {
        void* p = nullptr;
        // Each thread has a buffer of its own, so benchmarks do not take m_BufferLock. If the
        // allocation fails, the thread goes straight to ThreadEnded.
        if (posix_memalign(&p, 4096, static_cast<size_t>(length)) == 0) {
            auto* buffer = static_cast<std::uint8_t*>(p);
            // The write types send this buffer as it is, so FM and LOGO overwrite their board area
            // with zeros.
            memset(buffer, 0, static_cast<size_t>(length));
            while (g_bench.Enabled()) {
                // WaitField numbers the fields from 0, so choice 1 waits for field 0. A true
                // result ends the loop.
                if (field != 0 && g_bench.WaitField(field - 1))
                    break;
                if (sleepMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
                // The two marks enclose the transfer alone; the field wait and the sleep stay out
                // of the measured time.
                g_bench.Mark(mark, 1);
                const int r = write ? base->WriteDataToPciFromPc(buffer, static_cast<int>(address), length, 0)
                                    : base->ReadDataFromPciToPc(buffer, static_cast<int>(address), length, 0);
                g_bench.Mark(mark, 0);
                if (r != 0) {
                    printf("DmaRead Err: %d\n", r);
                    fflush(stdout);
                    break;
                }
            }
            free(buffer);
        }
        // Balances the ThreadStarted in CmdBench on each way out of the loop. It must stay after
        // the last use of the board, since the count is what shutdown goes by.
        g_bench.ThreadEnded();
    }
};

std::string dmaUsage() {
    std::string text = "DMA type ";
    for (const auto& t : kDmaTypes)
        text += std::string("\n\t") + t.name;
    return text;
}

} // namespace

int CCommandIf::CmdBench(int argc, char** argv) {
    static const std::string dmaText = dmaUsage();
    const UsageOption options[] = {
        {"-run", "0 for disable, other for enable"},
        {"-field", "0 for none, 1 for first field, 2 for second field"},
        {"-sleep", "ms sleep before DMA"},
        {"-dma", dmaText.c_str()},
        {"-file", "file name"},
        {"-show", "show bench data(no arg)"},
    };
    if (argc < 2 || strncmp(argv[1], "help", 4) == 0) {
        PrintUsage(argv[0], options, 6);
        printf("\tnow = %s\n", g_bench.Enabled() ? "enable" : "disable");
        return 0;
    }
    int field = 0, sleepMs = 0;
    for (int i = 1; i < argc; ++i) {
        const char* w = argv[i];
        const bool hasValue = i + 1 < argc;
        if (strcmp(w, "-show") == 0) {
            g_bench.Show();
        } else if (!hasValue) {
            continue; // an option without its value, or an unknown last word
        } else if (strcmp(w, "-run") == 0) {
            g_bench.SetEnable(ParseNumber(argv[++i]) != 0);
        } else if (strcmp(w, "-field") == 0) {
            field = static_cast<int>(ParseNumber(argv[++i]));
        } else if (strcmp(w, "-sleep") == 0) {
            sleepMs = static_cast<int>(ParseNumber(argv[++i]));
        } else if (strcmp(w, "-file") == 0) {
            g_bench.SetFile(argv[++i]);
        } else if (strcmp(w, "-dma") == 0) {
            std::string name = argv[++i];
            // Upper-casing lets zqm52_pgm find ZQM52_PGM, and requires the table's names to be in
            // upper case.
            for (char& c : name)
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            const DmaType* type = nullptr;
            for (const auto& t : kDmaTypes)
                if (name == t.name)
                    type = &t;
            if (!type) {
                printf("Use default target CLEAN\n");
                // Picks ZQM52_CLEAN by position, so this index must follow if the table is
                // reordered.
                type = &kDmaTypes[1];
            }
            const int board = SlotFromName(type->board);
            printf("Slot=%d ID=%d offset=%x length=%d\n", board, type->mark, type->address, type->length);
            // A negative slot must not reach GetBoardUtil, which would take it as a request for
            // the first board that opens.
            IZaz142Util* util = board >= 0 ? GetBoardUtil(board, nullptr) : nullptr;
            IZaz142Base* base = util ? util->GetBase() : nullptr;
            if (!base) {
                printf("Cannot get board instance slot:%d\n", board);
                return 0;
            }
            // A field choice outside 0 to 2 waits for nothing.
            const int choice = field >= 0 && field <= 2 ? field : 0;
            // Counted before the thread exists; if the thread counted itself, a stop request in
            // between could miss it.
            g_bench.ThreadStarted();
            std::thread(SDmaRdBenchThread{base, type->mark, type->address, type->length, sleepMs, choice,
                                          type->write})
                .detach();
        }
    }
    return 0;
}
