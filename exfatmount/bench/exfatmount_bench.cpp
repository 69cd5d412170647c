// exfatmount against exfat-fuse at the access patterns a stick meets, on images made on loop devices
// (exfat-fuse as root wants a block device):
//
//   - a 1 GiB file written in 1 MiB writes ended by an fsync, as dd bs=1M conv=fsync writes it, and
//     read back in 1 MiB reads after a remount (each side on an image of its own with 128 KiB
//     clusters, writing the file anew after removing the one of the round before);
//   - random 4 KiB reads of a 1 GiB file, and random 4 KiB writes into it ended by an fsync, one
//     request at a time as a buffered reader with iodepth 1 makes them (each side on the file it
//     wrote, on an image of its own with 128 KiB clusters, mounted afresh for each);
//   - random 4 KiB writes into a new 64 MiB file in the mount where another file was just extended by
//     64 MiB with ftruncate and fsynced (4 KiB clusters, images made anew for each round);
//   - 20,000 files of 0-8 KiB in 200 folders, each written and closed (which with batch_sync syncs),
//     timed up to the unmount's end of the daemon, so that what a daemon leaves for its unmount counts
//     too (256 MiB images with 4 KiB clusters, made anew for each round).
//
// The images live in memory (a tmpfs of the run's own mount namespace): on this machine's virtual
// disk the same daemon's reads ran 470-1540 MB/s and its writes, each ended by an fsync that waited
// for the disk, 275-2011 MB/s, as the disk behind it had the blocks cached or not, and that lottery,
// not the daemons, set each round's ratio. Reads come through the loop devices from the images'
// pages: a loop device's own cache is dropped before each mount.
// Each side is mounted as it is in use: exfatmount with the system utility library's command line
// (-o batch_sync,waitonfat,count_free -- -o direct_io,hard_remove,nonempty -f), exfat-fuse through its
// mount helper with its own defaults, as mount -t exfat-fuse starts it. Both run on libfuse 2.9:
// exfat-fuse through the host's cache, which reads ahead in requests of 128 KiB served by a pool of
// threads; exfatmount with direct_io, 1 MiB reads and writes coming to it as one request each
// (its FUSE loop asks the kernel for requests of up to 1 MiB; the library alone gets 128 KiB).
//
// The machine is shared, and a slow spell of a second decided a turn of a second or two (a side's
// random reads ran 33-87 MB/s from one turn to the next; a 1 GiB write whose sides ran one after the
// other gave round ratios of 1.1 to 3.9 under load): in every pattern both sides are mounted at once
// and take turns in slices, 32 MiB of the 1 GiB file, 512 small requests or 1,000 small files, 32
// turns a round (20 for the files), the order changing each turn (Turns), several rounds (nine unless
// told). The requests are made here as dd and fio make them (one 1 MiB write or read after another;
// for a buffered job of iodepth 1, one pread or pwrite after another), since a tool's start alone
// outlasts a slice. A round
// trip's time is also where the scheduler puts the program and the daemon: every process of such a
// round, both sides', runs on the processor that was the least busy as the round began. Each figure is
// the median of the rounds' ratios with their quartiles (exfatmount / exfat-fuse, goal >= 1.2 for
// every one). Prints every round, with the bytes each side's loop device read and wrote (its stat), so
// that a side that moves more than it is asked for shows beside its time.
//
// usage: exfatmount_bench [work folder [rounds [pattern...]]]   (default: $TMPDIR or /tmp; needs 2.4 GiB
//        of memory; root). Patterns: the figures whose name contains one of them are measured (e.g.
//        "random 4 KiB reads", "extension"), every figure unless told.
#include <benchfigure/Processors.h>
#include <benchfigure/RatioRounds.h>
#include <benchfigure/Turns.h>

#include "LoopDevice.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using loopdev::DevBytes;
using loopdev::devBytes;

constexpr double kMiB = 1024.0 * 1024.0;

int run(const std::vector<std::string>& argv, bool quiet = true) {
    pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
        }
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128;
}

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

bool mounted(const std::string& dir) {
    std::ifstream in("/proc/self/mounts");
    std::string dev, point, rest;
    while (in >> dev >> point && std::getline(in, rest))
        if (point == dir)
            return true;
    return false;
}

bool waitMounted(const std::string& dir, bool want) {
    auto guard = Clock::now() + std::chrono::seconds(60);
    while (mounted(dir) != want) {
        if (Clock::now() > guard)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Drops a file's (or a block device's) clean pages from the cache.
void dropCache(const std::string& img) {
    int fd = open(img.c_str(), O_RDONLY);
    if (fd >= 0) {
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

// Waits until no process but this one names the device on its command line (a daemon that went to
// the background ends after its unmount).
void waitNoHolder(const std::string& dev) {
    auto guard = Clock::now() + std::chrono::seconds(30);
    while (loopdev::held(dev) && Clock::now() <= guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

struct Peer {
    const char* name;
    std::vector<std::string> (*mountCommand)(const std::string& dev, const std::string& dir);
};

std::vector<std::string> ours(const std::string& dev, const std::string& dir) {
    return {EXFATMOUNT_BIN,
            "exfat",
            dev,
            dir,
            "-o",
            "batch_sync,waitonfat,count_free",
            "--",
            "-o",
            "direct_io,hard_remove,nonempty",
            "-f"};
}
std::vector<std::string> exfatFuse(const std::string& dev, const std::string& dir) {
    return {"mount.exfat-fuse", dev, dir}; // it goes to the background by itself
}

const Peer kPeers[2] = {{"exfatmount", ours}, {"exfat-fuse", exfatFuse}};

// An image and its loop device.
struct Volume {
    std::string img, dev;
    ~Volume() {
        if (!dev.empty())
            run({"losetup", "-d", dev});
        if (!img.empty())
            fs::remove(img);
    }
};

bool makeVolume(const fs::path& medium, const std::string& name, uint64_t mebibytes, Volume& v) {
    v.img = (medium / name).string();
    fs::remove(v.img);
    { std::ofstream create(v.img, std::ios::binary); }
    fs::resize_file(v.img, mebibytes << 20);
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    pid_t lp = fork();
    if (lp == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        execlp("losetup", "losetup", "--find", "--show", v.img.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string dev;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        dev.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int st;
    waitpid(lp, &st, 0);
    while (!dev.empty() && dev.back() == '\n')
        dev.pop_back();
    if (dev.rfind("/dev/loop", 0) != 0) {
        std::fprintf(stderr, "losetup failed\n");
        return false;
    }
    v.dev = dev;
    return true;
}

bool format(const Volume& v, const char* cluster) {
    if (run({"mkfs.exfat", "-c", cluster, v.dev}) != 0) {
        std::fprintf(stderr, "mkfs.exfat failed\n");
        return false;
    }
    dropCache(v.dev);
    return true;
}

// One side mounted on dir; the unmount waits until the daemon has ended.
class Mount {
public:
    Mount(const Peer& p, const Volume& v, const std::string& dir) : dev_(v.dev), dir_(dir) {
        fs::create_directories(dir);
        dropCache(dev_);
        pid_ = fork();
        if (pid_ == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<std::string> argv = p.mountCommand(dev_, dir);
            std::vector<char*> args;
            for (auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        ok_ = waitMounted(dir, true);
        if (!ok_)
            std::fprintf(stderr, "%s did not mount\n", p.name);
    }
    ~Mount() { unmount(); }
    bool ok() const { return ok_; }
    // Seconds from the unmount's start until the daemon has ended.
    double unmount() {
        if (pid_ <= 0)
            return 0;
        auto t0 = Clock::now();
        if (run({"fusermount", "-u", dir_}) != 0 && mounted(dir_))
            umount2(dir_.c_str(), MNT_DETACH);
        // A daemon ends once its mount is gone; one that never mounted is ended here.
        const auto guard = Clock::now() + std::chrono::seconds(30);
        int st;
        while (waitpid(pid_, &st, WNOHANG) == 0) {
            if (Clock::now() > guard) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &st, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        waitNoHolder(dev_);
        pid_ = -1;
        return seconds(t0);
    }

private:
    std::string dev_, dir_;
    pid_t pid_ = -1;
    bool ok_ = false;
};

// Holds this process, and every process it starts, on one processor for a scope (none: as it was).
class Hold {
public:
    explicit Hold(int cpu) {
        if (cpu < 0 || sched_getaffinity(0, sizeof was_, &was_) != 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        held_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~Hold() {
        if (held_)
            sched_setaffinity(0, sizeof was_, &was_);
    }

private:
    cpu_set_t was_;
    bool held_ = false;
};

// A side's figure in a round and what its device moved for it.
struct Measure {
    double rate = 0;  // in the figure's unit
    DevBytes moved;   // by the device during the timed part
    double asked = 0; // bytes the pattern read or wrote
};

void logRound(int round, const char* side, const char* what, const Measure& m, const char* unit) {
    std::printf("round %d %s: %s %.1f %s (device read %.1f MiB, wrote %.1f MiB", round, side, what, m.rate,
                unit, m.moved.read / kMiB, m.moved.written / kMiB);
    if (m.asked > 0)
        std::printf("; %.2f and %.2f bytes a byte asked", m.moved.read / m.asked, m.moved.written / m.asked);
    std::printf(")\n");
    std::fflush(stdout);
}

// ---- the round-trip patterns, both sides mounted at once ----------------------------------------

// Both sides, each on a volume of its own, mounted on work/side0 and work/side1.
struct Pair {
    std::unique_ptr<Mount> mount[2];
    std::string dir[2];
    bool ok = true;
    Pair(Volume* const vols[2], const fs::path& work) {
        for (int s = 0; s < 2; ++s) {
            dir[s] = (work / ("side" + std::to_string(s))).string();
            mount[s] = std::make_unique<Mount>(kPeers[s], *vols[s], dir[s]);
            ok = ok && mount[s]->ok();
        }
    }
};

// ---- the 1 GiB file, the sides in turns --------------------------------------------------------

constexpr uint64_t kBigFile = 1ull << 30;
constexpr int kBigTurns = 32; // a round of the 1 GiB file: 32 turns of 32 MiB each side
constexpr size_t kBlock = 1 << 20;

// Each side's 1 GiB file written in 1 MiB writes in turns and ended by an fsync, as dd bs=1M
// conv=fsync writes it, and after both remounts read back in 1 MiB reads in turns (each side's
// file of the round before removed first, outside the timing). False on failure.
bool sequentialTurns(Volume* const vols[2], const fs::path& work, Measure write[2], Measure read[2]) {
    std::vector<char> block(kBlock);
    const uint64_t sliceBytes = kBigFile / kBigTurns;
    std::string files[2];
    int fd[2] = {-1, -1};
    uint64_t done[2] = {0, 0};
    auto slices = [&](bool writing) {
        std::vector<benchfigure::Turns::Slice> out;
        for (int s = 0; s < 2; ++s)
            out.push_back([&, s, writing]() -> double {
                auto t0 = Clock::now();
                for (uint64_t end = done[s] + sliceBytes; done[s] < end; done[s] += kBlock) {
                    ssize_t n =
                        writing ? ::write(fd[s], block.data(), kBlock) : ::read(fd[s], block.data(), kBlock);
                    if (n != static_cast<ssize_t>(kBlock)) {
                        std::fprintf(stderr, "%s: a 1 MiB %s: %s\n", kPeers[s].name,
                                     writing ? "write" : "read", n < 0 ? std::strerror(errno) : "short");
                        return -1;
                    }
                }
                return seconds(t0);
            });
        return out;
    };
    auto finish = [&](bool writing, Measure out[2], std::vector<double>& secs, const DevBytes d0[2]) {
        bool ok = secs.size() == 2;
        for (int s = 0; s < 2; ++s) {
            if (ok && writing) {
                auto t0 = Clock::now();
                ok = fsync(fd[s]) == 0;
                secs[s] += seconds(t0);
            }
            if (fd[s] >= 0)
                close(fd[s]);
            fd[s] = -1;
        }
        for (int s = 0; s < 2 && ok; ++s) {
            DevBytes d1 = devBytes(vols[s]->dev);
            out[s].rate = kBigFile / 1e6 / secs[s];
            out[s].moved = {d1.read - d0[s].read, d1.written - d0[s].written};
            out[s].asked = kBigFile;
        }
        return ok;
    };
    {
        Pair both(vols, work);
        if (!both.ok)
            return false;
        for (int s = 0; s < 2; ++s) {
            files[s] = both.dir[s] + "/big.bin";
            std::error_code ec;
            fs::remove(files[s], ec);
        }
        sync();
        for (int s = 0; s < 2; ++s) {
            fd[s] = open(files[s].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd[s] < 0)
                std::fprintf(stderr, "%s: %s: %s\n", kPeers[s].name, files[s].c_str(), std::strerror(errno));
        }
        DevBytes d0[2] = {devBytes(vols[0]->dev), devBytes(vols[1]->dev)};
        std::vector<double> secs;
        if (fd[0] >= 0 && fd[1] >= 0)
            secs = benchfigure::Turns::run(slices(true), kBigTurns);
        if (!finish(true, write, secs, d0))
            return false;
    }
    Pair both(vols, work);
    if (!both.ok)
        return false;
    for (int s = 0; s < 2; ++s) {
        fd[s] = open(files[s].c_str(), O_RDONLY);
        if (fd[s] < 0)
            std::fprintf(stderr, "%s: %s: %s\n", kPeers[s].name, files[s].c_str(), std::strerror(errno));
        done[s] = 0;
    }
    DevBytes d0[2] = {devBytes(vols[0]->dev), devBytes(vols[1]->dev)};
    std::vector<double> secs;
    if (fd[0] >= 0 && fd[1] >= 0)
        secs = benchfigure::Turns::run(slices(false), kBigTurns);
    return finish(false, read, secs, d0);
}

constexpr int kTurns = 32;  // a round of random requests: 32 turns of 512 each side
constexpr int kSlice = 512; // requests of a slice: 2 MiB of 4 KiB ones
constexpr int kRandomOps = kTurns * kSlice;
constexpr double kRandomBytes = kRandomOps * 4096.0;

// 4 KiB places of a file, at random without repeats: the same for both sides in a round.
std::vector<off_t> places(uint64_t fileBytes, unsigned seed) {
    std::vector<off_t> all(fileBytes / 4096);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<off_t>(i) * 4096;
    std::mt19937_64 rng(seed);
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(std::min<size_t>(all.size(), kRandomOps));
    return all;
}

// Random 4 KiB reads or writes of each side's file in turns (writes ended by an fsync each); the
// rates and what the devices moved. False on failure.
bool randomTurns(Volume* const vols[2], const std::string files[2], const std::vector<off_t>& at, bool write,
                 Measure out[2]) {
    int fd[2] = {-1, -1};
    bool ok = true;
    for (int s = 0; s < 2; ++s) {
        fd[s] = open(files[s].c_str(), write ? O_WRONLY : O_RDONLY);
        if (fd[s] < 0) {
            std::fprintf(stderr, "%s: %s: %s\n", kPeers[s].name, files[s].c_str(), std::strerror(errno));
            ok = false;
        }
    }
    std::vector<char> data(4096);
    std::mt19937 rng(4096);
    for (auto& c : data)
        c = static_cast<char>(rng());
    DevBytes d0[2] = {devBytes(vols[0]->dev), devBytes(vols[1]->dev)};
    size_t next[2] = {0, 0};
    auto slice = [&](int s) {
        return [&, s]() -> double {
            auto t0 = Clock::now();
            for (int k = 0; k < kSlice; ++k) {
                const off_t off = at[next[s]++];
                ssize_t n = write ? pwrite(fd[s], data.data(), data.size(), off)
                                  : pread(fd[s], data.data(), data.size(), off);
                if (n != static_cast<ssize_t>(data.size())) {
                    std::fprintf(stderr, "%s: a 4 KiB %s at %lld: %s\n", kPeers[s].name,
                                 write ? "write" : "read", static_cast<long long>(off),
                                 n < 0 ? std::strerror(errno) : "short");
                    return -1;
                }
            }
            return seconds(t0);
        };
    };
    std::vector<double> secs;
    if (ok)
        secs = benchfigure::Turns::run({slice(0), slice(1)}, kTurns);
    ok = ok && secs.size() == 2;
    for (int s = 0; s < 2 && ok; ++s)
        if (write) {
            auto t0 = Clock::now();
            ok = fsync(fd[s]) == 0;
            secs[s] += seconds(t0);
        }
    for (int s = 0; s < 2; ++s) {
        if (fd[s] >= 0)
            close(fd[s]);
        if (!ok)
            continue;
        DevBytes d1 = devBytes(vols[s]->dev);
        out[s].rate = kRandomBytes / 1e6 / secs[s];
        out[s].moved = {d1.read - d0[s].read, d1.written - d0[s].written};
        out[s].asked = kRandomBytes;
    }
    return ok;
}

// In each side's mount: a file extended by 64 MiB with ftruncate and fsynced, a new 64 MiB file
// written, and then random 4 KiB writes into the new one in turns, each side's ended by an fsync.
bool afterExtension(Volume* const vols[2], const fs::path& work, unsigned seed, Measure out[2]) {
    for (int s = 0; s < 2; ++s)
        if (!format(*vols[s], "4K"))
            return false;
    Pair both(vols, work);
    if (!both.ok)
        return false;
    std::string fresh[2];
    for (int s = 0; s < 2; ++s) {
        const std::string grown = both.dir[s] + "/grown.bin";
        fresh[s] = both.dir[s] + "/new.bin";
        int fd = open(grown.c_str(), O_WRONLY | O_CREAT, 0644);
        bool ok = fd >= 0 && ftruncate(fd, 64 << 20) == 0 && fsync(fd) == 0;
        if (fd >= 0)
            close(fd);
        if (!ok || run({"dd", "if=/dev/zero", "of=" + fresh[s], "bs=1M", "count=64", "conv=fsync"}) != 0) {
            std::fprintf(stderr, "%s: the files before the writes failed\n", kPeers[s].name);
            return false;
        }
    }
    return randomTurns(vols, fresh, places(64 << 20, seed), true, out);
}

constexpr int kSmallFiles = 20000, kSmallFolders = 200, kFileTurns = 20;

// 20,000 files of 0-8 KiB (the same sizes on both sides) in 200 folders, each written in one piece
// and closed, in turns of 1,000; each side's time up to the end of its daemon after the unmount.
bool smallFiles(Volume* const vols[2], const fs::path& work, Measure out[2]) {
    for (int s = 0; s < 2; ++s)
        if (!format(*vols[s], "4K"))
            return false;
    Pair both(vols, work);
    if (!both.ok)
        return false;
    for (int s = 0; s < 2; ++s)
        for (int d = 0; d < kSmallFolders; ++d)
            if (mkdir((both.dir[s] + "/folder" + std::to_string(d)).c_str(), 0755) != 0) {
                std::fprintf(stderr, "%s: mkdir failed: %s\n", kPeers[s].name, std::strerror(errno));
                return false;
            }
    std::vector<size_t> sizes(kSmallFiles);
    std::mt19937 rng(20000);
    std::uniform_int_distribution<int> size(0, 8192);
    double bytes = 0;
    for (auto& n : sizes) {
        n = static_cast<size_t>(size(rng));
        bytes += static_cast<double>(n);
    }
    const std::vector<char> data(8192, 'f');
    DevBytes d0[2] = {devBytes(vols[0]->dev), devBytes(vols[1]->dev)};
    int next[2] = {0, 0};
    auto slice = [&](int s) {
        return [&, s]() -> double {
            auto t0 = Clock::now();
            for (int k = 0; k < kSmallFiles / kFileTurns; ++k) {
                const int i = next[s]++;
                const std::string path = both.dir[s] + "/folder" + std::to_string(i % kSmallFolders) +
                                         "/file" + std::to_string(i) + ".bin";
                const size_t n = sizes[static_cast<size_t>(i)];
                int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                bool ok = fd >= 0 && write(fd, data.data(), n) == static_cast<ssize_t>(n);
                if (fd >= 0 && close(fd) != 0)
                    ok = false;
                if (!ok) {
                    std::fprintf(stderr, "%s: %s: %s\n", kPeers[s].name, path.c_str(), std::strerror(errno));
                    return -1;
                }
            }
            return seconds(t0);
        };
    };
    std::vector<double> secs = benchfigure::Turns::run({slice(0), slice(1)}, kFileTurns);
    if (secs.size() != 2)
        return false;
    for (int s = 0; s < 2; ++s) {
        secs[s] += both.mount[s]->unmount();
        DevBytes d1 = devBytes(vols[s]->dev);
        out[s].rate = kSmallFiles / secs[s];
        out[s].moved = {d1.read - d0[s].read, d1.written - d0[s].written};
        out[s].asked = bytes;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0) {
        std::fprintf(stderr, "exfatmount_bench: needs root and /dev/fuse\n");
        return 1;
    }
    // The mounts stay in a namespace of this run.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::perror("exfatmount_bench: private mount namespace");
        return 1;
    }
    const char* tmp = getenv("TMPDIR");
    fs::path base = argc > 1 ? fs::path(argv[1]) : fs::path(tmp ? tmp : "/tmp");
    std::string tmpl = (base / "exfatbench.XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = fs::absolute(tmpl); // as the kernel's list of mounts names it
    // The images' tmpfs (see the top of the file), gone with the namespace.
    const fs::path medium = work / "medium";
    fs::create_directories(medium);
    if (mount("exfatbench", medium.c_str(), "tmpfs", 0, "size=2400m,mode=0700") != 0) {
        std::perror("exfatmount_bench: tmpfs for the image");
        fs::remove_all(work);
        return 1;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const std::vector<std::string> only(argv + std::min(argc, 3), argv + argc);
    auto wanted = [&only](const char* what) {
        return only.empty() || std::any_of(only.begin(), only.end(), [what](const std::string& p) {
                   return std::strstr(what, p.c_str()) != nullptr;
               });
    };
    const char* names[] = {
        "exFAT 1 GiB write in 1 MiB writes and an fsync, MB/s (peer: exfat-fuse)",
        "exFAT 1 GiB read after a remount, MB/s (peer: exfat-fuse)",
        "exFAT random 4 KiB reads of a 1 GiB file, one at a time, MB/s (peer: exfat-fuse)",
        "exFAT random 4 KiB writes into a 1 GiB file and an fsync, one at a time, MB/s (peer: exfat-fuse)",
        "exFAT random 4 KiB writes into a new file after another's extension, MB/s (peer: exfat-fuse)",
        "exFAT 20,000 files of 0-8 KiB, a close each, up to the unmount, files/s (peer: exfat-fuse)",
    };
    enum { SeqWrite, SeqRead, RandRead, RandWrite, AfterExtension, SmallFiles, Patterns };
    std::vector<benchfigure::RatioRounds> figure(Patterns,
                                                 benchfigure::RatioRounds(benchfigure::Goal::atLeast(1.2)));
    bool ok = true;
    if (wanted(names[SeqWrite]) || wanted(names[SeqRead])) {
        // The 1 GiB file: each side on an image of its own, the two in turns.
        Volume a, b;
        Volume* const vols[2] = {&a, &b};
        ok = makeVolume(medium, "seq0.img", 1100, a) && makeVolume(medium, "seq1.img", 1100, b) &&
             format(a, "128K") && format(b, "128K");
        for (int round = 0; round < rounds && ok; ++round) {
            Measure w[2], r[2];
            ok = sequentialTurns(vols, work, w, r);
            for (int s = 0; s < 2 && ok; ++s) {
                logRound(round + 1, kPeers[s].name, "1 GiB write", w[s], "MB/s");
                logRound(round + 1, kPeers[s].name, "1 GiB read", r[s], "MB/s");
            }
            if (ok) {
                figure[SeqWrite].add(w[0].rate, w[1].rate);
                figure[SeqRead].add(r[0].rate, r[1].rate);
            }
        }
    }
    // The round-trip patterns' rounds, each held on the processor that is the least busy as it begins.
    auto heldRounds = [&](const char* what, const char* unit, int pattern, auto&& measure) {
        for (int round = 0; wanted(names[pattern]) && round < rounds && ok; ++round) {
            const std::vector<int> quiet = benchfigure::quietProcessors(1);
            const int cpu = quiet.empty() ? -1 : quiet[0];
            Hold hold(cpu);
            Measure m[2];
            ok = measure(round, m);
            if (!ok)
                break;
            std::printf("round %d: %s held on processor %d\n", round + 1, what, cpu);
            for (int s = 0; s < 2; ++s)
                logRound(round + 1, kPeers[s].name, what, m[s], unit);
            figure[pattern].add(m[0].rate, m[1].rate);
        }
    };
    if (ok && (wanted(names[RandRead]) || wanted(names[RandWrite]) || wanted(names[AfterExtension]))) {
        // Random 4 KiB requests of each side's own 1 GiB file, and after a file's extension.
        Volume a, b;
        Volume* const vols[2] = {&a, &b};
        ok = makeVolume(medium, "side0.img", 1100, a) && makeVolume(medium, "side1.img", 1100, b) &&
             format(a, "128K") && format(b, "128K");
        std::string files[2];
        if (ok) {
            Pair both(vols, work);
            ok = both.ok;
            for (int s = 0; s < 2 && ok; ++s) {
                files[s] = both.dir[s] + "/big.bin";
                ok = run({"dd", "if=/dev/zero", "of=" + files[s], "bs=1M", "count=1024", "conv=fsync"}) == 0;
            }
        }
        heldRounds("random 4 KiB reads", "MB/s", RandRead, [&](int round, Measure* m) {
            Pair both(vols, work);
            return both.ok && randomTurns(vols, files, places(kBigFile, 100 + round), false, m);
        });
        heldRounds("random 4 KiB writes", "MB/s", RandWrite, [&](int round, Measure* m) {
            Pair both(vols, work);
            return both.ok && randomTurns(vols, files, places(kBigFile, 200 + round), true, m);
        });
        heldRounds("random 4 KiB writes after an extension", "MB/s", AfterExtension,
                   [&](int round, Measure* m) { return afterExtension(vols, work, 300 + round, m); });
    }
    if (ok && wanted(names[SmallFiles])) {
        Volume a, b;
        Volume* const vols[2] = {&a, &b};
        ok = makeVolume(medium, "small0.img", 256, a) && makeVolume(medium, "small1.img", 256, b);
        heldRounds("20,000 small files", "files/s", SmallFiles,
                   [&](int, Measure* m) { return smallFiles(vols, work, m); });
    }
    umount2(medium.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(work, ec);
    if (!ok)
        return 1;
    for (int k = 0; k < Patterns; ++k)
        if (wanted(names[k]))
            figure[k].print(names[k], 1);
    return 0;
}
