// A thread's reads of the medium past the host's cache into a caller's memory, one at a time, through
// an AIO context of the thread's own.
#include "directread.h"

#include <linux/aio_abi.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace {

int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The completion ring of an AIO context as the kernel maps it into the process, at the context's
// address; its events follow the header.
struct AioRing {
    unsigned id, nr, head, tail, magic, compat_features, incompat_features, header_length;
};
constexpr unsigned kAioRingMagic = 0xa10a10a1;

// One thread's direct reads, one at a time: submitted to an AIO context of the thread's own and
// their completion watched for in its ring while the reads of the medium come back quickly (see
// DirectReadWatch), else waited for asleep. Without a context a read is a plain pread.
class DirectReads {
public:
    DirectReads() = default;
    ~DirectReads() {
        if (ctx_)
            syscall(SYS_io_destroy, ctx_);
    }
    DirectReads(const DirectReads&) = delete;
    DirectReads& operator=(const DirectReads&) = delete;

    // As pread: the bytes read, or -1 with errno set.
    ssize_t read(int fd, void* mem, size_t len, off_t off) {
        if (!ready())
            return plain(fd, mem, len, off);
        iocb cb{};
        cb.aio_lio_opcode = IOCB_CMD_PREAD;
        cb.aio_fildes = static_cast<uint32_t>(fd);
        cb.aio_buf = reinterpret_cast<uintptr_t>(mem);
        cb.aio_nbytes = len;
        cb.aio_offset = off;
        iocb* list[1] = {&cb};
        const int64_t t0 = now_ns();
        if (last_ != 0)
            when_.cycle(t0 - last_);
        last_ = t0;
        long r;
        do
            r = syscall(SYS_io_submit, ctx_, 1L, list);
        while (r < 0 && errno == EINTR);
        if (r != 1)
            return plain(fd, mem, len, off); // no room for it in the kernel now: a plain read
        io_event ev{};
        bool got = false;
        const int64_t window = watch_ ? when_.next() : 0;
        if (window > 0)
            got = reap(&ev, t0 + window);
        while (!got) {
            r = syscall(SYS_io_getevents, ctx_, 1L, 1L, &ev, nullptr);
            if (r == 1) {
                got = true;
            } else if (r < 0 && errno != EINTR) {
                // The read may still land in mem: the context goes only once it has ended.
                syscall(SYS_io_destroy, ctx_);
                ctx_ = 0;
                broken_ = true;
                errno = EIO;
                return -1;
            }
        }
        when_.took(now_ns() - t0, window > 0);
        if (ev.res < 0) {
            errno = static_cast<int>(-ev.res);
            return -1;
        }
        return static_cast<ssize_t>(ev.res);
    }

private:
    bool ready() {
        if (ctx_ || broken_)
            return ctx_ != 0;
        aio_context_t ctx = 0;
        if (syscall(SYS_io_setup, 1L, &ctx) != 0) {
            broken_ = true;
            return false;
        }
        ctx_ = ctx;
        const auto* ring = reinterpret_cast<const AioRing*>(ctx_);
        watch_ = ring->magic == kAioRingMagic && ring->incompat_features == 0 &&
                 ring->header_length == sizeof(AioRing) && ring->nr > 0;
        return true;
    }

    static ssize_t plain(int fd, void* mem, size_t len, off_t off) {
        ssize_t n;
        do
            n = pread(fd, mem, len, off);
        while (n < 0 && errno == EINTR);
        return n;
    }

    // Takes the next event off the ring once it is there, until the deadline.
    bool reap(io_event* ev, int64_t deadline) {
        auto* ring = reinterpret_cast<AioRing*>(ctx_);
        auto* events = reinterpret_cast<io_event*>(ring + 1);
        for (unsigned k = 0;; ++k) {
            const unsigned head = __atomic_load_n(&ring->head, __ATOMIC_RELAXED);
            if (head != __atomic_load_n(&ring->tail, __ATOMIC_ACQUIRE)) {
                *ev = events[head % ring->nr];
                __atomic_store_n(&ring->head, (head + 1) % ring->nr, __ATOMIC_RELEASE);
                return true;
            }
            if (k % 64 == 63 && now_ns() >= deadline)
                return false;
        }
    }

    aio_context_t ctx_ = 0;
    bool broken_ = false; // no context to be had: plain reads
    bool watch_ = false;  // the ring is laid out as known here
    DirectReadWatch when_;
    int64_t last_ = 0; // when the last read was submitted
};

thread_local DirectReads t_direct;

} // namespace

ssize_t ukdev_direct_pread(int fd, void* mem, size_t len, off_t off) {
    return t_direct.read(fd, mem, len, off);
}
