// The daemon's file interface on image files without FUSE (mount options, the mount record, listings,
// attributes and labels, error numbers) and its command line, in process and through the program.
#include "exfat_test_support.h"

#include <exfat/exfatfs_vnops.h>
#include <exfatmount/daemon.h>
#include <exfatmount/ukexfs.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <vector>

using namespace exfattest;

namespace {

// One volume mounted through the file interface for the length of a test.
struct Iface {
    TempDir dir;
    std::string img;
    int rc = -1;
    int err = 0;
    explicit Iface(const std::string& options = "", int mb = 64, const std::vector<std::string>& mkfs = {}) {
        img = makeImage(dir, "v.img", mb, "4K", mkfs);
        rc = exfat_mount(img.c_str(), "/mnt", "exfat", 0, options.c_str());
        err = rc < 0 ? errno : 0;
    }
    ~Iface() {
        if (rc == 0)
            exfat_umount("/");
    }
    int unmount() {
        if (rc != 0)
            return 0;
        rc = -1;
        return exfat_umount("/");
    }
};

TEST(MountOptions, TheOptionStringBuildsTheMountRecordAndFlags) {
    struct Case {
        const char* options;
        uint32_t flags; // the record's flags word
        int kernel;     // kernel mount flags
        uint32_t charset;
        uint32_t policy;
        uint32_t eraseblock, EB, fuseumask, maxbsize;
    };
    const Case cases[] = {
        {"", 0x02, 0, 1, 1, 0, 0, 0, 0},
        {"batch_sync,waitonfat,count_free", 0x40000022, 0x80, 1, 1, 0, 0, 0, 0},
        {"COUNT_FREE", 0x22, 0, 1, 1, 0, 0, 0, 0},   // flag names compare without case
        {"count_free=1", 0x02, 0, 1, 1, 0, 0, 0, 0}, // an item with a value is no flag
        {"ro,nosuid,nodev,noexec,sync,noatime", 0x02, 1 | 8 | 0x10 | 4 | 2 | 0x4000000, 1, 1, 0, 0, 0, 0},
        {"ro,rw,auto", 0x02, 0, 1, 1, 0, 0, 0, 0},
        {"checkdirty,updatedirty,checkroot,count_free_EB,alloc_EB",
         0x02 | 0x400 | 0x800 | 0x40 | 0x100 | 0x200, 0, 1, 1, 0, 0, 0, 0},
        {"iocharset=sjis,ap=FF_EB", 0x02, 0, 2, 2, 0, 0, 0, 0},
        {"iocharset=iso-8859-16,ap=FF", 0x02, 0, 29, 0, 0, 0, 0, 0},
        {"eraseblock=0,EB=0x10,max_bsize=64,fuseumask=077", 0x02, 0, 1, 1, 0, 16, 63, 64},
        {"eraseblock=8,eraseblock", 0x02, 0, 1, 1, 0, 0, 0, 0}, // without a value it counts as absent
        {"nocount_free,noauto", 0x02, 0, 1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Iface v(c.options);
        ASSERT_EQ(v.rc, 0) << strerror(v.err);
        const exfatfs_args* a = exfat_last_args();
        EXPECT_EQ(a->flags, c.flags);
        EXPECT_EQ(exfat_last_mntflags(), c.kernel);
        EXPECT_EQ(a->charset, c.charset);
        EXPECT_EQ(a->alloc_policy, c.policy);
        EXPECT_EQ(a->eraseblock, c.eraseblock);
        EXPECT_EQ(a->EB, c.EB);
        EXPECT_EQ(a->fuse_umask, c.fuseumask);
        EXPECT_EQ(a->max_bsize, c.maxbsize);
        EXPECT_EQ(a->mask, 0777u);
        EXPECT_EQ(a->dirmask, 0777u);
        EXPECT_EQ(v.unmount(), 0);
    }
}

TEST(MountOptions, BadValuesAreRefusedWithTheirMessageAndEinval) {
    struct Case {
        const char* options;
        const char* message;
    };
    const Case cases[] = {
        {"iocharset=Utf-8", "exfat_mount:invalid iocharset\n"}, // charset names compare exactly
        {"iocharset=", "exfat_mount:invalid iocharset\n"},
        {"ap=r", "exfat_mount:invalid allocation policy\n"},
        {"eraseblock=3", "exfat_mount:invalid eraseblock\n"},
        {"eraseblock=8x", "exfat_mount:invalid eraseblock\n"},
        {"EB=6", "exfat_mount:invalid EB\n"},
        {"EB=99999999999", "exfat_mount:invalid EB\n"},
        {"fuseumask=abc", "exfat_mount:umask is set as fuse option\n"},
        {"max_bsize=2", "exfat_mount:invalid max_bsize\n"},
        {"max_bsize=48", "exfat_mount:invalid max_bsize\n"},
    };
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        testing::internal::CaptureStdout();
        errno = 0;
        int rc = exfat_mount(img.c_str(), "/mnt", "exfat", 0, c.options);
        int e = errno;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(e, EINVAL);
        EXPECT_EQ(out, c.message);
    }
    // ISCII names pass the parser; the module has no conversion for them.
    errno = 0;
    EXPECT_EQ(exfat_mount(img.c_str(), "/mnt", "exfat", 0, "iocharset=iscii-tamil"), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(exfat_last_args()->charset, 14u);
    // Another file system name is not registered.
    EXPECT_EQ(exfat_mount(img.c_str(), "/mnt", "msdos", 0, ""), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(exfat_mount((img + ".missing").c_str(), "/mnt", "exfat", 0, ""), -1);
    EXPECT_EQ(errno, ENOENT);
    int st;
    run({"fsck.exfat", "-n", img}, &st);
    EXPECT_EQ(st, 0);
}

TEST(MountOptionsDeath, AnUnknownOptionEndsTheProcess) {
    // Forked where it stands: a child that ran the test from its start would leave its own image.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 16);
    exfat_progname = "exfatmount";
    EXPECT_EXIT(exfat_mount(img.c_str(), "/mnt", "exfat", 0, "count_free,bogus=1"),
                testing::ExitedWithCode(1), "exfatmount: -o bogus=1: option not supported");
}

TEST(FileInterface, ASecondMountIsBusyAndUnmountWithoutAMountIsInvalid) {
    Iface v;
    ASSERT_EQ(v.rc, 0);
    EXPECT_EQ(exfat_mount(v.img.c_str(), "/mnt", "exfat", 0, ""), -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(v.unmount(), 0);
    EXPECT_EQ(exfat_umount("/"), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(exfat_open("/x", O_RDONLY, 0), -1); // nothing mounted
}

std::string cjk(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "\xe5\x90\x8d"; // 名, three bytes
    return s;
}

std::set<std::string> listing(const char* path, size_t reclen, std::vector<uint32_t>* types = nullptr) {
    std::set<std::string> names;
    exfat_dir* d = exfat_opendir(path);
    EXPECT_NE(d, nullptr);
    if (!d)
        return names;
    std::vector<uint8_t> rec(reclen);
    auto* e = reinterpret_cast<exfat_dirent*>(rec.data());
    for (int guard = 0; guard < 10000; ++guard) {
        e->d_reclen = static_cast<uint32_t>(reclen);
        exfat_dirent* got = nullptr;
        EXPECT_EQ(exfat_readdir_r(d, e, &got), 0);
        if (!got)
            break;
        names.insert(got->d_name);
        if (types)
            types->push_back(got->d_type);
    }
    EXPECT_EQ(exfat_closedir(d), 0);
    return names;
}

TEST(FileInterface, FilesFoldersAndListingsThroughThePaths) {
    Iface v("count_free");
    ASSERT_EQ(v.rc, 0);
    ASSERT_EQ(exfat_mkdir("/dir", 0755), 0);
    int fd = exfat_open("/dir/file.txt", O_CREAT | O_RDWR | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(exfat_write(fd, "hello exfat", 11), 11);
    EXPECT_EQ(exfat_lseek(fd, 6, SEEK_SET), 6);
    char buf[32] = {};
    EXPECT_EQ(exfat_read(fd, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "exfat");
    EXPECT_EQ(exfat_fsync(fd), 0);
    EXPECT_EQ(exfat_ftruncate(fd, 5), 0);
    exfat_stat_rec st;
    ASSERT_EQ(exfat_fstat(fd, &st), 0);
    EXPECT_EQ(st.st_size, 5u);
    EXPECT_EQ(exfat_close(fd), 0);
    EXPECT_EQ(exfat_open("/dir/file.txt", O_CREAT | O_RDWR | O_EXCL, 0644), -1);
    EXPECT_EQ(errno, EEXIST);
    ASSERT_EQ(exfat_utime("/dir/file.txt", 1700000000, 1600000000), 0);
    ASSERT_EQ(exfat_stat("/dir/file.txt", &st), 0);
    EXPECT_EQ(st.st_mtime_s, 1600000000);
    EXPECT_EQ(st.st_atime_s, 1700000000);
    EXPECT_EQ(st.st_mode & 0170000, 0100000u);
    int64_t crt = 0;
    EXPECT_EQ(exfat_getcrttime("/dir/file.txt", &crt), 0);
    EXPECT_GT(crt, 0);
    exfat_statvfs_rec sv;
    ASSERT_EQ(exfat_statvfs("/", &sv), 0);
    EXPECT_EQ(sv.f_bsize, 4096u);
    EXPECT_GT(sv.f_blocks, sv.f_bfree);
    // A kernel error above 34 reaches the host as the host's number.
    EXPECT_EQ(exfat_rmdir("/dir"), -1);
    EXPECT_EQ(errno, ENOTEMPTY);
    EXPECT_EQ(exfat_unlink("/none"), -1);
    EXPECT_EQ(errno, ENOENT);
    // Names up to what the caller's record holds; longer ones are left out, never cut.
    const std::string n80 = cjk(80), n100 = cjk(100);
    for (const std::string& n : {n80, n100}) {
        int f = exfat_open(("/dir/" + n).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(f, 0);
        EXPECT_EQ(exfat_close(f), 0);
    }
    std::vector<uint32_t> types;
    EXPECT_EQ(listing("/dir", 264, &types), (std::set<std::string>{".", "..", "file.txt", n80}));
    EXPECT_EQ(listing("/dir", 1032), (std::set<std::string>{".", "..", "file.txt", n80, n100}));
    EXPECT_EQ(types.at(0), 4u);
    ASSERT_EQ(exfat_rename(("/dir/" + n100).c_str(), "/moved"), 0);
    ASSERT_EQ(exfat_truncate("/moved", 10000), 0);
    ASSERT_EQ(exfat_chmod("/moved", 0444), 0);
    EXPECT_EQ(listing("/", 1032), (std::set<std::string>{".", "..", "dir", "moved"}));
    // Directory handles: a record of 8 bytes, a file, a missing handle.
    exfat_dir* d = exfat_opendir("/");
    ASSERT_NE(d, nullptr);
    uint8_t small[16];
    auto* e = reinterpret_cast<exfat_dirent*>(small);
    e->d_reclen = 8;
    exfat_dirent* got;
    testing::internal::CaptureStdout();
    EXPECT_EQ(exfat_readdir_r(d, e, &got), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "wrong length [8]\n");
    EXPECT_EQ(exfat_closedir(d), 0);
    EXPECT_EQ(exfat_closedir(nullptr), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(exfat_readdir_r(nullptr, e, &got), -1);
    EXPECT_EQ(errno, EBADF);
    testing::internal::CaptureStderr();
    EXPECT_EQ(exfat_opendir("/moved"), nullptr);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "exfat_opendir , not dir, errno=20\n");
    // ... and left no descriptor open: the next open gets the lowest number again.
    int f1 = exfat_open("/moved", O_RDONLY, 0);
    EXPECT_EQ(f1, 0);
    EXPECT_EQ(__exfat_close(f1), 0);
    EXPECT_EQ(v.unmount(), 0);
    EXPECT_EQ(setField(reader({"ls", v.img}), "moved", "attributes"), 0x21);
    std::string tree = reader({"tree", v.img});
    EXPECT_NE(tree.find("/moved|F|10000|"), std::string::npos) << tree;
    EXPECT_NE(tree.find("/dir/file.txt|F|5|" /* "hello" */), std::string::npos) << tree;
    int rc;
    std::string out = run({"fsck.exfat", "-n", v.img}, &rc);
    EXPECT_EQ(rc, 0) << out;
}

TEST(FileInterface, AttributeWordsAndTheVolumeLabel) {
    Iface v;
    ASSERT_EQ(v.rc, 0);
    int fd = exfat_open("/f", O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(exfat_close(fd), 0);
    uint32_t attr = 0;
    ASSERT_EQ(exfat_getattr("/f", &attr), 0);
    EXPECT_EQ(attr, 0x20u);
    ASSERT_EQ(exfat_setattr("/f", 0x20 | 0x02 | 0x100), 0); // only the six attribute bits go on
    ASSERT_EQ(exfat_getattr("/f", &attr), 0);
    EXPECT_EQ(attr, 0x22u);
    EXPECT_EQ(exfat_setattr("/f", 0x10), -1); // a file does not become a folder
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(exfat_getattr("/missing", &attr), -1);
    EXPECT_EQ(errno, ENOENT);
    // Labels: 66 characters at most, refused before anything is opened.
    testing::internal::CaptureStderr();
    EXPECT_EQ(exfat_setlabel("/", std::string(67, 'L').c_str()), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "exfat_setlabel: setting volume label is too long.\n");
    ASSERT_EQ(exfat_setlabel("/", "STICK"), 0);
    char label[67];
    ASSERT_EQ(exfat_getlabel("/", label), 0);
    EXPECT_STREQ(label, "STICK");
    EXPECT_EQ(exfat_getlabel("/f", label), -1); // only the root has the label
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(exfat_sync(), 0);
    EXPECT_EQ(__exfat_write_wait(), 0); // nothing of this thread is queued: at once
    EXPECT_EQ(v.unmount(), 0);
    int rc;
    std::string out = run({"exfatlabel", v.img}, &rc);
    EXPECT_NE(out.find("label: STICK"), std::string::npos) << out;
}

TEST(FileInterface, ErrorNumbersOfTheKernelLibraryBecomeTheHosts) {
    const std::pair<int, int> table[] = {
        {35, EAGAIN},    {36, EINPROGRESS}, {37, EALREADY},   {63, ENAMETOOLONG},
        {66, ENOTEMPTY}, {85, EILSEQ},      {86, EOPNOTSUPP}, {2, 2},
        {5, 5},          {28, 28}};
    for (auto& [kernel, host] : table)
        EXPECT_EQ(ukexfs_convert_errno(kernel), host) << kernel;
}

TEST(FileInterface, BatchSyncMakesFlushAnFsync) {
    Iface v("batch_sync");
    ASSERT_EQ(v.rc, 0);
    EXPECT_TRUE(exfat_batch_sync());
    int fd = exfat_open("/data", O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    std::string data(100000, 'd');
    EXPECT_EQ(exfat_write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    EXPECT_EQ(__exfat_flush(fd), 0);
    // Flushed: the entry set with its size is on the medium while the file is still open.
    EXPECT_EQ(setField(reader({"ls", v.img}), "data", "data_length"), 100000);
    EXPECT_EQ(exfat_close(fd), 0);
    EXPECT_EQ(exfat_close(fd), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(v.unmount(), 0);
}

// Two files hold the same bytes; read in pieces, since a volume here is larger than one allocation a
// checked build allows.
bool sameBytes(const std::string& a, const std::string& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    if (!x || !y)
        return false;
    std::vector<char> p(1 << 20), q(1 << 20);
    for (;;) {
        x.read(p.data(), static_cast<std::streamsize>(p.size()));
        y.read(q.data(), static_cast<std::streamsize>(q.size()));
        if (x.gcount() != y.gcount() || !std::equal(p.begin(), p.begin() + x.gcount(), q.begin()))
            return false;
        if (x.gcount() == 0)
            return true;
    }
}

TEST(FileInterface, AVolumeLongerThanItsDeviceIsRefusedAndLeftAsItWas) {
    // A 64 MiB volume on devices of several lengths: it mounts only when the device holds its whole
    // cluster heap (exfatprogs puts the heap's end at the volume's end).
    TempDir dir;
    const std::string base = makeImage(dir, "base.img", 64);
    struct Case {
        uint64_t bytes;
        bool mounts;
    } const table[] = {{20u << 20, false},
                       {(64u << 20) - 4096, false},
                       {(64u << 20) - 1, false},
                       {64u << 20, true},
                       {(64u << 20) + 4096, true}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.bytes);
        const std::string img = dir.file("cut.img");
        const std::string before = dir.file("cut.before");
        std::filesystem::copy_file(base, img, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file(img, c.bytes);
        std::filesystem::copy_file(img, before, std::filesystem::copy_options::overwrite_existing);
        testing::internal::CaptureStdout();
        int rc = exfat_mount(img.c_str(), "/mnt", "exfat", 0, "");
        int err = errno;
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.mounts) {
            ASSERT_EQ(rc, 0) << out;
            EXPECT_EQ(exfat_umount("/"), 0);
            continue;
        }
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(err, EINVAL);
        EXPECT_NE(out.find("The cluster heap is larger than the device"), std::string::npos) << out;
        EXPECT_TRUE(sameBytes(img, before));
        // Nothing stays mounted: the whole volume mounts next.
        EXPECT_EQ(exfat_umount("/"), -1);
    }
}

// In a child of its own: mounts, writes 8 MiB, then puts a file-size limit of 1 MiB on the process so
// that the blocks still to be written out (FAT, bitmap, entries, data) fail, and ends 0 when the
// unmount reported the failed writes and left nothing mounted. What it saw goes to img + ".note".
void unmountAfterFailedWrites(const std::string& img) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (exfat_mount(img.c_str(), "/mnt", "exfat", 0, "") != 0)
        _exit(10);
    int fd = exfat_open("/big", O_CREAT | O_WRONLY, 0644);
    if (fd < 0)
        _exit(11);
    const std::string chunk(4096, 'b');
    int written = 0;
    for (int i = 0; i < 8 * 256; ++i, ++written)
        if (exfat_write(fd, chunk.data(), chunk.size()) < 0)
            break;
    rlimit limit{1u << 20, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    int closed = exfat_close(fd);
    std::FILE* note = std::fopen((img + ".note").c_str(), "w");
    std::fprintf(note, "written %d closed %d\n", written, closed);
    int first = exfat_umount("/");
    int firstErr = errno;
    int second = exfat_umount("/");
    int secondErr = errno;
    // Nothing of the first mount stays: the volume mounts again and unmounts cleanly.
    limit = {RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    int again = exfat_mount(img.c_str(), "/mnt", "exfat", 0, "");
    int againErr = errno;
    int last = again == 0 ? exfat_umount("/") : -1;
    std::fprintf(note, "unmount %d %d, again %d %d, mount %d %d, unmount %d\n", first, firstErr, second,
                 secondErr, again, againErr, last);
    std::fclose(note);
    _exit(first == -1 && firstErr != 0 && second == -1 && secondErr == EINVAL && again == 0 && last == 0
              ? 0
              : 12);
}

TEST(FileInterfaceDeath, AnUnmountAfterFailedWritesEndsTheMountWithAnError) {
    // The device takes no byte past 20 MiB of its 64 (a file-size limit on the process): the data
    // written past there fail when the unmount writes them out. The unmount ends the mount and says
    // so; a second one finds nothing mounted.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    const std::string img = makeImage(dir, "v.img", 64);
    EXPECT_EXIT(unmountAfterFailedWrites(img), testing::ExitedWithCode(0), "") << readAll(img + ".note");
}

// ---- the command line ----------------------------------------------------------------------------------

int parse(std::vector<std::string> words, exfatmount_cmdline* cl, std::string* out = nullptr) {
    words.insert(words.begin(), "exfatmount");
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    int r = exfatmount_parse(static_cast<int>(words.size()), argv.data(), cl);
    std::string o = testing::internal::GetCapturedStdout();
    if (out)
        *out = o;
    return r;
}

TEST(CommandLine, OptionListsAreJoinedAndTheFuseUmaskIsCopied) {
    exfatmount_cmdline cl;
    ASSERT_EQ(parse({"exfat", "/dev/sdb1", "/media/usb", "-o", "batch_sync,waitonfat", "-o", "count_free",
                     "--", "-o", "direct_io,umask=077,hard_remove", "-f"},
                    &cl),
              0);
    EXPECT_EQ(cl.mountopts, "batch_sync,waitonfat,count_free,fuseumask=077");
    EXPECT_EQ(cl.fuseopts, "direct_io,umask=077,hard_remove");
    EXPECT_EQ(cl.mnt_result, -1);
    exfatmount_cmdline c2;
    ASSERT_EQ(parse({"--mnt_result=3", "exfat", "d", "m", "--", "-oumask=022"}, &c2), 0);
    EXPECT_EQ(c2.mountopts, "fuseumask=022");
    EXPECT_EQ(c2.mnt_result, 3);
}

TEST(CommandLine, RefusedCommandLines) {
    struct Case {
        std::vector<std::string> words;
        const char* output;
    };
    const std::string l255(255, 'a'), l254(254, 'a');
    const Case cases[] = {
        {{"exfat", "d"}, "exfatmount: missing mount point\nTry `exfatmount --help' for more information."},
        {{"exfat", "d", "m", "-o", l255, "-o", "x"}, "exfatmount: too long options\n"},
        {{"exfat", "d", "m", "--", "-o", l254, "-o", "xy"}, "exfatmount: too long options\n"},
        {{"exfat", "d", "m", "--", "-o"}, "exfatmount: -o without an option list\n"},
        {{"exfat", "d", "m", "-x"}, ""}, // the parser's own complaint goes to standard error
    };
    for (const Case& c : cases) {
        exfatmount_cmdline cl;
        std::string out;
        EXPECT_EQ(parse(c.words, &cl, &out), -1) << c.words.back();
        EXPECT_EQ(out, c.output);
    }
    exfatmount_cmdline ok;
    EXPECT_EQ(parse({"exfat", "d", "m", "-o", l255}, &ok), 0); // 255 characters fit
    exfatmount_cmdline bad;
    std::string out;
    EXPECT_EQ(parse({"--mnt_result=12x", "exfat", "d", "m"}, &bad, &out), 0);
    EXPECT_EQ(out, "exfatmount: invalid mnt_result option\n");
    EXPECT_EQ(bad.mnt_result, -1);
    exfatmount_cmdline forgotten;
    EXPECT_EQ(parse({"--mnt_result=4", "--mnt_result=-1", "exfat", "d", "m"}, &forgotten, &out), 0);
    EXPECT_EQ(forgotten.mnt_result, -1);
}

// Runs the program with a pipe on descriptor 3; returns its status, output and the 4 result bytes.
struct Ran {
    int status = -1;
    std::string out;
    std::string result;
};
Ran daemon(const std::vector<std::string>& args) {
    Ran r;
    int res[2], out[2];
    if (pipe(res) != 0 || pipe(out) != 0)
        return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(res[1], 3);
        dup2(out[1], 1);
        dup2(out[1], 2);
        for (int fd : {res[0], res[1], out[0], out[1]})
            if (fd > 3)
                close(fd);
        std::vector<char*> argv;
        std::string prog = EXFATMOUNT_BIN;
        argv.push_back(prog.data());
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(res[1]);
    close(out[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        r.out.append(buf, static_cast<size_t>(n));
    while ((n = read(res[0], buf, sizeof buf)) > 0)
        r.result.append(buf, static_cast<size_t>(n));
    close(out[0]);
    close(res[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

TEST(CommandLine, HelpVersionAndFailedMountsThroughTheProgram) {
    Ran v = daemon({"-V"});
    EXPECT_EQ(v.status, 1);
    EXPECT_NE(v.out.find(std::string(EXFATMOUNT_BIN) + " version: 1.5.8.g\n"), std::string::npos) << v.out;
    EXPECT_NE(v.out.find("FUSE library version"), std::string::npos) << v.out;
    Ran h = daemon({"--help"});
    EXPECT_EQ(h.status, 1);
    EXPECT_EQ(
        h.out.find("usage: " + std::string(EXFATMOUNT_BIN) +
                   " fs_type device_name mount_point [exfat_options [ -- fuse_options]]\nexfat_options:\n"),
        0u)
        << h.out;
    EXPECT_NE(h.out.find("\t-o ap=[FF|FF_EB|R|R_EB]\t\tset allocation policy\n"), std::string::npos);
    EXPECT_NE(h.out.find("\ngeneric FUSE usage and fuse_options:\n\n"), std::string::npos);

    TempDir dir;
    std::string img = makeImage(dir, "v.img", 16);
    std::string before = readAll(img);
    Ran missing = daemon({"exfat", img + ".none", dir.file("m"), "--mnt_result=3"});
    EXPECT_EQ(missing.status, 1);
    ASSERT_EQ(missing.result.size(), 4u);
    int32_t code;
    std::memcpy(&code, missing.result.data(), 4);
    EXPECT_EQ(code, ENOENT);
    EXPECT_NE(missing.out.find(": No such file or directory\n"), std::string::npos) << missing.out;
    Ran badcs = daemon({"exfat", img, dir.file("m"), "-o", "iocharset=Utf-8", "--mnt_result=3"});
    EXPECT_EQ(badcs.status, 1);
    std::memcpy(&code, badcs.result.data(), 4);
    EXPECT_EQ(code, EINVAL);
    EXPECT_EQ(badcs.out,
              "exfat_mount:invalid iocharset\n" + std::string(EXFATMOUNT_BIN) + ": Invalid argument\n");
    Ran unknown = daemon({"exfat", img, dir.file("m"), "-o", "frobnicate", "--mnt_result=3"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.result, ""); // ended before anything was mounted
    EXPECT_NE(unknown.out.find("-o frobnicate: option not supported"), std::string::npos) << unknown.out;
    Ran other = daemon({"ntfs", img, dir.file("m"), "--mnt_result=3"});
    std::memcpy(&code, other.result.data(), 4);
    EXPECT_EQ(code, ENOENT);
    EXPECT_EQ(daemon({"exfat", img, dir.file("m"), "-o"}).status, 1);
    // The mount itself works: the result is 0 and FUSE refuses the missing mount point.
    Ran good = daemon({"exfat", img, dir.file("no-such-dir"), "--mnt_result=3", "-o", "ro", "--", "-f"});
    EXPECT_EQ(good.status, 1) << good.out;
    EXPECT_EQ(good.result, std::string(4, '\0'));
    EXPECT_TRUE(readAll(img) == before);
}

TEST(CommandLine, CutAndCorruptImagesEndWithStatusOneAndStayUnchanged) {
    TempDir dir;
    const std::string pristine = readAll(makeImage(dir, "base.img", 16));
    const std::string img = dir.file("m.img");
    std::mt19937 rng(89);
    // The metadata of a 16 MiB image lies in its first 2 MiB: boot regions, FAT, bitmap, up-case
    // table and the root directory.
    const uint32_t region = 2u << 20;
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        std::string bytes = pristine;
        std::string what;
        if (i == 0) {
            bytes.resize(1 << 20);
            what = "the first MiB";
        } else if (i % 10 == 0) {
            bytes.resize(rng() % region);
            what = "cut at " + std::to_string(bytes.size());
        } else {
            int n = 1 + static_cast<int>(rng() % 8);
            // Half the cases hit the boot sector and its checksum-covered neighbours directly.
            uint32_t span = (i % 2) ? 12 * 512 : region;
            for (int k = 0; k < n; ++k) {
                uint32_t at = rng() % span;
                bytes[at] = static_cast<char>(rng());
                what += std::to_string(at) + " ";
            }
        }
        {
            std::ofstream o(img, std::ios::binary | std::ios::trunc);
            o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        SCOPED_TRACE(what);
        Ran r = daemon({"exfat", img, dir.file("no-mount-point"), "-o", "batch_sync,waitonfat,count_free",
                        "--mnt_result=3", "--", "-f"});
        ASSERT_EQ(r.status, 1) << r.out; // never a signal
        ASSERT_EQ(r.result.size(), 4u) << r.out;
        int32_t code;
        std::memcpy(&code, r.result.data(), 4);
        if (code == 0)
            continue; // mounted; FUSE then refused the missing mount point
        ++refused;
        EXPECT_NE(r.out.find(std::string(EXFATMOUNT_BIN) + ": " + std::strerror(code) + "\n"),
                  std::string::npos)
            << r.out;
        EXPECT_TRUE(readAll(img) == bytes);
    }
    EXPECT_GT(refused, 100);
}

} // namespace
