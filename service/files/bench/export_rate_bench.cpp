// Export copy rate: one 1 GiB clip copied by the export job and by cp (no reflink) into folders on
// the same disk, in the same run; prints both rates and their ratio (export / cp, goal >= 0.8).
//
// usage: svcfiles_export_bench [work folder]   (default: $TMPDIR or /tmp; needs 3 GiB free)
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

    // cp before and after the export, each copy removed before the next one runs, so that both
    // sides meet the same page cache; the disk is shared, so the two cp runs are averaged.
    auto runCp = [&]() -> double {
        auto t0 = Clock::now();
        std::string cp = "cp --reflink=never '" + source.string() + "' '" + (work / "cp").string() + "/'";
        if (std::system(cp.c_str()) != 0)
            return -1;
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        fs::remove(work / "cp" / "clip.mxf");
        return s;
    };
    double cpBefore = runCp();

    int status = 0;
    {
        FileManagerController service;
        FileExportThread::Environment env = FileExportThread::systemEnvironment();
        env.sourcePath = [&](int, int) { return source.wstring(); };
        env.onRemovableDevice = [](const std::wstring&) { return true; };
        auto thread = std::make_shared<FileExportThread>(env);
        thread->registerFileManager(&service);
        thread->setFileType(FileManagerDefine::INFO_TYPE_RECORDING);
        thread->pushExportID(1);
        thread->setExportTargetPath((work / "stick").wstring());
        thread->setExportDeviceUUID(source.wstring()); // a path that stays: the device is present
        // The copy is timed until the target holds every byte; the job then pauses 200 ms after each
        // file, as it should, before it ends (shown apart).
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
        if (fs::file_size(work / "stick" / "clip.mxf") != fs::file_size(source)) {
            std::fprintf(stderr, "export incomplete\n");
            status = 1;
        }
        fs::remove(work / "stick" / "clip.mxf");
        double cpAfter = runCp();
        if (cpBefore < 0 || cpAfter < 0) {
            std::fprintf(stderr, "cp failed\n");
            return 1;
        }
        double cpSeconds = (cpBefore + cpAfter) / 2;
        std::printf("cp:     %.1f MB/s (%.2f s)\n", bytes / cpSeconds / 1e6, cpSeconds);
        std::printf("export: %.1f MB/s (%.2f s; the job ends %.2f s after its start)\n",
                    bytes / exportSeconds / 1e6, exportSeconds, jobSeconds);
        std::printf("ratio export/cp: %.2f (goal >= 0.80)\n", cpSeconds / exportSeconds);
        // The line scripts/bench.sh gathers into its table.
        std::printf("figure\tfile export to USB storage, MB/s (peer: cp)\t%.1f\t%.1f\t%.2f\t>= 0.80\t%s\n",
                    bytes / exportSeconds / 1e6, bytes / cpSeconds / 1e6, cpSeconds / exportSeconds,
                    cpSeconds / exportSeconds >= 0.8 ? "met" : "MISSED");
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    j4sys_exit();
    return status;
}
