// Export copy rate: one 1 GiB clip copied by the export job and by cp (no reflink) into folders on
// the same disk, in the same run, in turns for five rounds; prints both rates of every round and the
// median of the rounds' ratios with their quartiles (export / cp, goal >= 0.8).
//
// usage: svcfiles_export_bench [work folder]   (default: $TMPDIR or /tmp; needs 3 GiB free)
#include <benchfigure/RatioRounds.h>
#include <svcfiles/FileExportThread.h>
#include <svcfiles/FileManagerController.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    const char* tmp = getenv("TMPDIR");
    fs::path base = argc > 1 ? fs::path(argv[1]) : fs::path(tmp ? tmp : "/tmp");
    std::string tmpl = (base / "exportbench.XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = tmpl;
    setenv("QV_ROOT", (work / "root").c_str(), 1);
    setenv("J4SYS_NO_FALLBACK", "1", 1);
    fs::create_directories(work / "root");
    j4sys_init();
    INIT_LOGGING(L"svcfiles_export_bench");

    const fs::path source = work / "clip.mxf";
    {
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>((i * 131) & 0xff);
        std::ofstream out(source, std::ios::binary);
        for (int i = 0; i < 1024; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    fs::create_directories(work / "cp");
    fs::create_directories(work / "stick");
    const double bytes = 1024.0 * 1024.0 * 1024.0;

    // cp and the export take turns, each copy removed before the next one runs, so that both meet the
    // same page cache; the one that goes first changes from round to round.
    auto runCp = [&]() -> double {
        auto t0 = Clock::now();
        std::string cp = "cp --reflink=never '" + source.string() + "' '" + (work / "cp").string() + "/'";
        if (std::system(cp.c_str()) != 0)
            return -1;
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        fs::remove(work / "cp" / "clip.mxf");
        return s;
    };
    int status = 0;
    FileManagerController service;
    // Seconds of the copy, timed until the target holds every byte (the job then pauses 200 ms after
    // each file, as it should, before it ends: shown apart); negative when the copy is incomplete.
    auto runExport = [&]() -> double {
        FileExportThread::Environment env = FileExportThread::systemEnvironment();
        env.sourcePath = [&](int, int) { return source.wstring(); };
        env.onRemovableDevice = [](const std::wstring&) { return true; };
        auto thread = std::make_shared<FileExportThread>(env);
        thread->registerFileManager(&service);
        thread->setFileType(FileManagerDefine::INFO_TYPE_RECORDING);
        thread->pushExportID(1);
        thread->setExportTargetPath((work / "stick").wstring());
        thread->setExportDeviceUUID(source.wstring()); // a path that stays: the device is present
        const fs::path copied = work / "stick" / "clip.mxf";
        const uintmax_t size = fs::file_size(source);
        auto t1 = Clock::now();
        thread->startThread(1, thread);
        double exportSeconds = -1;
        while (thread->isRunning()) {
            std::error_code sizeError;
            if (exportSeconds < 0 && fs::file_size(copied, sizeError) == size && !sizeError)
                exportSeconds = std::chrono::duration<double>(Clock::now() - t1).count();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        double jobSeconds = std::chrono::duration<double>(Clock::now() - t1).count();
        if (exportSeconds < 0)
            exportSeconds = jobSeconds;
        std::error_code sizeError;
        const bool whole = fs::file_size(copied, sizeError) == size && !sizeError;
        fs::remove(copied, sizeError);
        std::printf("export: %.1f MB/s (%.2f s; the job ends %.2f s after its start)\n",
                    bytes / exportSeconds / 1e6, exportSeconds, jobSeconds);
        return whole ? exportSeconds : -1;
    };
    constexpr int kRounds = 5;
    benchfigure::RatioRounds figure(benchfigure::Goal::atLeast(0.80));
    for (int r = 0; r < kRounds; ++r) {
        double cpSeconds = 0, exportSeconds = 0;
        if (r % 2 == 0) {
            cpSeconds = runCp();
            exportSeconds = runExport();
        } else {
            exportSeconds = runExport();
            cpSeconds = runCp();
        }
        if (cpSeconds < 0 || exportSeconds < 0) {
            std::fprintf(stderr, cpSeconds < 0 ? "cp failed\n" : "export incomplete\n");
            status = 1;
            break;
        }
        figure.add(bytes / exportSeconds / 1e6, bytes / cpSeconds / 1e6);
        std::printf("round %d: export %.1f MB/s, cp %.1f MB/s, ratio %.2f\n", r + 1,
                    bytes / exportSeconds / 1e6, bytes / cpSeconds / 1e6, cpSeconds / exportSeconds);
    }
    // The line scripts/bench.sh gathers into its table.
    if (status == 0)
        figure.print("file export to USB storage, MB/s (peer: cp)", 1);
    std::error_code ec;
    fs::remove_all(work, ec);
    j4sys_exit();
    return status;
}
