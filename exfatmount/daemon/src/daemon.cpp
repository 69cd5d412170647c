// The exfatmount daemon: parses its command line, mounts the volume in the host layer, reports the
// result on a descriptor when asked, then serves the volume through the stock FUSE 2.9 library. All
// calls into the volume are serialised by one global lock; waits for queued writes run outside it.
#define FUSE_USE_VERSION 26
#include <exfatmount/daemon.h>
#include <exfatmount/fusemain.h>
#include <exfatmount/ukexfs.h>

#include <fuse.h>

#include <getopt.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr size_t kOptionMax = 255;
// The listing's record: its header and a name of 255 UTF-16 units in any charset of the mount (at
// most four bytes each) with its NUL.
constexpr size_t kDirentRecord = 1032;

std::mutex mutex;

const char* g_prog = "exfatmount";

// Every request records who asked, so the writes it queues are waited for by that caller's flush.
void bind_caller() {
    fuse_context* c = fuse_get_context();
    exfat_set_caller(c && c->pid > 0 ? static_cast<uint64_t>(c->pid) : 0);
}

int result(int r) {
    return r < 0 ? -exfat_errno() : r;
}

int ukex_getattr(const char* path, struct stat* st) {
    bind_caller();
    exfat_stat_rec s;
    int r;
    {
        std::lock_guard<std::mutex> g(mutex);
        r = exfat_stat(path, &s);
        if (r < 0)
            return -exfat_errno();
    }
    std::memset(st, 0, sizeof *st);
    st->st_mode = s.st_mode;
    st->st_nlink = S_ISDIR(s.st_mode) ? 2 : 1;
    st->st_size = static_cast<off_t>(s.st_size);
    st->st_blocks = static_cast<blkcnt_t>((s.st_size + 511) / 512);
    st->st_blksize = static_cast<blksize_t>(s.st_blksize);
    st->st_atime = static_cast<time_t>(s.st_atime_s);
    st->st_mtime = static_cast<time_t>(s.st_mtime_s);
    st->st_ctime = static_cast<time_t>(s.st_ctime_s);
    return 0;
}

template <typename F> int locked(F f) {
    bind_caller();
    std::lock_guard<std::mutex> g(mutex);
    return result(f());
}

int ukex_mkdir(const char* path, mode_t mode) {
    return locked([&] { return exfat_mkdir(path, mode); });
}
int ukex_unlink(const char* path) {
    return locked([&] { return exfat_unlink(path); });
}
int ukex_rmdir(const char* path) {
    return locked([&] { return exfat_rmdir(path); });
}
int ukex_rename(const char* from, const char* to) {
    return locked([&] { return exfat_rename(from, to); });
}
int ukex_chmod(const char* path, mode_t mode) {
    return locked([&] { return exfat_chmod(path, mode); });
}
int ukex_truncate(const char* path, off_t size) {
    return locked([&] { return exfat_truncate(path, static_cast<uint64_t>(size)); });
}

// Of the open flags only the access mode, create, exclusive, truncate, append, non-blocking and one
// synchronous bit go on.
int open_flags(int flags) {
    int out = flags & (O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC | O_APPEND | O_NONBLOCK);
    if (flags & (O_SYNC | O_DSYNC))
        out |= O_DSYNC;
    return out;
}

int ukex_open(const char* path, fuse_file_info* fi) {
    return locked([&] {
        int fd = exfat_open(path, open_flags(fi->flags), 0);
        if (fd >= 0)
            fi->fh = static_cast<uint64_t>(fd);
        return fd < 0 ? -1 : 0;
    });
}

int ukex_create(const char* path, mode_t mode, fuse_file_info* fi) {
    return locked([&] {
        int fd = exfat_open(path, open_flags(fi->flags), mode);
        if (fd >= 0)
            fi->fh = static_cast<uint64_t>(fd);
        return fd < 0 ? -1 : 0;
    });
}

// A failed seek answers -1 as it stands; the transfer's failure its error number.
int ukex_read(const char*, char* buf, size_t size, off_t off, fuse_file_info* fi) {
    bind_caller();
    std::lock_guard<std::mutex> g(mutex);
    int fd = static_cast<int>(fi->fh);
    if (exfat_lseek(fd, off, SEEK_SET) < 0)
        return -1;
    return result(static_cast<int>(exfat_read(fd, buf, size)));
}

constexpr size_t kAlignedReadMost = 128 << 10;

// The same read into memory of its own, aligned to the page, which the answer is sent from: file data
// lands there straight from the medium, past the host's cache (the library's own buffer for read is
// aligned to 16 bytes only). The library frees the vector and its memory, after an error too.
int ukex_read_buf(const char* path, fuse_bufvec** bufp, size_t size, off_t off, fuse_file_info* fi) {
    auto* bv = static_cast<fuse_bufvec*>(std::malloc(sizeof(fuse_bufvec)));
    if (!bv)
        return -ENOMEM;
    *bv = FUSE_BUFVEC_INIT(0);
    *bufp = bv;
    // A large read (a stream's) is copied from the pieces read ahead and needs no alignment, and an
    // aligned allocation of 1 MiB at each request halved a stream's rate.
    void* mem = nullptr;
    if (size > kAlignedReadMost)
        mem = std::malloc(size);
    else if (posix_memalign(&mem, 4096, size ? size : 1) != 0)
        mem = nullptr;
    if (!mem)
        return -ENOMEM;
    bv->buf[0].mem = mem;
    int n = ukex_read(path, static_cast<char*>(mem), size, off, fi);
    if (n < 0)
        return n;
    bv->buf[0].size = static_cast<size_t>(n);
    return 0;
}

int ukex_write(const char*, const char* buf, size_t size, off_t off, fuse_file_info* fi) {
    bind_caller();
    std::lock_guard<std::mutex> g(mutex);
    int fd = static_cast<int>(fi->fh);
    if (exfat_lseek(fd, off, SEEK_SET) < 0)
        return -1;
    return result(static_cast<int>(exfat_write(fd, buf, size)));
}

int ukex_statfs(const char* path, struct statvfs* sv) {
    exfat_statvfs_rec s;
    int r = locked([&] { return exfat_statvfs(path, &s); });
    if (r < 0)
        return r;
    std::memset(sv, 0, sizeof *sv);
    sv->f_bsize = sv->f_frsize = static_cast<unsigned long>(s.f_bsize);
    sv->f_blocks = s.f_blocks;
    sv->f_bfree = s.f_bfree;
    sv->f_bavail = s.f_bavail;
    sv->f_namemax = 255;
    return 0;
}

// The stock library has no slot for the caller to wait for its queued writes, so flush and fsync
// do it before they answer: a close or fsync of the caller returns with its writes done.
int ukex_flush(const char*, fuse_file_info* fi) {
    int r = locked([&] { return __exfat_flush(static_cast<int>(fi->fh)); });
    __exfat_write_wait();
    return r;
}

int ukex_release(const char*, fuse_file_info* fi) {
    return locked([&] { return __exfat_close(static_cast<int>(fi->fh)); });
}

// A caller's fsync reaches through the host's cache to the medium; a close's flush (batch_sync)
// has its writes done and the host writing them out, without waiting for the medium.
int ukex_fsync(const char*, int, fuse_file_info* fi) {
    int r = locked([&] { return __exfat_fsync_medium(static_cast<int>(fi->fh)); });
    __exfat_write_wait();
    return r;
}

int ukex_ftruncate(const char*, off_t size, fuse_file_info* fi) {
    return locked([&] { return exfat_ftruncate(static_cast<int>(fi->fh), static_cast<uint64_t>(size)); });
}

int ukex_utimens(const char* path, const timespec tv[2]) {
    return locked([&] { return exfat_utime(path, tv[0].tv_sec, tv[1].tv_sec); });
}

int ukex_opendir(const char* path, fuse_file_info* fi) {
    return locked([&] {
        exfat_dir* d = exfat_opendir(path);
        if (d)
            fi->fh = reinterpret_cast<uint64_t>(d);
        return d ? 0 : -1;
    });
}

int ukex_readdir(const char*, void* buf, fuse_fill_dir_t filler, off_t, fuse_file_info* fi) {
    bind_caller();
    auto* dir = reinterpret_cast<exfat_dir*>(fi->fh);
    std::unique_ptr<uint8_t[]> rec(new (std::nothrow) uint8_t[kDirentRecord]);
    if (!rec || !dir)
        return -1;
    auto* entry = reinterpret_cast<exfat_dirent*>(rec.get());
    for (;;) {
        exfat_dirent* got = nullptr;
        entry->d_reclen = kDirentRecord;
        int r;
        {
            std::lock_guard<std::mutex> g(mutex);
            r = exfat_readdir_r(dir, entry, &got);
        }
        if (r != 0)
            return -1;
        if (!got)
            return 0;
        struct stat st;
        std::memset(&st, 0, sizeof st);
        st.st_mode = got->d_type == 4 ? S_IFDIR : S_IFREG;
        filler(buf, got->d_name, &st, 0);
    }
}

int ukex_releasedir(const char*, fuse_file_info* fi) {
    return locked([&] { return exfat_closedir(reinterpret_cast<exfat_dir*>(fi->fh)); });
}

void* ukex_init(fuse_conn_info*) {
    return nullptr;
}

void ukex_destroy(void*) {
    bind_caller();
    std::lock_guard<std::mutex> g(mutex);
    exfat_umount("/");
}

int ukex_access(const char*, int) {
    return 0;
}

int ukex_ioctl(const char* path, int cmd, void*, fuse_file_info*, unsigned int flags, void* data) {
    if (flags & FUSE_IOCTL_COMPAT)
        return -ENOSYS;
    unsigned int request = static_cast<unsigned int>(cmd);
    if (request == static_cast<unsigned int>(FAT_IOCTL_GET_ATTRIBUTES))
        return locked([&] { return exfat_getattr(path, static_cast<uint32_t*>(data)); });
    if (request == static_cast<unsigned int>(FAT_IOCTL_SET_ATTRIBUTES))
        return locked([&] { return exfat_setattr(path, *static_cast<uint32_t*>(data)); });
    return -ENOTTY;
}

fuse_operations ukex_oper() {
    fuse_operations op;
    std::memset(&op, 0, sizeof op);
    op.getattr = ukex_getattr;
    op.mkdir = ukex_mkdir;
    op.unlink = ukex_unlink;
    op.rmdir = ukex_rmdir;
    op.rename = ukex_rename;
    op.chmod = ukex_chmod;
    op.truncate = ukex_truncate;
    op.open = ukex_open;
    op.read = ukex_read;
    op.read_buf = ukex_read_buf;
    op.write = ukex_write;
    op.statfs = ukex_statfs;
    op.flush = ukex_flush;
    op.release = ukex_release;
    op.fsync = ukex_fsync;
    op.opendir = ukex_opendir;
    op.readdir = ukex_readdir;
    op.releasedir = ukex_releasedir;
    op.init = ukex_init;
    op.destroy = ukex_destroy;
    op.access = ukex_access;
    op.create = ukex_create;
    op.ftruncate = ukex_ftruncate;
    op.utimens = ukex_utimens;
    op.ioctl = ukex_ioctl;
    return op;
}

void usage_line(const char* prog) {
    std::fprintf(stderr, "usage: %s fs_type device_name mount_point [exfat_options [ -- fuse_options]]\n",
                 prog);
}

void help(const char* prog) {
    usage_line(prog);
    std::fprintf(stderr,
                 "exfat_options:\n"
                 "\t--mnt_result=VALUE\twrite data to file descriptor specified by VALUE after mount\n"
                 "\t-o opt[,opt,...]\tmount options\n"
                 "\t-h\t--help\t\tprint help\n"
                 "\t-V\t--version\tprint version\n"
                 "exfat mount options:\n"
                 "\t-o ro\t-o rdondy\t\tmount in read-only mode\n"
                 "\t-o rw\t\t\t\tmount in read-write mode (default)\n"
                 "\t-o nosuid\t\t\tdisable setuid and setgid\n"
                 "\t-o nodev\t\t\tdon't interpret special devices\n"
                 "\t-o noexec\t\t\tdon't execute binaries\n"
                 "\t-o sync\t\t\t\tsynchronized read and write\n"
                 "\t-o noatime\t\t\tnever update access time\n"
                 "\t-o auto\t\t\t\tuse default options\n"
                 "\t-o iocharset=IOCHARSET\t\tuse IOCHARSET as iocharset\n"
                 "\t-o count_free\t\t\tcount free clusters in mount\n"
                 "\t-o max_bsize=MAX_BSIZE\t\tblocksize for I/O in KiB\n"
                 "\t-o EB=ERASE_BLOCK\t\tset ERASE_BLOCK size[KiB]\n"
                 "\t-o count_free_EB\t\tcount free space in erase block unit\n"
                 "\t-o alloc_EB\t\t\tallocate clusters in erase block unit\n"
                 "\t-o eraseblock=ERASEBLOCK\tallocate clusters aligned ERASEBLOCK size[Sector]\n"
                 "\t-o ap=[FF|FF_EB|R|R_EB]\t\tset allocation policy\n"
                 "\t-o checkdirty\t\t\tcheck dirty flag in mount\n"
                 "\t-o updatedirty\t\t\tupdate dirty flag appropriately\n"
                 "\n"
                 "generic FUSE usage and fuse_options:\n\n");
}

// The FUSE library's own help or version text.
void fuse_text(const char* prog, const char* which) {
    char* args[] = {const_cast<char*>(prog), const_cast<char*>(which), nullptr};
    fuse_operations op = ukex_oper();
    fuse_main(2, args, &op, nullptr);
}

bool append(std::string* to, const std::string& text, const char* prog) {
    size_t extra = text.size() + (to->empty() ? 0 : 1);
    if (to->size() + extra + 1 > kOptionMax + 1 || to->size() + extra > kOptionMax) {
        std::printf("%s: too long options\n", prog);
        return false;
    }
    if (!to->empty())
        *to += ',';
    *to += text;
    return true;
}

} // namespace

int exfatmount_parse(int argc, char** argv, exfatmount_cmdline* out) {
    const char* prog = argv[0];
    static const option longopts[] = {{"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, 'V'},
                                      {"mnt_result", required_argument, nullptr, 'm'},
                                      {nullptr, 0, nullptr, 0}};
    optind = 0; // a fresh scan (GNU), also when called again in one process
    opterr = 1;
    int c;
    while ((c = getopt_long(argc, argv, "Vho:", longopts, nullptr)) != -1) {
        switch (c) {
        case 'o':
            if (!append(&out->mountopts, optarg, prog))
                return -1;
            break;
        case 'm': {
            errno = 0;
            char* end = nullptr;
            long v = std::strtol(optarg, &end, 10);
            if (errno || end == optarg || *end || v < 0 || v > 0x7fffffff) {
                std::printf("%s: invalid mnt_result option\n", prog);
                out->mnt_result = -1;
            } else {
                out->mnt_result = static_cast<int>(v);
            }
            break;
        }
        case 'h':
            return 'h';
        case 'V':
            return 'V';
        default:
            return -1; // the parser said why
        }
    }
    if (argc - optind < 3) {
        std::printf("%s: missing mount point\nTry `%s --help' for more information.", prog, prog);
        return -1;
    }
    out->first = optind;
    for (int i = optind; i < argc; ++i) {
        if (std::strncmp(argv[i], "-o", 2) != 0)
            continue;
        const char* list = argv[i][2] ? argv[i] + 2 : nullptr;
        if (!list) {
            if (i + 1 >= argc) {
                std::printf("%s: -o without an option list\n", prog);
                return -1;
            }
            list = argv[++i];
        }
        if (!append(&out->fuseopts, list, prog))
            return -1;
    }
    // The FUSE umask is told to the mount too, which gives it to new files' modes.
    size_t pos = 0;
    const std::string& f = out->fuseopts;
    while (pos <= f.size()) {
        size_t comma = f.find(',', pos);
        std::string item = f.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? f.size() + 1 : comma + 1;
        if (item.rfind("umask=", 0) != 0)
            continue;
        std::string add = (out->mountopts.empty() ? "" : ",") + std::string("fuse") + item;
        out->mountopts += add;
        if (out->mountopts.size() > kOptionMax)
            out->mountopts.resize(kOptionMax);
    }
    return 0;
}

int exfatmount_main(int argc, char** argv) {
    g_prog = argv[0];
    exfat_progname = argv[0];
    // A write past a file-size limit set on the daemon fails with EFBIG; the signal that comes with
    // it must not end the daemon and lose the volume's queued data.
    std::signal(SIGXFSZ, SIG_IGN);
    exfatmount_cmdline cl;
    int p = exfatmount_parse(argc, argv, &cl);
    if (p == 'h') {
        help(argv[0]);
        fuse_text(argv[0], "--help");
        return 1;
    }
    if (p == 'V') {
        std::fprintf(stderr, "%s version: %s\n", argv[0], "1.5.8.g");
        fuse_text(argv[0], "--version");
        return 1;
    }
    if (p != 0)
        return 1;
    const char* fstype = argv[cl.first];
    const char* device = argv[cl.first + 1];
    const char* mountpoint = argv[cl.first + 2];
    int r;
    {
        std::lock_guard<std::mutex> g(mutex);
        r = exfat_mount(device, mountpoint, fstype, 0, cl.mountopts.c_str());
    }
    int err = r < 0 ? exfat_errno() : 0;
    if (cl.mnt_result >= 0) {
        int32_t value = err;
        ssize_t n = write(cl.mnt_result, &value, sizeof value);
        if (n < static_cast<ssize_t>(sizeof value))
            std::printf("write to value[%d] is error: %s\n", cl.mnt_result, std::strerror(errno));
        close(cl.mnt_result);
    }
    if (r < 0) {
        std::printf("%s: %s\n", argv[0], std::strerror(err));
        return 1;
    }
    std::fflush(stdout);
    argv[cl.first + 1] = argv[0];
    umask(0);
    fuse_operations op = ukex_oper();
    // One thread serves the requests. Every call into the file system runs under the global lock
    // anyway, and with a pool of threads each request of a stream went to another one: the waiter
    // that slept longest, woken on whichever processor, with cold caches, one round trip after the
    // other. write_wait (in flush and fsync) still waits outside the lock, for the I/O thread only.
    std::vector<char*> fuseArgs(argv + cl.first + 1, argv + argc);
    char single[] = "-s";
    fuseArgs.push_back(single);
    fuseArgs.push_back(nullptr);
    return ukex_fuse_main(static_cast<int>(fuseArgs.size()) - 1, fuseArgs.data(), &op, sizeof op);
}
