// The daemon over FUSE as root, in a private mount namespace: a round trip with the system's
// options checked by fsck.exfat, exfatlabel and exfat_read.py, names in the mount's charsets read
// back as UTF-16 by exfat_read.py, and a read-only mount.
#include "FuseRoot.h"

#include <exfatmount/fusemain.h>

#include <dirent.h>
#include <linux/fs.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <thread>

using namespace exfattest;
namespace fs = std::filesystem;

namespace {

// The system's own command line (libj4sys), with the result descriptor.
std::vector<std::string> systemWords(const std::string& img, const std::string& dir,
                                     const std::string& extra = "") {
    return {"exfat",
            img,
            dir,
            "-o",
            "batch_sync,waitonfat,count_free" + extra,
            "--mnt_result=3",
            "--",
            "-o",
            "direct_io,hard_remove,nonempty",
            "-f"};
}

std::set<std::string> rawNames(const std::string& dir) {
    std::set<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return names;
    while (dirent* e = readdir(d))
        names.insert(e->d_name);
    closedir(d);
    return names;
}

std::string md5(const std::string& path) {
    std::string out = run({"md5sum", path});
    return out.substr(0, 32);
}

// An exFAT time stamp with its UTC offset byte as seconds since 1970 (two-second resolution).
long long unixTime(long long stamp, long long utc) {
    struct tm t = {};
    t.tm_year = static_cast<int>((stamp >> 25) & 0x7f) + 80;
    t.tm_mon = static_cast<int>((stamp >> 21) & 0xf) - 1;
    t.tm_mday = static_cast<int>((stamp >> 16) & 0x1f);
    t.tm_hour = static_cast<int>((stamp >> 11) & 0x1f);
    t.tm_min = static_cast<int>((stamp >> 5) & 0x3f);
    t.tm_sec = static_cast<int>(stamp & 0x1f) * 2;
    long long offset = 0;
    if (utc & 0x80)
        offset = static_cast<int8_t>(static_cast<uint8_t>((utc & 0x7f) << 1)) / 2 * 15 * 60;
    return static_cast<long long>(timegm(&t)) - offset;
}

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

TEST_F(FuseRoot, RoundTripWithTheSystemsOptions) {
    const std::string img = tmp.file("stick.img");
    { std::ofstream create(img, std::ios::binary); }
    fs::resize_file(img, 256ull << 20);
    int st;
    std::string out = run({"mkfs.exfat", "-L", "TESTVOL", img}, &st);
    ASSERT_EQ(st, 0) << out;
    const std::string dir = tmp.file("mnt");
    fs::create_directories(dir);
    ASSERT_EQ(start(systemWords(img, dir), dir), 0) << log();
    ASSERT_EQ(mountType(dir), "fuse.exfatmount") << log();

    // 40 MiB of random bytes copied in and compared.
    const std::string src = tmp.file("random.bin");
    {
        std::mt19937_64 rng(40);
        std::ofstream o(src, std::ios::binary);
        std::vector<uint64_t> block(1 << 17);
        for (int i = 0; i < 40; ++i) {
            for (auto& w : block)
                w = rng();
            o.write(reinterpret_cast<const char*>(block.data()),
                    static_cast<std::streamsize>(block.size() * 8));
        }
    }
    out = run({"cp", src, dir + "/random.bin"}, &st);
    ASSERT_EQ(st, 0) << out;
    out = run({"cmp", src, dir + "/random.bin"}, &st);
    EXPECT_EQ(st, 0) << out;
    out = run({"mkdir", "-p", dir + "/a/b"}, &st);
    ASSERT_EQ(st, 0) << out;
    const std::string name = repeat("\xe5\x90\x8d", 120); // 120 times 名
    { std::ofstream(dir + "/a/" + name) << "名前"; }
    EXPECT_EQ(rawNames(dir + "/a"), (std::set<std::string>{".", "..", "b", name}));
    out = run({"ls", dir + "/a"}, &st);
    EXPECT_NE(out.find(name), std::string::npos) << out;
    { std::ofstream(dir + "/gone.txt") << "removed"; }
    out = run({"mv", dir + "/random.bin", dir + "/a/b/random.bin"}, &st);
    ASSERT_EQ(st, 0) << out;
    out = run({"rm", dir + "/gone.txt"}, &st);
    EXPECT_EQ(st, 0) << out;
    // Appending, the volume's statistics and the FAT attribute requests through the mount.
    {
        int fd = open((dir + "/log.txt").c_str(), O_CREAT | O_WRONLY | O_APPEND, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(write(fd, "one,", 4), 4);
        close(fd);
        fd = open((dir + "/log.txt").c_str(), O_WRONLY | O_APPEND | O_SYNC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(write(fd, "two", 3), 3);
        uint32_t attr = 0;
        EXPECT_EQ(ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attr), 0) << strerror(errno);
        EXPECT_EQ(attr, 0x20u);
        attr = 0x20 | 0x04;
        EXPECT_EQ(ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attr), 0) << strerror(errno);
        EXPECT_EQ(ioctl(fd, FS_IOC_GETVERSION, &attr), -1);
        EXPECT_EQ(errno, ENOTTY);
        close(fd);
        EXPECT_EQ(readAll(dir + "/log.txt"), "one,two");
        // Times: touch gives the current time; given ones arrive as they are.
        const std::string logFile = dir + "/log.txt";
        const time_t before = time(nullptr);
        ASSERT_EQ(utimensat(AT_FDCWD, logFile.c_str(), nullptr, 0), 0);
        struct stat s1;
        ASSERT_EQ(stat(logFile.c_str(), &s1), 0);
        EXPECT_GE(s1.st_mtime, before - 2);
        EXPECT_LE(s1.st_mtime, time(nullptr) + 2);
        timespec given[2] = {{1600000000, 0}, {1500000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, logFile.c_str(), given, 0), 0);
        struct statvfs sv;
        ASSERT_EQ(statvfs(dir.c_str(), &sv), 0);
        const std::string b = readAt(img, 0, 512);
        EXPECT_EQ(sv.f_bsize,
                  1ul << (static_cast<uint8_t>(b[108]) + static_cast<uint8_t>(b[109]))); // a cluster
        EXPECT_EQ(sv.f_namemax, 255u);
        EXPECT_GT(sv.f_blocks, sv.f_bfree);
        EXPECT_GE(sv.f_bfree * sv.f_bsize + (40ull << 20), sv.f_blocks * sv.f_bsize * 9 / 10);
    }
    EXPECT_EQ(stop(dir), 0) << log();
    EXPECT_EQ(mountType(dir), "");
    EXPECT_EQ(setField(reader({"ls", img}), "log.txt", "attributes"), 0x24);
    const std::string sets = reader({"ls", img});
    EXPECT_EQ(unixTime(setField(sets, "log.txt", "modify"), setField(sets, "log.txt", "modify_utc")),
              1500000000);
    EXPECT_EQ(unixTime(setField(sets, "log.txt", "access"), setField(sets, "log.txt", "access_utc")),
              1600000000);

    out = run({"fsck.exfat", "-n", img}, &st);
    EXPECT_EQ(st, 0) << out;
    std::string boot = readAt(img, 0, 512);
    EXPECT_EQ(static_cast<uint8_t>(boot[112]), 0xff);  // PercentInUse
    EXPECT_EQ(static_cast<uint8_t>(boot[106]) & 2, 0); // VolumeDirty
    out = run({"exfatlabel", img}, &st);
    EXPECT_NE(out.find("label: TESTVOL"), std::string::npos) << out;
    std::string tree = reader({"tree", img});
    EXPECT_NE(tree.find("/a/b/random.bin|F|41943040|" + md5(src)), std::string::npos) << tree;
    EXPECT_NE(tree.find("/a/" + name + "|F|6|"), std::string::npos) << tree;
    EXPECT_NE(tree.find("/a/b|D"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("gone.txt"), std::string::npos) << tree;
}

TEST_F(FuseRoot, NamesInTheMountsCharsetAreStoredAsUtf16) {
    struct Case {
        const char* iocharset;
        const char* codec; // Python's name of the same charset
        std::string name;  // UTF-8
    };
    const Case cases[] = {
        {"SHIFT-JIS", "shift_jis", "日本語のファイル"},
        {"EUC_JP", "euc_jp", "日本語テキスト"},
        {"GB18030", "gb18030", "中文文件名€"},
        {"iso-8859-1", "latin-1", "Café été"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iocharset);
        TempDir d;
        const std::string img = makeImage(d, "cs.img", 32);
        const std::string dir = d.file("mnt");
        fs::create_directories(dir);
        ASSERT_EQ(start(systemWords(img, dir, std::string(",iocharset=") + c.iocharset), dir), 0) << log();
        std::string hex = run({EXFAT_PYTHON3, "-c",
                               "import sys; print(sys.argv[1].encode(sys.argv[2]).hex())", c.name, c.codec});
        std::string bytes;
        for (size_t i = 0; i + 1 < hex.size() && hex[i] != '\n'; i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        ASSERT_FALSE(bytes.empty());
        { std::ofstream(dir + "/" + bytes) << c.iocharset; }
        ASSERT_EQ(0, mkdir((dir + "/" + bytes + "_dir").c_str(), 0755));
        EXPECT_EQ(rawNames(dir), (std::set<std::string>{".", "..", bytes, bytes + "_dir"}));
        EXPECT_EQ(stop(dir), 0) << log();
        std::string tree = reader({"tree", img});
        EXPECT_NE(tree.find("/" + c.name + "|F|" + std::to_string(std::strlen(c.iocharset)) + "|"),
                  std::string::npos)
            << tree;
        EXPECT_NE(tree.find("/" + c.name + "_dir|D"), std::string::npos) << tree;
        int st;
        std::string out = run({"fsck.exfat", "-n", img}, &st);
        EXPECT_EQ(st, 0) << out;
    }
}

// The daemon reads ahead of a file being read; writes through the mount, from a descriptor of their
// own and in pieces that do not fill its blocks, are seen by a descriptor that has read the file
// before, and by the independent reader afterwards.
TEST_F(FuseRoot, ReadsAfterWritesThroughTheMountSeeTheWrites) {
    const std::string img = makeImage(tmp, "rw.img", 64);
    const std::string dir = tmp.file("mnt");
    fs::create_directories(dir);
    ASSERT_EQ(start(systemWords(img, dir), dir), 0) << log();
    std::string expect(12 << 20, '\0');
    std::mt19937 rng(12);
    for (auto& c : expect)
        c = static_cast<char>(rng());
    const std::string file = dir + "/clip.bin";
    { std::ofstream(file, std::ios::binary) << expect; }
    auto readThrough = [&](int fd) {
        std::string got(expect.size(), '\0');
        size_t done = 0;
        while (done < got.size()) {
            ssize_t n =
                pread(fd, &got[done], std::min<size_t>(1 << 20, got.size() - done), static_cast<off_t>(done));
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        got.resize(done);
        return got;
    };
    int r = open(file.c_str(), O_RDONLY);
    ASSERT_GE(r, 0);
    ASSERT_TRUE(readThrough(r) == expect);
    struct Write {
        off_t at;
        size_t n;
        char c;
    } writes[] = {{(3 << 20) + 5000, 100000, 'X'}, {5 << 20, 1 << 20, 'Y'}, {(8 << 20) - 700, 1400, 'Z'}};
    int w = open(file.c_str(), O_WRONLY);
    ASSERT_GE(w, 0);
    for (const auto& x : writes) {
        const std::string bytes(x.n, x.c);
        ASSERT_EQ(pwrite(w, bytes.data(), bytes.size(), x.at), static_cast<ssize_t>(x.n));
        expect.replace(static_cast<size_t>(x.at), x.n, bytes);
    }
    EXPECT_EQ(close(w), 0);
    // Each written range first (what the read ahead of the first pass holds), then the whole file.
    for (const auto& x : writes) {
        std::string got(x.n + 2000, '\0');
        const off_t from = x.at - 1000;
        ASSERT_EQ(pread(r, &got[0], got.size(), from), static_cast<ssize_t>(got.size()));
        EXPECT_TRUE(got == expect.substr(static_cast<size_t>(from), got.size())) << x.c;
    }
    EXPECT_TRUE(readThrough(r) == expect);
    close(r);
    EXPECT_TRUE(readAll(file) == expect);
    EXPECT_EQ(stop(dir), 0) << log();
    int st;
    std::string out = run({"fsck.exfat", "-n", img}, &st);
    EXPECT_EQ(st, 0) << out;
    const std::string copy = tmp.file("expect.bin");
    { std::ofstream(copy, std::ios::binary) << expect; }
    std::string tree = reader({"tree", img});
    EXPECT_NE(tree.find("/clip.bin|F|" + std::to_string(expect.size()) + "|" + md5(copy)), std::string::npos)
        << tree;
}

// The kernel cuts a direct read or write into requests of at most the pages the daemon asked for at
// INIT (32, 128 KiB, when it asks for nothing); the library's own debug lines (-d) show each
// request's size. The reads come back whole and right, past the end of the file too, and a file
// written in 1 MiB writes reads back as written.
TEST_F(FuseRoot, AOneMegabyteReadOrWriteComesToTheDaemonAsOneRequest) {
    const std::string img = makeImage(tmp, "big.img", 32);
    const std::string dir = tmp.file("mnt");
    fs::create_directories(dir);
    std::string expect((3 << 20) + 1234, '\0');
    std::mt19937 rng(7);
    for (auto& c : expect)
        c = static_cast<char>(rng());
    ASSERT_EQ(start(systemWords(img, dir), dir), 0) << log();
    { std::ofstream(dir + "/clip.bin", std::ios::binary) << expect; }
    ASSERT_EQ(stop(dir), 0) << log();
    std::vector<std::string> words = systemWords(img, dir);
    words.push_back("-d");
    ASSERT_EQ(start(words, dir), 0) << log();
    const size_t mib = 1 << 20;
    std::unique_ptr<char, decltype(&std::free)> buf(static_cast<char*>(std::aligned_alloc(4096, 2 * mib)),
                                                    &std::free);
    ASSERT_TRUE(buf);
    int fd = open((dir + "/clip.bin").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct Read {
        off_t at;
        size_t n;
        size_t got;
    } reads[] = {{0, mib, mib}, {12345, mib, mib}, {2 << 20, 2 * mib, mib + 1234}};
    for (const auto& r : reads) {
        ASSERT_EQ(pread(fd, buf.get(), r.n, r.at), static_cast<ssize_t>(r.got)) << r.at;
        EXPECT_TRUE(std::string(buf.get(), r.got) == expect.substr(static_cast<size_t>(r.at), r.got)) << r.at;
    }
    close(fd);
    const std::string copy = dir + "/copy.bin";
    int w = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(w, 0);
    for (size_t at = 0; at < 2 * mib; at += mib) {
        std::memcpy(buf.get(), expect.data() + at, mib);
        ASSERT_EQ(pwrite(w, buf.get(), mib, static_cast<off_t>(at)), static_cast<ssize_t>(mib)) << at;
    }
    EXPECT_EQ(close(w), 0);
    EXPECT_TRUE(readAll(copy) == expect.substr(0, 2 * mib));
    EXPECT_EQ(stop(dir), 0);
    const std::string lines = log();
    EXPECT_NE(lines.find("] 1048576 bytes from 0 "), std::string::npos) << lines;
    EXPECT_EQ(lines.find("] 131072 bytes from 0 "), std::string::npos) << lines;
    EXPECT_NE(lines.find("] 1048576 bytes to 1048576 "), std::string::npos) << lines;
    EXPECT_EQ(lines.find("] 131072 bytes to 0 "), std::string::npos) << lines;
    int st;
    std::string out = run({"fsck.exfat", "-n", img}, &st);
    EXPECT_EQ(st, 0) << out;
}

// The slice of the processor the scheduler gives a thread, in nanoseconds, as the kernel tells it
// (/proc/.../sched); -1 where it does not.
long long sliceOf(const std::string& schedPath) {
    std::ifstream in(schedPath);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("se.slice", 0) == 0) {
            const size_t colon = line.find(':');
            return colon == std::string::npos ? -1 : std::atoll(line.c_str() + colon + 1);
        }
    return -1;
}

// Every thread of the daemon, those serving requests and those writing out and reading ahead, takes
// short turns on the processor: on a processor another program kept busy, a thread woken with the
// ordinary slice waited at each wake-up for that program's turn to end (random 4 KiB reads beside a
// busy loop on each processor: 0.97-1.03 of exfat-fuse's rate, 1.11-1.12 with short turns).
TEST_F(FuseRoot, TheDaemonsThreadsTakeShortTurnsOnTheProcessor) {
    long long ordinary = -1, asked = -1;
    std::thread([&] {
        ordinary = sliceOf("/proc/thread-self/sched");
        if (ukex_ask_short_turns())
            asked = sliceOf("/proc/thread-self/sched");
    }).join();
    if (ordinary <= 100'000 || asked != 100'000)
        GTEST_SKIP() << "the kernel gives no slice a thread asks for (ordinary " << ordinary << " ns)";
    const std::string img = makeImage(tmp, "turns.img", 32);
    const std::string dir = tmp.file("mnt");
    fs::create_directories(dir);
    ASSERT_EQ(start(systemWords(img, dir), dir), 0) << log();
    // Writes and reads, so that the threads they need are there.
    const std::string data(3 << 20, 't');
    { std::ofstream(dir + "/clip.bin", std::ios::binary) << data; }
    EXPECT_TRUE(readAll(dir + "/clip.bin") == data);
    const std::string tasks = "/proc/" + std::to_string(daemonPid()) + "/task";
    int threads = 0;
    for (const auto& t : fs::directory_iterator(tasks)) {
        ++threads;
        EXPECT_EQ(sliceOf(t.path().string() + "/sched"), 100'000) << t.path();
    }
    EXPECT_GE(threads, 1);
    EXPECT_EQ(stop(dir), 0) << log();
}

TEST_F(FuseRoot, AReadOnlyMountRefusesWritesWithErofs) {
    const std::string img = makeImage(tmp, "ro.img", 32);
    const std::string dir = tmp.file("mnt");
    fs::create_directories(dir);
    {
        // A file to find, written by a read-write mount first.
        ASSERT_EQ(start(systemWords(img, dir), dir), 0) << log();
        std::ofstream(dir + "/kept.txt") << "kept";
        EXPECT_EQ(stop(dir), 0);
    }
    std::string before = readAll(img);
    ASSERT_EQ(start(systemWords(img, dir, ",ro"), dir), 0) << log();
    EXPECT_EQ(readAll(dir + "/kept.txt"), "kept");
    auto openErrno = [](const std::string& path, int flags) {
        errno = 0;
        int fd = open(path.c_str(), flags, 0644);
        int e = errno;
        if (fd >= 0)
            close(fd);
        return fd >= 0 ? 0 : e;
    };
    EXPECT_EQ(openErrno(dir + "/new.txt", O_CREAT | O_WRONLY), EROFS);
    EXPECT_EQ(openErrno(dir + "/kept.txt", O_WRONLY), EROFS);
    EXPECT_EQ(openErrno(dir + "/kept.txt", O_RDWR | O_TRUNC), EROFS);
    EXPECT_EQ(readAll(dir + "/kept.txt"), "kept");
    EXPECT_NE(0, mkdir((dir + "/d").c_str(), 0755));
    EXPECT_EQ(errno, EROFS);
    EXPECT_NE(0, unlink((dir + "/kept.txt").c_str()));
    EXPECT_EQ(errno, EROFS);
    EXPECT_EQ(stop(dir), 0);
    EXPECT_TRUE(readAll(img) == before);
}

} // namespace
