// Write and read rates of a 1 GiB file through exfatmount and through exfat-fuse, both on one image
// made once on a loop device (exfat-fuse as root wants a block device), so that both work on the same
// blocks: the daemon removes the file the other wrote, dd with conv=fsync writes it again, the volume
// is mounted again with the loop device's pages dropped, and dd reads it back through the loop device.
// The image lives in memory (a tmpfs of the run's own mount namespace): on this machine's virtual
// disk the same daemon's reads ran 470-1540 MB/s and its writes, each ended by an fsync that waited
// for the disk, 275-2011 MB/s, as the disk behind it had the blocks cached or not, and that lottery,
// not the daemons, set each round's ratio.
// Each side is mounted as it is in use: exfatmount with the system utility library's command line
// (-o batch_sync,waitonfat,count_free -- -o direct_io,hard_remove,nonempty -f), exfat-fuse through its
// mount helper with its own defaults, as mount -t exfat-fuse starts it. Both run on libfuse 2.9:
// exfat-fuse through the host's cache, which reads ahead in requests of 128 KiB served by a pool of
// threads; exfatmount with direct_io, dd's 1 MiB reads and writes coming to its one thread as one
// request each (its FUSE loop asks the kernel for requests of up to 1 MiB; the library alone gets
// 128 KiB).
// The machine is shared, so the two take turns on the image for several rounds (nine unless told),
// the one that goes first changing from round to round; each round's ratio compares two runs next
// to each other, so that a slow spell of the machine falls on both sides of it, and each figure is
// the median of the rounds' ratios with their quartiles (exfatmount / exfat-fuse, goal >= 1.2 for
// both). Prints every round.
//
// usage: exfatmount_bench [work folder [rounds]]   (default: $TMPDIR or /tmp; needs 2.4 GiB of memory; root)
#include <benchfigure/RatioRounds.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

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

bool mounted(const std::string& dir) {
    std::ifstream in("/proc/self/mounts");
    std::string dev, point, rest;
    while (in >> dev >> point && std::getline(in, rest))
        if (point == dir)
            return true;
    return false;
}

bool waitMounted(const std::string& dir, bool want) {
    auto guard = Clock::now() + std::chrono::seconds(30);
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

// Waits until no process but this one names the image on its command line (a daemon that went to
// the background ends after its unmount).
void waitNoHolder(const std::string& img) {
    auto guard = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        bool held = false;
        for (auto& e : fs::directory_iterator("/proc")) {
            const std::string pid = e.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos || std::stoi(pid) == getpid())
                continue;
            std::ifstream in(e.path() / "cmdline", std::ios::binary);
            std::string cmd((std::istreambuf_iterator<char>(in)), {});
            if (cmd.find(img) != std::string::npos)
                held = true;
        }
        if (!held || Clock::now() > guard)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct Peer {
    const char* name;
    std::vector<std::string> (*mountCommand)(const std::string& img, const std::string& dir);
};

std::vector<std::string> ours(const std::string& img, const std::string& dir) {
    return {EXFATMOUNT_BIN,
            "exfat",
            img,
            dir,
            "-o",
            "batch_sync,waitonfat,count_free",
            "--",
            "-o",
            "direct_io,hard_remove,nonempty",
            "-f"};
}
std::vector<std::string> exfatFuse(const std::string& img, const std::string& dir) {
    return {"mount.exfat-fuse", img, dir}; // it goes to the background by itself
}

// The image and its loop device, made once for every round of both daemons.
struct Volume {
    std::string img, dev;
    ~Volume() {
        if (!dev.empty())
            run({"losetup", "-d", dev});
        if (!img.empty())
            fs::remove(img);
    }
};

bool makeVolume(const fs::path& work, Volume& v) {
    v.img = (work / "bench.img").string();
    fs::remove(v.img);
    { std::ofstream create(v.img, std::ios::binary); }
    fs::resize_file(v.img, 2300ull << 20);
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
    if (run({"mkfs.exfat", dev}) != 0) {
        std::fprintf(stderr, "mkfs.exfat failed\n");
        return false;
    }
    return true;
}

// Seconds of the write and of the read; false on failure.
bool measure(const Peer& p, const Volume& v, const fs::path& work, double* writeS, double* readS) {
    const std::string& dev = v.dev;
    const std::string dir = (work / "mnt").string();
    fs::create_directories(dir);
    auto mountIt = [&]() -> pid_t {
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<std::string> argv = p.mountCommand(dev, dir);
            std::vector<char*> args;
            for (auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        if (!waitMounted(dir, true)) {
            std::fprintf(stderr, "%s did not mount\n", p.name);
            return -1;
        }
        return pid;
    };
    auto unmountIt = [&](pid_t pid) {
        run({"fusermount", "-u", dir});
        int st;
        waitpid(pid, &st, 0);
        waitNoHolder(dev);
    };
    pid_t pid = mountIt();
    if (pid < 0)
        return false;
    const std::string file = dir + "/big.bin";
    // The other daemon's file of the round before goes first, outside the timing.
    std::error_code ec;
    fs::remove(file, ec);
    sync();
    auto t0 = Clock::now();
    int w = run({"dd", "if=/dev/zero", "of=" + file, "bs=1M", "count=1024", "conv=fsync"});
    *writeS = std::chrono::duration<double>(Clock::now() - t0).count();
    unmountIt(pid);
    if (w != 0) {
        std::fprintf(stderr, "%s: dd write failed\n", p.name);
        return false;
    }
    dropCache(dev);
    pid = mountIt();
    if (pid < 0)
        return false;
    t0 = Clock::now();
    int r = run({"dd", "if=" + file, "of=/dev/null", "bs=1M"});
    *readS = std::chrono::duration<double>(Clock::now() - t0).count();
    unmountIt(pid);
    if (r != 0) {
        std::fprintf(stderr, "%s: dd read failed\n", p.name);
        return false;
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
    const fs::path work = tmpl;
    // The image's tmpfs (see the top of the file), gone with the namespace.
    const fs::path medium = work / "medium";
    fs::create_directories(medium);
    if (mount("exfatbench", medium.c_str(), "tmpfs", 0, "size=2400m,mode=0700") != 0) {
        std::perror("exfatmount_bench: tmpfs for the image");
        fs::remove_all(work);
        return 1;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const Peer peers[] = {{"exfatmount", ours}, {"exfat-fuse", exfatFuse}};
    const double mb = 1024.0 * 1024.0 * 1024.0 / 1e6;
    std::vector<double> ws[2], rs[2];
    bool ok = true;
    {
        Volume volume;
        ok = makeVolume(medium, volume);
        for (int round = 0; round < rounds && ok; ++round)
            for (int turn = 0; turn < 2 && ok; ++turn) {
                const int i = (turn + round) % 2;
                double wt = 0, rt = 0;
                ok = measure(peers[i], volume, work, &wt, &rt);
                if (!ok)
                    break;
                ws[i].push_back(wt);
                rs[i].push_back(rt);
                std::printf("round %d %s: write %.1f MB/s, read %.1f MB/s\n", round + 1, peers[i].name,
                            mb / wt, mb / rt);
                std::fflush(stdout);
            }
    }
    umount2(medium.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(work, ec);
    if (!ok)
        return 1;
    benchfigure::RatioRounds write(benchfigure::Goal::atLeast(1.2)), read(benchfigure::Goal::atLeast(1.2));
    for (size_t k = 0; k < ws[0].size(); ++k) {
        write.add(mb / ws[0][k], mb / ws[1][k]);
        read.add(mb / rs[0][k], mb / rs[1][k]);
    }
    write.print("exFAT 1 GiB write with dd conv=fsync, MB/s (peer: exfat-fuse)", 1);
    read.print("exFAT 1 GiB read after a remount, MB/s (peer: exfat-fuse)", 1);
    return 0;
}
