// The switcher board's frame memory and logo memory: store formats, uploads of a bitmap or raw file
// (optionally 2000 times as a benchmark), the test patterns, the buffer test that shows the buffers
// in turn on every first field, and the link of a capture input to a frame-memory port.
#include <cardcmd/Benchmark.h>
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>
#include <cardcmd/FrameMemory.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Serves the frame-memory and logo commands with one pair of shared handlers; a Kind record
// carries what differs between the two stores. StoreCommand parses its options and then takes one
// branch: fill the patterns, stop a running buffer test, link a capture task, upload the DMA
// buffer, or start the test. A started test outlives the command: SetFsync holds a callback whose
// record points back to the command object, and its calls step the crosspoint. The test's counter
// is shared by callback and command and doubles as the sign that a test is running.
struct Kind {
    bool logo;
    std::uint32_t capability;
    int width, height, size;
    int ports, buffers;
    const std::uint8_t* select;
    int cycle; // buffers the buffer test shows in turn
    unsigned mark;
};

// The values are matched to Kind's fields by position, so a new field must go to the same place in
// both records. The cycle of 6 keeps the buffer test on buffers 0 to 5; buffers 6 and 7 are the
// ones StoreCommand lets port 3 use.
const Kind kFrameMemory{false, J4RSC_FRAME_MEM,     FM_WIDTH, FM_HEIGHT, FM_IMAGE_SIZE, 4,
                        8,     g_FrameMemorySelect, 6,        13};
const Kind kLogo{true, J4RSC_LOGO, LOGO_WIDTH, LOGO_HEIGHT, LOGO_IMAGE_SIZE, 2, 100, g_LogoSelect, 100, 15};

const char kDdrText[] = "DdrFormat          : [b5] byte order    *0= big endian\n"
                        "\t\t\t\t 1= little endian\n"
                        "\t\t\t   [b4] data order    *0= descending\n"
                        "\t\t\t\t 1= ascending\n"
                        "\t\t\t   [b3] stuffing zeros *0= LSB side\n"
                        "\t\t\t\t 1= MSB side\n"
                        "\t\t\t   [b2] reserved (must be 0)\n"
                        "\t\t\t   [b1:0] YC order    *0= U0 Y0 V0 Y1\n"
                        "\t\t\t\t 1= Y0 U0 Y1 V0\n"
                        "\t\t\t\t 2= V0 Y1 U0 Y0\n"
                        "\t\t\t\t 3= Y1 V0 Y0 U0";

// ConfigStore passes the row count as the literal 9, so adding or removing a row means changing
// that call too. The rows marked Invalid match words the parser accepts and ignores.
const UsageOption kConfigOptions[] = {
    {"-port", "Port numbr         : 0/1/2/3"},
    {"-info", "VideoInfo          : the pixel size information (*1920x1080_10)"},
    {"-ddr", kDdrText},
    {"-pix", "PixelFormat        : *0(422)  1(444)  2(444A)"},
    {"-d", "Invalid"},
    {"k510", "Invalid"},
    {"k511", "Invalid"},
    {"k512", "Invalid"},
    {"zqm", "Invalid"},
};

const UsageOption kStoreOptions[] = {
    {"-bmp", "Bitmap file name [-mode 0 for use SSE other for byte operation]"},
    {"-file", "Binary file name"},
    {"-src", "KRB510_SDI_INPUT1/KRB510_SDI_INPUT2/KRB511_SDI_INPUT/KRB511_HDMI_RGB_INPUT/KRB512_SDI_INPUT/"
             "KRB512_HDMI_RGB_INPUT/ZQM52_CLEAN/ZQM52_PGM/ZQM52_STREAMING"},
    {"-port", "Port number"},
    {"-buf", "Buffer number"},
    {"-mode", "Mezzanine mode *0:original size other:Simple fit to HD"},
    {"-fill", "Prepare pattern    : -1(do nothing) other(fill)"},
    {"-bench", "Bench DMA time     : (no arg)"},
    {"-log", "DisplayLogLevel    : 0(no display) 1(end) *4(progress)"},
};

int bufferTestSync(CallBackParam* param, const char* name, bool logo) {
    FuncTrace trace(name, 7, g_LogLevel.load());
    if (!param || !param->parameter)
        return 0;
    // StoreCommand stored its CCommandIf pointer here as void*. The cast back is unchecked, so
    // whatever registers these callbacks must store that same pointer type.
    auto* cmd = static_cast<CCommandIf*>(param->parameter);
    if (g_LogLevel.load() > 4)
        printf("sync %p %p: %d %d %d %d\n", static_cast<void*>(param), param->parameter, param->field,
               param->fileId, param->frameNum, param->frameSize);
    // Even field numbers alone step the test, so over the fields 0, 1, 0, 1 the picture changes
    // twice, once per frame, and not in the middle of one.
    if ((param->field & 1) == 0)
        cmd->BufferTestStep(logo);
    return 0;
}

} // namespace

int fmCallBack(CallBackParam* param) {
    return bufferTestSync(param, "fmCallBack", false);
}

int logoCallBack(CallBackParam* param) {
    return bufferTestSync(param, "logoCallBack", true);
}

// Shows the next buffer on the port StoreCommand chose. The counter runs on and the remainder
// picks the buffer: count 7 gives frame buffer 1 (7 % 6), count 107 gives logo buffer 7 (107 %
// 100). The first step shows buffer 0 and leaves the counter at 1, which StoreCommand later takes
// as the sign of a running test.
void CCommandIf::BufferTestStep(bool logo) {
    BufferTest& t = logo ? m_LogoTest : m_FmTest;
    const Kind& k = logo ? kLogo : kFrameMemory;
    const int counter = t.counter.load();
    send_xpoint(this, 9, k.select, t.port, counter % k.cycle);
    t.counter.store(counter + 1);
}

int CCommandIf::CmdCfgFrameMem(int argc, char** argv) {
    return ConfigStore(argc, argv, false);
}

int CCommandIf::CmdCfgLogo(int argc, char** argv) {
    return ConfigStore(argc, argv, true);
}

int CCommandIf::CmdFrameMem(int argc, char** argv) {
    return StoreCommand(argc, argv, false);
}

int CCommandIf::CmdLogo(int argc, char** argv) {
    return StoreCommand(argc, argv, true);
}

// Answers 1 after the help text, 3 for a bad option, 16 without the video resource and 17 when the
// board call fails. The options are all parsed before the resource is opened, so a bad word leaves
// the format untouched.
int CCommandIf::ConfigStore(int argc, char** argv, bool logo) {
    const Kind& k = logo ? kLogo : kFrameMemory;
    int port = 0, width = 1920, height = 1080, bitCode = 0, ddr = 0, pixel = 3;
    if (argc >= 2 && strncmp(argv[1], "help", 4) == 0) {
        PrintUsage(argv[0], kConfigOptions, 9);
        return 1;
    }
    const int board = SlotFromName("zqm");
    if (board < 0) {
        printf("Failed: cannot find ZQM\n");
        return board;
    }
    for (int i = 1; i < argc; ++i) {
        const char* w = argv[i];
        const bool hasValue = i + 1 < argc;
        if (hasValue && strcmp(w, "-port") == 0) {
            port = static_cast<int>(ParseNumber(argv[++i]));
        } else if (hasValue && strcmp(w, "-info") == 0) {
            ParseFrameSize(argv[++i], &width, &height, &bitCode);
        } else if (hasValue && strcmp(w, "-ddr") == 0) {
            ddr = static_cast<int>(ParseNumber(argv[++i]));
        } else if (hasValue && strcmp(w, "-pix") == 0) {
            pixel = static_cast<int>(ParseNumber(argv[++i]));
        } else if (hasValue && (strcmp(w, "-d") == 0 || strcmp(w, "k510") == 0 || strcmp(w, "k511") == 0 ||
                                strcmp(w, "k512") == 0 || strcmp(w, "zqm") == 0)) {
            // The slot words are tolerated (the store is always the switcher's); only the word itself goes.
        } else {
            printf("Invalid Option %s\n", w);
            return 3;
        }
    }
    boost::shared_ptr<J4Avio::IJ4AvioVideo> video =
        GetVideoResource(board, nullptr, 0, static_cast<int>(k.capability));
    if (!video) {
        printf("Cannot open video resource slot:%d\n", board);
        return 16;
    }
    const int err = logo ? video->ConfigLOGOSetting(port, width, height, bitCode, ddr, pixel)
                         : video->ConfigFrameMemorySetting(port, width, height, bitCode, ddr, pixel);
    if (err != 0) {
        printf("Failed: %s(%x): [err]=0x%08x\n", logo ? "ConfigLOGOSetting" : "ConfigFrameMemorySetting",
               k.capability, static_cast<unsigned>(err));
        return 17;
    }
    return 0;
}

// The branches are tried in a fixed order: -fill, then stopping a running test, then -src, -bmp
// and -file. With none of these the buffer test starts. When both -bmp and -file are given, the
// bitmap wins.
int CCommandIf::StoreCommand(int argc, char** argv, bool logo) {
    const Kind& k = logo ? kLogo : kFrameMemory;
    const int board = SlotFromName("zqm");
    if (board < 0) {
        printf("Failed: cannot find ZQM\n");
        return board;
    }
    const char* bmp = nullptr;
    const char* file = nullptr;
    const char* source = nullptr;
    int port = 0, buffer = 0, mode = 0, fill = -1;
    bool bench = false;
    if (argc >= 2 && strncmp(argv[1], "help", 4) == 0) {
        printf("%s", argv[0]);
        for (const auto& o : kStoreOptions)
            printf(" %s %s\n", o.name, o.description);
        printf(" No parameter for toggle start/stop buffer test\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const char* w = argv[i];
        const bool hasValue = i + 1 < argc;
        if (strcmp(w, "-bench") == 0) {
            bench = true;
        } else if (hasValue && strcmp(w, "-bmp") == 0) {
            bmp = argv[++i];
        } else if (hasValue && strcmp(w, "-file") == 0) {
            file = argv[++i];
        } else if (hasValue && strcmp(w, "-src") == 0) {
            source = argv[++i];
        } else if (hasValue && strcmp(w, "-port") == 0) {
            port = static_cast<int>(ParseNumber(argv[++i]));
        } else if (hasValue && strcmp(w, "-buf") == 0) {
            buffer = static_cast<int>(ParseNumber(argv[++i]));
        } else if (hasValue && strcmp(w, "-mode") == 0) {
            mode = static_cast<int>(ParseNumber(argv[++i]));
        } else if (hasValue && strcmp(w, "-fill") == 0) {
            fill = static_cast<int>(ParseNumber(argv[++i]));
        } else if (hasValue && strcmp(w, "-log") == 0) {
            ParseNumber(argv[++i]); // read, and of no effect
        } else {
            printf("Invalid Option %s\n", w);
            break;
        }
    }
    if (fill != -1) {
        boost::shared_ptr<J4Avio::IJ4AvioVideo> video =
            GetVideoResource(board, nullptr, 0, static_cast<int>(k.capability));
        if (!video)
            return -1;
        return logo ? FillLogoPattern(video) : FillFrameMemoryPattern(video);
    }
    BufferTest& test = logo ? m_LogoTest : m_FmTest;
    // A reference to the member record, not a copy: SetFsync receives its address, and the
    // callback goes on using it after this command has returned.
    CallBackParam& param = test.param;
    CALLBACKFUNC callback = logo ? logoCallBack : fmCallBack;
    // Non-zero means the callback has stepped at least once. Whatever else was asked for, such as
    // -bmp or another port, this command then just stops the test.
    if (test.counter.load() != 0) {
        boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync = GetVSyncResource(board, nullptr);
        if (!vsync) {
            printf("Cannot open vsync resource slot:%d\n", board);
            return 2;
        }
        const int result = vsync->SetFsync(callback, &param, 0);
        if (result == 0)
            test.registered = false;
        // A callback already under way could still raise the counter. The wait gives it time to
        // finish before the reset to 0; a late step would leave the counter non-zero, and the next
        // command would stop instead of start.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        printf(logo ? "Stop Logo %p %d %d\n" : "Stop Frame Memory %p %d %d\n",
               static_cast<void*>(vsync.get()), result, test.counter.load());
        test.counter.store(0);
        return result;
    }
    // The limits: the frame memory's own are printed with the logo's wording, as the board's tools do.
    if (port > k.ports - 1) {
        printf("LOGO port number %d should be less than %d\n", port, k.ports);
        return -1;
    }
    if (buffer > k.buffers - 1) {
        printf("LOGO buffer number %d should be less than %d\n", buffer, k.buffers);
        return -1;
    }
    if (port < 0 || buffer < 0) {
        printf("LOGO port number %d buffer number %d should not be negative\n", port, buffer);
        return -1;
    }
    // Port 3 of the frame memory takes just buffers 6 and 7, so -buf 2 becomes 6 while -buf 7
    // stays. Numbers above 7 were refused by the limit check before.
    if (!logo && port == 3 && buffer != 6 && buffer != 7)
        buffer = 6;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> video =
        GetVideoResource(board, nullptr, 0, static_cast<int>(k.capability));
    if (!video) {
        printf("Cannot open video resource slot:%d\n", board);
        return 2;
    }
    // Held until the command returns, since loading and uploading use the shared m_DmaBuffer; with
    // -bench that spans all 2000 passes. One thread cannot take a std::mutex twice, so nothing
    // called from here on may lock it again.
    std::lock_guard<std::mutex> lock(m_BufferLock);
    if (!m_DmaBuffer) {
        printf("Buffer not ready\n");
        return 2;
    }
    // The crosspoint is switched inside the printf arguments, so removing the print would also
    // remove the selection. It takes place before the upload or link is tried.
    printf("Cross point select port %d buffer %d %d\n", port, buffer,
           send_xpoint(this, 9, k.select, port, buffer));
    ImageRecord image;
    image.buffer = m_DmaBuffer;
    image.width = k.width;
    image.height = k.height;
    image.bytesPerPixel = 4;
    image.size = k.size;
    if (source) {
        if (logo) {
            printf("Not support in LOGO mode. Use Frame memory test\n");
            return 0;
        }
        for (auto& task : m_CaptureTasks) {
            if (task->GetName() != source)
                continue;
            // The limit check keeps port within 0 to 3 here. Init comes before Link because the
            // task is handed a pointer to this control, which must be ready by then.
            if (m_FrameCtrl[port].Init(this, video, port, port * 2, mode) != 0) {
                printf("Failed to init Frame memory control\n");
                return -1;
            }
            printf("Set link FM%d\n", port + 1);
            task->Link(&m_FrameCtrl[port]);
            return 0;
        }
        printf("No avaliable input %s\n", source);
        if (m_CaptureTasks.empty()) {
            printf("Run rsin_init before\n");
        } else {
            printf("Avaliable resources are\n");
            for (auto& task : m_CaptureTasks)
                printf("%s\n", task->GetName().c_str());
        }
        return -1;
    }
    if (bmp) {
        if (LoadBmp(bmp, &image, mode) != 0)
            return 0;
    } else if (file) {
        FILE* f = fopen(file, "rb");
        if (!f) {
            printf("Can't open %s\n", file);
            return 3;
        }
        const size_t got = fread(m_DmaBuffer, 1, static_cast<size_t>(image.size), f);
        // Clears the rest after a short file, or bytes left by an earlier transfer would be
        // uploaded with it. A longer file is cut at image.size by the fread limit.
        memset(m_DmaBuffer + got, 0, static_cast<size_t>(image.size) - got);
        fclose(f);
    } else {
        // The buffer test: the patterns first, then the callback shows the buffers in turn.
        if (logo)
            FillLogoPattern(video);
        else
            FillFrameMemoryPattern(video);
        test.port = port;
        boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync = GetVSyncResource(board, nullptr);
        if (!vsync) {
            printf("Cannot open vsync resource slot:%d\n", board);
            return 2;
        }
        param = CallBackParam{};
        param.parameter = this;
        // From this call on the callback may run at any moment, so the port, the cleared record
        // and its parameter are set first.
        const int result = vsync->SetFsync(callback, &param, 1);
        if (result == 0) {
            test.registered = true;
            // Keeps the vsync object alive after the local pointer goes out of scope, as the
            // callback stays registered on it.
            test.vsync = vsync;
        }
        printf(logo ? "Start Logo %p %d\n" : "Start Frame Memory %p %d\n", static_cast<void*>(vsync.get()),
               result);
        return 0;
    }
    const int passes = bench ? 2000 : 1;
    int result = 0;
    long long micros = 0;
    for (int n = 0; n < passes; ++n) {
        const auto t0 = std::chrono::steady_clock::now();
        g_bench.Mark(k.mark, 1);
        int status = 0;
        result = logo ? video->SetLOGOData(m_DmaBuffer, image.size, &status, buffer)
                      : video->SetFrameMemoryData(m_DmaBuffer, image.size, &status, buffer);
        g_bench.Mark(k.mark, 0);
        // Assigned, not summed: after a benchmark the printed time and rate are those of the last
        // pass, while the Mark pair brackets each single pass for g_bench.
        micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
                     .count();
    }
    if (result == 0) {
        printf("SetFrameMemoryData: size %08X buffer number %d\n", static_cast<unsigned>(image.size), buffer);
        printf("Rate   %15.4fMbps (%8dusec) \n",
               micros ? static_cast<double>(image.size) * 8.0 / micros : 0.0, static_cast<int>(micros));
    } else {
        printf("DmaWrite Err: %x\n", static_cast<unsigned>(result));
    }
    return 0;
}
