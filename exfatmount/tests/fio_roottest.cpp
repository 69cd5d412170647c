// The daemon's data paths checked by readers nobody here wrote, as root in a private mount namespace:
// fio's verify jobs write through the daemon (the system's options, a loop device as a stick is) and
// check what they wrote as they go, fsck.exfat checks the volume, and exfat-fuse mounts it and fio
// checks every block again through it. Beside them, what the loop device moved for random 4 KiB
// reads and writes (the kernel's own count), a full medium, and a daemon killed in the middle of
// writes.
#include "FuseRoot.h"
#include "LoopDevice.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <sstream>

using namespace exfattest;
using namespace loopdev;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> systemWords(const std::string& dev, const std::string& dir) {
    return {"exfat",
            dev,
            dir,
            "-o",
            "batch_sync,waitonfat,count_free",
            "--mnt_result=3",
            "--",
            "-o",
            "direct_io,hard_remove,nonempty",
            "-f"};
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Pages of a device the host's cache holds, as the kernel tells them (mincore over a map of it).
uint64_t devCachedPages(const std::string& dev) {
    int fd = open(dev.c_str(), O_RDONLY);
    if (fd < 0)
        return ~0ull;
    const off_t size = lseek(fd, 0, SEEK_END);
    void* map = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED)
        return ~0ull;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((static_cast<size_t>(size) + page - 1) / page);
    uint64_t n = ~0ull;
    if (mincore(map, static_cast<size_t>(size), in.data()) == 0)
        n = static_cast<uint64_t>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
    munmap(map, static_cast<size_t>(size));
    return n;
}

std::string pattern(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng());
    return s;
}

class FioRoot : public FuseRoot {
protected:
    void SetUp() override {
        FuseRoot::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        int st;
        run({"fio", "--version"}, &st);
        if (st != 0)
            GTEST_SKIP() << "requires fio (scripts/install-deps.sh)";
        run({"mount.exfat-fuse", "-V"}, &st);
        if (st == 127)
            GTEST_SKIP() << "requires exfat-fuse (scripts/install-deps.sh)";
        if (access("/dev/loop-control", F_OK) != 0)
            GTEST_SKIP() << "requires root: /dev/loop-control";
    }
    void TearDown() override {
        for (const auto& d : fuseDirs_)
            if (!mountType(d).empty())
                umount2(d.c_str(), MNT_DETACH);
        FuseRoot::TearDown();
        for (const auto& dev : loops_)
            run({"losetup", "-d", dev});
    }

    // A new image of that many MiB on a loop device, formatted with that cluster size (the image in
    // folder, else in the test's own).
    std::string stick(int mebibytes, const std::string& cluster, const std::string& folder = "") {
        const std::string name = "stick" + std::to_string(loops_.size()) + ".img";
        const std::string img = folder.empty() ? tmp.file(name) : (fs::path(folder) / name).string();
        { std::ofstream create(img, std::ios::binary); }
        fs::resize_file(img, static_cast<uintmax_t>(mebibytes) << 20);
        std::string dev = run({"losetup", "--find", "--show", img});
        while (!dev.empty() && (dev.back() == '\n' || dev.back() == ' '))
            dev.pop_back();
        EXPECT_EQ(0u, dev.rfind("/dev/loop", 0)) << dev;
        loops_.push_back(dev);
        int st;
        std::string out = run({"mkfs.exfat", "-c", cluster, dev}, &st);
        EXPECT_EQ(st, 0) << out;
        return dev;
    }

    // fio with these words and a terse line per job; true when it ended well and no job reported an
    // error (the fifth field of a terse line).
    bool fio(const std::string& args, std::string* out = nullptr) {
        std::vector<std::string> argv = {"fio", "--output-format=terse", "--terse-version=3",
                                         "--verify_state_save=0", "--ioengine=psync"};
        for (auto& w : words(args))
            argv.push_back(w);
        int st;
        std::string text = run(argv, &st);
        if (out)
            *out = text;
        if (st != 0)
            return false;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("3;", 0) != 0)
                continue;
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string x; std::getline(fields, x, ';');)
                f.push_back(x);
            if (f.size() < 5 || f[4] != "0")
                return false;
        }
        return true;
    }

    // exfat-fuse on dev at dir, as mount -t exfat-fuse starts it.
    void mountExfatFuse(const std::string& dev, const std::string& dir) {
        fs::create_directories(dir);
        int st;
        std::string out = run({"mount.exfat-fuse", dev, dir}, &st);
        ASSERT_EQ(st, 0) << out;
        fuseDirs_.push_back(dir);
        ASSERT_TRUE(waitFor([&] { return !mountType(dir).empty(); }));
    }
    void unmountExfatFuse(const std::string& dev, const std::string& dir) {
        int st;
        std::string out = run({"fusermount", "-u", dir}, &st);
        EXPECT_EQ(st, 0) << out;
        EXPECT_TRUE(waitFor([&] { return !held(dev); })) << "exfat-fuse did not end";
    }

    void fsckClean(const std::string& dev) {
        int st;
        std::string out = run({"fsck.exfat", "-n", dev}, &st);
        EXPECT_EQ(st, 0) << out;
    }

private:
    std::vector<std::string> loops_, fuseDirs_;
};

// fio's verify jobs: written and verified through the daemon, then verified again through
// exfat-fuse, on clusters of 4 KiB (I/O blocks and pages alike) and of 128 KiB (I/O blocks of 64 KiB
// and pages of 4 KiB). A file truncated and extended keeps its first bytes and reads as zeros after
// them, also across a hole a write past its end leaves.
TEST_F(FioRoot, VerifyJobsWrittenThroughTheDaemonReadBackThroughExfatFuse) {
    struct Job {
        const char* what;
        const char* args; // @ stands for the mount's folder
    };
    const Job jobs[] = {
        {"sequential, crc32c, blocks of 4 KiB to 1 MiB",
         "--name=seq --filename=@/seq.bin --rw=write --bsrange=4k-1m --size=32m --verify=crc32c"},
        {"random 4 KiB, md5",
         "--name=rnd --filename=@/rnd.bin --rw=randwrite --bs=4k --size=16m --verify=md5"},
        {"four jobs at once",
         "--name=four --directory=@ --numjobs=4 --rw=randwrite --bs=16k --size=8m --verify=crc32c"},
        {"an overwrite in 6 KiB blocks",
         "--name=ow --filename=@/ow.bin --rw=randwrite --bs=6k --size=12m --overwrite=1 --verify=crc32c"},
        {"blocks of 1536 bytes",
         "--name=odd --filename=@/odd.bin --rw=randwrite --bs=1536 --size=3m --verify=md5"},
        {"reads and writes mixed",
         "--name=mix --filename=@/mix.bin --rw=randrw --bs=8k --size=16m --verify=crc32c"},
        // After tr.bin was cut to 3 MiB and extended to 12 MiB, then written at 16 MiB (fio would lay
        // the file out anew for a write past its end).
        {"a truncated file's first bytes",
         "--name=tr --filename=@/tr.bin --rw=write --bs=64k --size=3m --verify=crc32c --verify_only"},
        {"zeros after the truncation and across the hole",
         "--name=zero --filename=@/tr.bin --rw=read --bs=64k --offset=3m --size=13m --verify=pattern "
         "--verify_pattern=0 --verify_only"},
    };
    auto with = [](std::string args, const std::string& dir) {
        for (size_t at; (at = args.find('@')) != std::string::npos;)
            args.replace(at, 1, dir);
        return args;
    };
    for (const char* cluster : {"4K", "128K"}) {
        SCOPED_TRACE(std::string("clusters of ") + cluster);
        const std::string dev = stick(256, cluster);
        const std::string dir = tmp.file(std::string("mnt") + cluster);
        fs::create_directories(dir);
        ASSERT_EQ(start(systemWords(dev, dir), dir), 0) << log();
        std::string out;
        ASSERT_TRUE(fio(
            with("--name=tr --filename=@/tr.bin --rw=write --bs=64k --size=8m --verify=crc32c", dir), &out))
            << out;
        const std::string past = pattern(4 << 20, 16);
        for (const Job& j : jobs) {
            if (std::string(j.args).find("--name=tr ") == 0) {
                ASSERT_EQ(truncate((dir + "/tr.bin").c_str(), 3 << 20), 0) << strerror(errno);
                ASSERT_EQ(truncate((dir + "/tr.bin").c_str(), 12 << 20), 0) << strerror(errno);
                int fd = open((dir + "/tr.bin").c_str(), O_WRONLY);
                ASSERT_GE(fd, 0) << strerror(errno);
                EXPECT_EQ(pwrite(fd, past.data(), past.size(), 16 << 20), static_cast<ssize_t>(past.size()));
                EXPECT_EQ(close(fd), 0);
            }
            EXPECT_TRUE(fio(with(j.args, dir), &out)) << j.what << "\n" << out;
        }
        EXPECT_EQ(stop(dir), 0) << log();
        fsckClean(dev);
        // Every job's blocks again, through exfat-fuse.
        const std::string other = tmp.file(std::string("fuse") + cluster);
        mountExfatFuse(dev, other);
        for (const Job& j : jobs) {
            std::string args = with(j.args, other);
            if (args.find("--verify_only") == std::string::npos)
                args += " --verify_only";
            EXPECT_TRUE(fio(args, &out)) << j.what << ", through exfat-fuse\n" << out;
        }
        EXPECT_TRUE(readAll(other + "/tr.bin").substr(16 << 20) == past)
            << "the write past the end, through exfat-fuse";
        unmountExfatFuse(dev, other);
    }
}

// Random 4 KiB reads and writes move what they ask on the device, as the loop device counts it: a
// random read once read ahead 4 MiB (884 bytes for each byte asked) and a random write read and
// wrote back a 64 KiB block (5 bytes read and 12 written for each byte).
TEST_F(FioRoot, RandomReadsAndWritesMoveWhatTheyAskOnTheDevice) {
    const std::string dev = stick(256, "128K");
    const std::string dir = tmp.file("mnt");
    fs::create_directories(dir);
    ASSERT_EQ(start(systemWords(dev, dir), dir), 0) << log();
    std::string out;
    ASSERT_TRUE(fio("--name=lay --filename=" + dir + "/clip.bin --rw=write --bs=1m --size=128m", &out))
        << out;
    constexpr uint64_t kAsked = 8 << 20;
    const std::string file =
        " --filename=" + dir + "/clip.bin --bs=4k --size=128m --io_size=8m --randrepeat=1";
    {
        // Data just written is still in the loop device's cache, and random reads take it from there
        // (most of it: beside other tests the host gives back some of its cache now and then).
        const DevBytes d0 = devBytes(dev);
        ASSERT_TRUE(fio("--name=again --rw=randread" + file, &out)) << out;
        EXPECT_LE(devBytes(dev).read - d0.read, kAsked / 2) << "random reads of data just written";
    }
    EXPECT_EQ(stop(dir), 0) << log();
    // The loop device's cache goes, so that what the daemon reads comes from the device.
    int fd = open(dev.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
    ASSERT_EQ(start(systemWords(dev, dir), dir), 0) << log();
    const DevBytes d0 = devBytes(dev);
    ASSERT_TRUE(fio("--name=rr --rw=randread" + file, &out)) << out;
    const DevBytes d1 = devBytes(dev);
    EXPECT_LE(d1.read - d0.read, kAsked + kAsked / 10) << "random reads";
    // ... and past the host's cache, which they would fill with pages read once (2,048 of them).
    EXPECT_LE(devCachedPages(dev), kAsked / 4096 / 10) << "random reads";
    ASSERT_TRUE(fio("--name=rw --rw=randwrite --end_fsync=1" + file, &out)) << out;
    EXPECT_EQ(stop(dir), 0) << log(); // what the unmount writes counts too
    const DevBytes d2 = devBytes(dev);
    // The file's pages a random read left in the loop device's cache serve some of the writes' pages;
    // the rest are read for nothing.
    EXPECT_LE(d2.read - d1.read, kAsked / 10) << "random writes";
    EXPECT_LE(d2.written - d1.written, kAsked + kAsked / 10) << "random writes";
    fsckClean(dev);
}

// Random 4 KiB reads verified through the daemon on a stick whose image lies in memory (a tmpfs of
// the test's namespace), after a remount that dropped the loop device's cache: there the medium
// answers a read within microseconds, and the daemon watches for the answer of each read past the
// host's cache instead of sleeping (on the image in the test folder the answers come later and are
// slept for).
TEST_F(FioRoot, RandomReadsOfAStickInMemoryBringWhatWasWritten) {
    const std::string memory = tmp.file("memory");
    fs::create_directories(memory);
    ASSERT_EQ(0, mount("fioroot", memory.c_str(), "tmpfs", 0, "size=80m,mode=0700")) << strerror(errno);
    const std::string dev = stick(64, "128K", memory);
    const std::string dir = tmp.file("mnt");
    fs::create_directories(dir);
    ASSERT_EQ(start(systemWords(dev, dir), dir), 0) << log();
    const std::string job = "--name=rr --filename=" + dir +
                            "/rr.bin --rw=randwrite --bs=4k --size=32m --randrepeat=1 --verify=crc32c";
    std::string out;
    ASSERT_TRUE(fio(job + " --do_verify=0 --end_fsync=1", &out)) << out;
    EXPECT_EQ(stop(dir), 0) << log();
    int fd = open(dev.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
    ASSERT_EQ(start(systemWords(dev, dir), dir), 0) << log();
    const DevBytes d0 = devBytes(dev);
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE(fio(job + " --verify_only", &out)) << "pass " << pass << "\n" << out;
    // Past the host's cache: the first pass read the file from the device, the second again.
    EXPECT_GE(devBytes(dev).read - d0.read, uint64_t{60} << 20);
    EXPECT_EQ(stop(dir), 0) << log();
    fsckClean(dev);
}

// Writes into a full medium: each write that finds less room than it asks writes what fits and
// returns that count, the next one fails with ENOSPC, never EIO; the file holds every byte written,
// read back through exfat-fuse.
TEST_F(FioRoot, AFullMediumTakesWhatFitsThenEnospcNeverEio) {
    for (size_t piece : {size_t{1} << 20, size_t{64} << 10, size_t{1536}}) {
        SCOPED_TRACE(std::to_string(piece) + "-byte writes");
        const std::string dev = stick(16, "4K");
        const std::string dir = tmp.file("mnt" + std::to_string(piece));
        fs::create_directories(dir);
        ASSERT_EQ(start(systemWords(dev, dir), dir), 0) << log();
        struct statvfs sv;
        ASSERT_EQ(statvfs(dir.c_str(), &sv), 0);
        uint64_t room = static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize;
        if (room % piece == 0) {
            // Room for whole pieces only: one cluster less makes the last write a short one.
            std::ofstream(dir + "/one.bin") << "x";
            room -= sv.f_frsize;
        }
        const std::string data = pattern(piece, 5);
        std::string written;
        int fd = open((dir + "/full.bin").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0) << strerror(errno);
        int shorts = 0;
        for (;;) {
            ssize_t n = write(fd, data.data(), data.size());
            if (n < 0) {
                EXPECT_EQ(errno, ENOSPC) << strerror(errno);
                break;
            }
            ASSERT_GT(n, 0);
            if (static_cast<size_t>(n) < piece)
                ++shorts;
            written += data.substr(0, static_cast<size_t>(n));
        }
        EXPECT_EQ(shorts, 1);
        EXPECT_EQ(write(fd, data.data(), 1), -1);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(close(fd), 0) << strerror(errno);
        EXPECT_EQ(written.size(), room);
        EXPECT_EQ(stop(dir), 0) << log();
        fsckClean(dev);
        const std::string other = tmp.file("fuse" + std::to_string(piece));
        mountExfatFuse(dev, other);
        EXPECT_TRUE(readAll(other + "/full.bin") == written);
        unmountExfatFuse(dev, other);
    }
}

// The daemon killed (SIGKILL) while a writer goes on: every file the writer had fsynced and closed
// reads back whole, and the volume is clean.
TEST_F(FioRoot, AKilledDaemonLeavesEveryFsyncedFileWholeAndTheVolumeClean) {
    const std::string dev = stick(128, "32K");
    const std::string dir = tmp.file("mnt");
    fs::create_directories(dir);
    ASSERT_EQ(start(systemWords(dev, dir), dir), 0) << log();
    constexpr size_t kFile = 700 << 10;
    std::atomic<int> synced{0};
    std::thread writer([&] {
        for (int i = 0;; ++i) {
            const std::string data = pattern(kFile, static_cast<unsigned>(i));
            int fd = open((dir + "/take" + std::to_string(i) + ".bin").c_str(), O_WRONLY | O_CREAT, 0644);
            if (fd < 0)
                return;
            bool ok = true;
            for (size_t at = 0; ok && at < kFile; at += 100000)
                ok = write(fd, data.data() + at, std::min<size_t>(100000, kFile - at)) > 0;
            ok = ok && fsync(fd) == 0;
            ok = close(fd) == 0 && ok;
            if (!ok)
                return;
            synced = i + 1;
        }
    });
    ASSERT_TRUE(waitFor([&] { return synced >= 12; }));
    kill(daemonPid(), SIGKILL);
    writer.join();
    const int whole = synced;
    umount2(dir.c_str(), MNT_DETACH);
    EXPECT_TRUE(waitFor([&] { return !held(dev); }));
    fsckClean(dev);
    const std::string other = tmp.file("fuse");
    mountExfatFuse(dev, other);
    for (int i = 0; i < whole; ++i)
        EXPECT_TRUE(readAll(other + "/take" + std::to_string(i) + ".bin") ==
                    pattern(kFile, static_cast<unsigned>(i)))
            << "take" << i << " of " << whole;
    unmountExfatFuse(dev, other);
}

} // namespace
