// The FUSE main entry the daemon serves through: the stock library's own setup, loop and teardown
// (as its fuse_main does them), on a channel of the daemon's own over the library's mount.
//
// The channel reads and writes the FUSE device as the library's does, and in its answer to the
// kernel's first request (INIT) asks for requests of up to kMaxPages pages where the kernel offers
// that. The mount is a direct_io one, and the kernel cuts a direct read or write into requests of at
// most 32 pages (128 KiB) unless told more, sent one after the other, each only once the one before
// has come back: a 1 MiB read or write of a player or a copy waited for eight round trips, the
// caller and the daemon woken in turn for each. The 2.9 library cannot ask for more itself (the
// field is newer than its protocol), but its read path takes any size (it allocates what the request
// asks for), and its max_write follows the channel's receive buffer, sized here for a write of
// kMaxPages pages.
#define FUSE_USE_VERSION 26
#include <exfatmount/fusemain.h>

#include <fuse.h>
#include <fuse_lowlevel.h>
#include <linux/fuse.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The most pages a request may carry (1 MiB with 4 KiB pages: the unit the volume's direct reads move
// in); the kernel takes at most its own limit of them.
constexpr uint16_t kMaxPages = 256;

// What the channel has seen of the INIT exchange.
struct ChannelState {
    uint64_t initUnique = 0; // the INIT request's id, until it is answered
    bool initSeen = false;
    bool maxPagesOffered = false; // the kernel takes a max_pages answer
};

ChannelState* stateOf(fuse_chan* ch) {
    return static_cast<ChannelState*>(fuse_chan_data(ch));
}

int channelReceive(fuse_chan** chp, char* buf, size_t size) {
    fuse_chan* ch = *chp;
    fuse_session* se = fuse_chan_session(ch);
    for (;;) {
        ssize_t n = read(fuse_chan_fd(ch), buf, size);
        int err = errno;
        if (fuse_session_exited(se))
            return 0;
        if (n < 0) {
            if (err == ENOENT)
                continue; // the request was interrupted: safe to read again
            if (err == ENODEV) {
                fuse_session_exit(se); // unmounted
                return 0;
            }
            if (err != EINTR && err != EAGAIN)
                std::perror("fuse: reading device");
            return -err;
        }
        if (static_cast<size_t>(n) < sizeof(fuse_in_header)) {
            std::fprintf(stderr, "short read on fuse device\n");
            return -EIO;
        }
        ChannelState* st = stateOf(ch);
        if (st->initSeen)
            return static_cast<int>(n);
        fuse_in_header in;
        std::memcpy(&in, buf, sizeof in);
        if (in.opcode == FUSE_INIT) {
            st->initSeen = true;
            st->initUnique = in.unique;
            // major, minor, max_readahead, flags: the fields every protocol version has.
            uint32_t head[4] = {};
            if (static_cast<size_t>(n) >= sizeof in + sizeof head) {
                std::memcpy(head, buf + sizeof in, sizeof head);
                st->maxPagesOffered = head[0] == 7 && head[1] >= 28 && (head[3] & FUSE_MAX_PAGES);
            }
        }
        return static_cast<int>(n);
    }
}

int writeDevice(fuse_chan* ch, const iovec iov[], size_t count) {
    ssize_t res = writev(fuse_chan_fd(ch), iov, static_cast<int>(count));
    int err = errno;
    if (res == -1) {
        fuse_session* se = fuse_chan_session(ch);
        // ENOENT: the request was interrupted, and its answer is not wanted any more.
        if (!fuse_session_exited(se) && err != ENOENT)
            std::perror("fuse: writing device");
        return -err;
    }
    return 0;
}

// The library's answer to INIT with FUSE_MAX_PAGES added to its flags and max_pages set, sent as one
// piece. The library's answer is the 24-byte form of fuse_init_out; the fields after it up to
// max_pages (time_gran, 0: left as the kernel has it) are added.
int sendInitAnswer(fuse_chan* ch, const iovec iov[], size_t count) {
    std::vector<char> whole;
    for (size_t i = 0; i < count; ++i)
        whole.insert(whole.end(), static_cast<const char*>(iov[i].iov_base),
                     static_cast<const char*>(iov[i].iov_base) + iov[i].iov_len);
    fuse_out_header out;
    constexpr size_t kFlags = sizeof out + offsetof(fuse_init_out, flags);
    constexpr size_t kMaxPagesAt = sizeof out + offsetof(fuse_init_out, max_pages);
    constexpr size_t kUpToMaxPages = kMaxPagesAt + sizeof(uint16_t) * 2; // max_pages, map_alignment
    if (whole.size() >= sizeof out + FUSE_COMPAT_22_INIT_OUT_SIZE) {
        std::memcpy(&out, whole.data(), sizeof out);
        if (out.error == 0 && out.len == whole.size()) {
            if (whole.size() < kUpToMaxPages)
                whole.resize(kUpToMaxPages, 0);
            uint32_t flags;
            std::memcpy(&flags, whole.data() + kFlags, sizeof flags);
            flags |= FUSE_MAX_PAGES;
            std::memcpy(whole.data() + kFlags, &flags, sizeof flags);
            std::memcpy(whole.data() + kMaxPagesAt, &kMaxPages, sizeof kMaxPages);
            out.len = static_cast<uint32_t>(whole.size());
            std::memcpy(whole.data(), &out, sizeof out);
        }
    }
    iovec one{whole.data(), whole.size()};
    return writeDevice(ch, &one, 1);
}

int channelSend(fuse_chan* ch, const iovec iov[], size_t count) {
    if (!iov)
        return 0;
    ChannelState* st = stateOf(ch);
    if (st->initUnique != 0 && count > 0 && iov[0].iov_len >= sizeof(fuse_out_header)) {
        fuse_out_header out;
        std::memcpy(&out, iov[0].iov_base, sizeof out);
        if (out.unique == st->initUnique) {
            st->initUnique = 0;
            if (st->maxPagesOffered)
                return sendInitAnswer(ch, iov, count);
        }
    }
    return writeDevice(ch, iov, count);
}

void channelDestroy(fuse_chan*) {
    // The descriptor belongs to the library's channel, which the unmount closes.
}

} // namespace

// Asks the scheduler for short turns on the processor (a slice of 100 us) for this thread and the
// threads it starts, the loop's workers among them: a request's answer is a few microseconds of work
// after each wake-up, and a thread woken with a shorter slice than the program that holds its
// processor takes the processor at once. With the ordinary slice (2.8 ms here), on a processor another
// program kept busy, the daemon waited for that program's turn to end at many of its wake-ups: beside
// a busy loop held on each processor, random 4 KiB reads ran at 0.97-1.03 of exfat-fuse's rate, and
// at 1.11-1.12 with short turns. The kernel's sched_attr, which the C library has no call for.
bool ukex_ask_short_turns() {
    struct {
        uint32_t size, policy;
        uint64_t flags;
        int32_t nice;
        uint32_t priority;
        uint64_t runtime, deadline, period;
    } attr{};
    attr.size = sizeof attr;
    attr.policy = SCHED_OTHER;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        return false;
    attr.nice = nice;
    attr.runtime = 100'000;                  // ns, the least a thread may ask
    // An older kernel's refusal leaves the ordinary slice.
    return syscall(SYS_sched_setattr, 0, &attr, 0) == 0;
}

int ukex_fuse_main(int argc, char* argv[], const fuse_operations* op, size_t op_size) {
    fuse_args args = FUSE_ARGS_INIT(argc, argv);
    char* mountpoint = nullptr;
    int multithreaded = 0;
    int foreground = 0;
    if (fuse_parse_cmdline(&args, &mountpoint, &multithreaded, &foreground) == -1) {
        fuse_opt_free_args(&args);
        return 1;
    }
    fuse_chan* mount = fuse_mount(mountpoint, &args);
    if (!mount) {
        fuse_opt_free_args(&args);
        std::free(mountpoint);
        return 1;
    }
    ChannelState state;
    fuse_chan_ops ops{channelReceive, channelSend, channelDestroy};
    // The receive buffer takes a write of kMaxPages pages and its header; the library sets its
    // max_write from it.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t bufsize = std::max(fuse_chan_bufsize(mount), (size_t(kMaxPages) + 1) * page);
    fuse_chan* ch = fuse_chan_new(&ops, fuse_chan_fd(mount), bufsize, &state);
    fuse* f = ch ? fuse_new(ch, &args, op, op_size, nullptr) : nullptr;
    fuse_opt_free_args(&args);
    if (!f) {
        if (ch)
            fuse_chan_destroy(ch);
        fuse_unmount(mountpoint, mount);
        std::free(mountpoint);
        return 1;
    }
    fuse_session* se = fuse_get_session(f);
    if (fuse_daemonize(foreground) == -1 || fuse_set_signal_handlers(se) == -1) {
        fuse_unmount(mountpoint, mount);
        fuse_destroy(f);
        std::free(mountpoint);
        return 1;
    }
    ukex_ask_short_turns();
    int res = multithreaded ? fuse_loop_mt(f) : fuse_loop(f);
    fuse_remove_signal_handlers(se);
    fuse_unmount(mountpoint, mount);
    fuse_destroy(f);
    std::free(mountpoint);
    return res == -1 ? 1 : 0;
}
