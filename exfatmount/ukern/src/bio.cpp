// Block device, buffer cache and the asynchronous I/O thread of the host layer.
#include <ukern/ukern.h>

#include "directread.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr uint64_t kCacheBytes = 64ull << 20;
// Bytes written to the medium between two syncs of the flusher thread (see ukdev).
constexpr uint64_t kFlushStep = 32ull << 20;
// How long after a sync the host is asked to write out what was written (see flusher_loop).
constexpr std::chrono::milliseconds kWriteOutDelay{50};
// The most one write hands the host at once. The host caches a write in pieces of up to its size,
// and every later small write into such a piece walks all of the piece's blocks: after a file was
// written in 1 MiB writes, each random 4 KiB write into it spent a fifth of its time there (with
// 32 KiB pieces, 3 %; a long write makes 32 writes of the host a mebibyte instead of one).
constexpr size_t kWritePiece = 32 << 10;
// Memory of dropped buffers kept for new ones, of each size.
constexpr size_t kSpareBuffers = 64;

} // namespace

// A range of the medium read ahead, kAheadPiece bytes at most.
struct Ahead {
    off_t off = 0;
    size_t len = 0;
    uint8_t* data = nullptr;
    bool ready = false; // read; false while the thread reads it
    bool stale = false; // written over while being read: dropped when the read ends
};

constexpr size_t kAheadPiece = 1 << 20;
// The pieces kept: the window a file read asks ahead (4 MiB) and as many behind it that the
// requests still being served copy from.
constexpr size_t kAheadPieces = 8;
// The memory the pieces are read into, aligned for reads past the host's cache.
constexpr size_t kAheadAlign = 4096;
// Threads that read pieces side by side.
constexpr int kAheadThreads = 2;

struct ukdev {
    int fd = -1;
    bool ronly = false;
    uint64_t size = 0;
    std::mutex lock;
    std::condition_variable cv; // a buffer became free
    std::map<int64_t, buf*> cache;
    uint64_t bytes = 0;
    buf* lru_head = nullptr; // unheld buffers, least recently used first
    buf* lru_tail = nullptr;
    buf* dirty_head = nullptr; // delayed buffers
    buf* dirty_tail = nullptr;
    size_t ndirty = 0;
    int nasync = 0; // buffers queued to the I/O thread
    int waiters = 0; // threads waiting on cv for a buffer
    // The buffer getblk found or made last: a directory walk asks for the same one slot after slot.
    buf* last = nullptr;
    // The memory of buffers dropped, by size, for the next ones: a cache that is full frees one
    // buffer for each it makes.
    std::map<uint32_t, std::vector<uint8_t*>> spares;
    std::atomic<uint64_t> writes{0};
    std::atomic<uint64_t> reads{0};
    std::atomic<uint64_t> written_bytes{0}, read_bytes{0}, hinted_bytes{0};
    uint64_t visits = 0;  // under lock
    uint64_t getblks = 0; // under lock
    std::atomic<uint64_t> cachesyncs{0};
    // Writes done, how many of them the last sync of the medium that succeeded came after, and how
    // many the host was asked last to write out: a sync with nothing written since the one before
    // does not ask the medium again (a close on a batch_sync mount syncs the device up to three
    // times, most of them after nothing).
    std::atomic<uint64_t> written{0};
    std::atomic<uint64_t> synced{0};
    std::atomic<uint64_t> started{0}; // the writes the host was last asked to start writing out
    int async_error = 0;
    // Read-ahead hints go to a thread of their own, started by the first: the host does the page
    // work of a hint before it returns, which the request that gave it should not wait for.
    std::mutex ra_lock;
    std::condition_variable ra_cv;
    std::deque<std::pair<off_t, off_t>> ra_queue; // offset and length in bytes
    bool ra_stop = false;
    int ra_busy = 0; // threads at work on what they took from the queue
    std::vector<std::thread> ra_threads;
    // Where the medium can be read past the host's cache, the thread reads the hinted ranges into
    // pieces of its own, which the reads that follow copy from (all under ra_lock).
    int dfd = -1;
    std::atomic<bool> dfd_refused{false}; // the medium refused a direct read: hints go to the host
    void* map = MAP_FAILED;               // the whole medium, only to ask which of its pages the host holds
    std::deque<Ahead*> ahead;             // oldest first
    std::vector<uint8_t*> spare;          // buffers of pieces dropped, for the next ones
    std::condition_variable ahead_cv;     // a piece was read (or dropped)
    // What is written reaches the medium while a long write goes on: every kFlushStep bytes the
    // flusher thread syncs the device, so that the host's write-out runs beside the writes instead
    // of all of it after them, in the fsync or unmount that ends them (which then waits for the tail
    // only). A sync's failure is kept as the device's asynchronous error for the next ukdev_sync.
    std::mutex fl_lock;
    std::condition_variable fl_cv;
    uint64_t fl_pending = 0; // bytes written since the last sync was asked for
    bool fl_wanted = false;
    bool fl_writeout = false; // a sync with wait asked for the host's write-out
    bool fl_stop = false;
    std::thread fl_thread;
    std::atomic<uint64_t> flushes{0};
};

namespace {

// Hints beyond these are dropped: they are only advice, and a queue this long means the medium is
// behind the reader anyway.
constexpr size_t kReadAheadQueue = 16;

// Gives the piece after the dropped one: erasing from the deque leaves no other iterator valid.
std::deque<Ahead*>::iterator drop_piece(ukdev* dev, std::deque<Ahead*>::iterator it) {
    dev->spare.push_back((*it)->data);
    delete *it;
    return dev->ahead.erase(it);
}

// Reads one piece of a hinted range past the host's cache (the caller holds ra_lock, which is let
// go while the medium is read). A piece some earlier hint read already is not read again.
void read_piece(ukdev* dev, std::unique_lock<std::mutex>& g, off_t off, size_t len) {
    for (Ahead* a : dev->ahead)
        if (a->off == off && a->len >= len)
            return;
    if (dev->ahead.size() >= kAheadPieces) {
        auto oldest = std::find_if(dev->ahead.begin(), dev->ahead.end(), [](Ahead* a) { return a->ready; });
        if (oldest == dev->ahead.end())
            return; // every piece still being read: the reads are far enough ahead
        drop_piece(dev, oldest);
    }
    uint8_t* data = nullptr;
    if (!dev->spare.empty()) {
        data = dev->spare.back();
        dev->spare.pop_back();
    } else {
        data = static_cast<uint8_t*>(std::aligned_alloc(kAheadAlign, kAheadPiece));
        if (!data)
            return; // only advice
    }
    auto* a = new Ahead;
    a->off = off;
    a->len = len;
    a->data = data;
    dev->ahead.push_back(a);
    g.unlock();
    ++dev->reads;
    dev->read_bytes += len;
    size_t done = 0;
    while (done < len) {
        ssize_t n = pread(dev->dfd, data + done, len - done, off + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EINVAL)
            dev->dfd_refused = true; // alignment the medium does not take
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    g.lock();
    auto it = std::find(dev->ahead.begin(), dev->ahead.end(), a);
    if (done == len && !a->stale)
        a->ready = true;
    else
        drop_piece(dev, it); // a failed read is the reader's to report, from its own read
    dev->ahead_cv.notify_all();
}

void readahead_loop(ukdev* dev) {
    std::unique_lock<std::mutex> g(dev->ra_lock);
    for (;;) {
        dev->ra_cv.wait(g, [dev] { return dev->ra_stop || !dev->ra_queue.empty(); });
        if (dev->ra_stop)
            return;
        auto& front = dev->ra_queue.front();
        ++dev->ra_busy;
        if (dev->dfd < 0 || dev->dfd_refused) {
            auto range = front;
            dev->ra_queue.pop_front();
            g.unlock();
            posix_fadvise(dev->fd, range.first, range.second, POSIX_FADV_WILLNEED);
            g.lock();
        } else {
            // One piece off the front of the queue: the threads read the pieces of a range side by
            // side, so the medium always has the next one asked for while one comes back.
            off_t at = front.first;
            size_t len = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(kAheadPiece), front.second));
            front.first += static_cast<off_t>(len);
            front.second -= static_cast<off_t>(len);
            if (front.second == 0)
                dev->ra_queue.pop_front();
            read_piece(dev, g, at, len);
        }
        --dev->ra_busy;
        dev->ahead_cv.notify_all();
    }
}

// Copies what pieces read ahead hold of [off, off + len) from its start on; returns the bytes
// copied. A piece still being read is waited for: the medium is busy with those bytes already.
size_t copy_ahead(ukdev* dev, off_t off, uint8_t* mem, size_t len) {
    std::unique_lock<std::mutex> g(dev->ra_lock);
    size_t done = 0;
    while (done < len) {
        off_t at = off + static_cast<off_t>(done);
        Ahead* found = nullptr;
        for (Ahead* a : dev->ahead)
            if (a->off <= at && at < a->off + static_cast<off_t>(a->len))
                found = a;
        if (!found) {
            // Bytes the thread is about to read are waited for rather than read a second time
            // beside it.
            bool coming = false;
            for (const auto& r : dev->ra_queue)
                coming = coming ||
                         (!dev->ra_stop && !dev->dfd_refused && at >= r.first && at < r.first + r.second);
            if (!coming)
                break;
            dev->ahead_cv.wait(g);
            continue;
        }
        if (!found->ready) {
            dev->ahead_cv.wait(g);
            continue; // read, or dropped: look again
        }
        size_t n =
            std::min(len - done, static_cast<size_t>(found->off + static_cast<off_t>(found->len) - at));
        std::memcpy(mem + done, found->data + (at - found->off), n);
        done += n;
    }
    return done;
}

// The medium's bytes [off, off + len) were written: pieces that held them go, a piece being read
// is dropped when its read ends.
void forget_ahead(ukdev* dev, off_t off, size_t len) {
    std::lock_guard<std::mutex> g(dev->ra_lock);
    for (auto it = dev->ahead.begin(); it != dev->ahead.end();) {
        Ahead* a = *it;
        if (a->off < off + static_cast<off_t>(len) && off < a->off + static_cast<off_t>(a->len)) {
            if (!a->ready) {
                a->stale = true;
            } else {
                it = drop_piece(dev, it);
                continue;
            }
        }
        ++it;
    }
}

} // namespace

int ukern_errno_to_host(int kerr) {
    switch (kerr) {
    case 35: return EAGAIN;
    case 36: return EINPROGRESS;
    case 37: return EALREADY;
    case 63: return ENAMETOOLONG;
    case 66: return ENOTEMPTY;
    case 85: return EILSEQ;
    case 86: return EOPNOTSUPP;
    default: return kerr;
    }
}

// Syncs the medium unless nothing was written since its last sync; false when the sync failed.
static bool sync_medium(ukdev* dev, bool dataonly) {
    const uint64_t gen = dev->written.load();
    if (gen == dev->synced.load())
        return true;
    ++dev->cachesyncs;
    if ((dataonly ? fdatasync(dev->fd) : fsync(dev->fd)) != 0)
        return false;
    uint64_t seen = dev->synced.load();
    while (seen < gen && !dev->synced.compare_exchange_weak(seen, gen)) {
    }
    return true;
}

static void flusher_loop(ukdev* dev) {
    for (;;) {
        {
            std::unique_lock<std::mutex> g(dev->fl_lock);
            dev->fl_cv.wait(g, [&] { return dev->fl_wanted || dev->fl_writeout || dev->fl_stop; });
            if (dev->fl_stop)
                return;
            if (!dev->fl_wanted) {
                // The write-out a sync asked for starts a moment later, for every sync in between:
                // the blocks each close of many small files writes again (a folder's entries, the
                // allocation bitmap) go to the medium once for all of them.
                dev->fl_cv.wait_for(g, kWriteOutDelay, [&] { return dev->fl_stop; });
                if (dev->fl_stop)
                    return;
                dev->fl_writeout = false;
                g.unlock();
                const uint64_t gen = dev->written.load();
                if (gen != dev->started.exchange(gen))
                    sync_file_range(dev->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
                continue;
            }
            dev->fl_wanted = false;
        }
        if (!sync_medium(dev, true)) {
            std::lock_guard<std::mutex> g(dev->lock);
            if (!dev->async_error)
                dev->async_error = EIO;
        }
        ++dev->flushes;
    }
}

// Asks the flusher to start the host's write-out of what was written (see flusher_loop).
static void ask_writeout(ukdev* dev) {
    std::lock_guard<std::mutex> g(dev->fl_lock);
    if (dev->fl_stop || dev->fl_writeout)
        return;
    dev->fl_writeout = true;
    if (!dev->fl_thread.joinable())
        dev->fl_thread = std::thread(flusher_loop, dev);
    dev->fl_cv.notify_one();
}

// Counts bytes written; every kFlushStep of them asks the flusher for a sync (started at the first).
static void note_written(ukdev* dev, uint64_t bytes) {
    std::lock_guard<std::mutex> g(dev->fl_lock);
    dev->fl_pending += bytes;
    if (dev->fl_pending < kFlushStep || dev->fl_stop)
        return;
    dev->fl_pending = 0;
    dev->fl_wanted = true;
    if (!dev->fl_thread.joinable())
        dev->fl_thread = std::thread(flusher_loop, dev);
    dev->fl_cv.notify_one();
}

// ---- the cache's lists -----------------------------------------------------------------------------

namespace {

// The unheld buffers by last use, the oldest first: eviction takes the head, whatever the cache holds.
void lru_push(ukdev* dev, buf* bp) {
    if (bp->b_inlru || !bp->b_cached)
        return;
    bp->b_lrunext = nullptr;
    bp->b_lruprev = dev->lru_tail;
    if (dev->lru_tail)
        dev->lru_tail->b_lrunext = bp;
    else
        dev->lru_head = bp;
    dev->lru_tail = bp;
    bp->b_inlru = true;
}

void lru_remove(ukdev* dev, buf* bp) {
    if (!bp->b_inlru)
        return;
    (bp->b_lruprev ? bp->b_lruprev->b_lrunext : dev->lru_head) = bp->b_lrunext;
    (bp->b_lrunext ? bp->b_lrunext->b_lruprev : dev->lru_tail) = bp->b_lruprev;
    bp->b_lruprev = bp->b_lrunext = nullptr;
    bp->b_inlru = false;
}

// The delayed buffers: a sync writes these and looks at nothing else, so that it costs what it writes
// and not what the cache holds. A buffer is on the list exactly while it has B_DELWRI.
void mark_dirty(ukdev* dev, buf* bp) {
    bp->b_flags |= B_DELWRI;
    if (bp->b_indirty || !bp->b_cached)
        return;
    bp->b_dirtynext = nullptr;
    bp->b_dirtyprev = dev->dirty_tail;
    if (dev->dirty_tail)
        dev->dirty_tail->b_dirtynext = bp;
    else
        dev->dirty_head = bp;
    dev->dirty_tail = bp;
    bp->b_indirty = true;
    ++dev->ndirty;
}

void mark_clean(ukdev* dev, buf* bp) {
    bp->b_flags &= ~B_DELWRI;
    if (!bp->b_indirty)
        return;
    (bp->b_dirtyprev ? bp->b_dirtyprev->b_dirtynext : dev->dirty_head) = bp->b_dirtynext;
    (bp->b_dirtynext ? bp->b_dirtynext->b_dirtyprev : dev->dirty_tail) = bp->b_dirtyprev;
    bp->b_dirtyprev = bp->b_dirtynext = nullptr;
    bp->b_indirty = false;
    --dev->ndirty;
}

// A held buffer becomes free again: last in the order of use.
void unbusy(ukdev* dev, buf* bp) {
    bp->b_flags &= ~B_BUSY;
    lru_push(dev, bp);
}

// Waits for a buffer to become free, or for the condition; the buffers' changes wake only when
// someone waits.
void wait_buf(ukdev* dev, std::unique_lock<std::mutex>& g) {
    ++dev->waiters;
    dev->cv.wait(g);
    --dev->waiters;
}
template <class Pred> void wait_buf(ukdev* dev, std::unique_lock<std::mutex>& g, Pred pred) {
    while (!pred())
        wait_buf(dev, g);
}
void wake(ukdev* dev) {
    if (dev->waiters)
        dev->cv.notify_all();
}

int64_t endblk(const buf* bp) {
    return bp->b_blkno + (bp->b_bcount + 511) / 512;
}

// The first cached buffer that may overlap blocks from blkno on: cached buffers never overlap each
// other, so only the one just before blkno can reach into them.
std::map<int64_t, buf*>::iterator first_over(ukdev* dev, int64_t blkno) {
    auto it = dev->cache.lower_bound(blkno);
    if (it != dev->cache.begin()) {
        auto prev = std::prev(it);
        if (endblk(prev->second) > blkno)
            return prev;
    }
    return it;
}

} // namespace

// Whether the host's cache holds every page of [off, off + len) of the medium (the kernel's answer
// for the medium's map, which is never touched: no page is read for it).
static bool held_by_host(ukdev* dev, off_t off, size_t len) {
    if (dev->map == MAP_FAILED)
        return false;
    const size_t page = kAheadAlign;
    const size_t first = static_cast<size_t>(off) / page;
    const size_t last = (static_cast<size_t>(off) + len + page - 1) / page;
    unsigned char in[64];
    if (last - first > sizeof in)
        return false;
    if (mincore(static_cast<uint8_t*>(dev->map) + first * page, (last - first) * page, in) != 0)
        return false;
    for (size_t k = 0; k < last - first; ++k)
        if (!(in[k] & 1))
            return false;
    return true;
}

static int rawio(ukdev* dev, buf* bp, bool write) {
    off_t off = static_cast<off_t>(bp->b_blkno) * 512;
    size_t done = 0;
    if (!write && dev->dfd >= 0)
        done = copy_ahead(dev, off, bp->b_data, bp->b_bcount);
    if (!write && done < bp->b_bcount) {
        ++dev->reads;
        dev->read_bytes += bp->b_bcount - done;
    }
    // A caller's own memory (file data read straight into the answer) aligned for the medium is read
    // past the host's cache: a random read asks for data nobody reads again soon, and through the
    // cache each one took a new page of it and a copy out of that page. What the host's cache holds
    // already (data just written, or read before) is taken from it, without waiting for the medium.
    if (!write && done == 0 && !bp->b_cached && dev->dfd >= 0 && !dev->dfd_refused &&
        reinterpret_cast<uintptr_t>(bp->b_data) % kAheadAlign == 0 && off % kAheadAlign == 0 &&
        bp->b_bcount % kAheadAlign == 0) {
        // Only a direct read's own failure tells of the medium: pages the host holds are read below
        // without one, whatever error the thread had last.
        if (!held_by_host(dev, off, bp->b_bcount)) {
            ssize_t n;
            n = ukdev_direct_pread(dev->dfd, bp->b_data, bp->b_bcount, off);
            if (n < 0 && errno == EINVAL)
                dev->dfd_refused = true; // alignment the medium does not take: the host's cache serves
            if (n == static_cast<ssize_t>(bp->b_bcount))
                done = bp->b_bcount;
        }
    }
    while (done < bp->b_bcount) {
        ssize_t n = write ? pwrite(dev->fd, bp->b_data + done,
                                   std::min<size_t>(bp->b_bcount - done, kWritePiece), off + done)
                          : pread(dev->fd, bp->b_data + done, bp->b_bcount - done, off + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return EIO; // a short transfer is an I/O error, never a partial buffer
        done += static_cast<size_t>(n);
    }
    if (write) {
        ++dev->writes;
        ++dev->written;
        dev->written_bytes += bp->b_bcount;
        note_written(dev, bp->b_bcount);
        if (dev->dfd >= 0)
            forget_ahead(dev, off, bp->b_bcount);
    }
    return 0;
}

// Writes the buffers of iov to the medium from block blkno on, in one transfer where the host takes
// it so (a short one goes on where it stopped).
static int rawio_vec(ukdev* dev, int64_t blkno, iovec* iov, int cnt, uint64_t bytes) {
    const off_t off = static_cast<off_t>(blkno) * 512;
    uint64_t done = 0;
    while (cnt > 0) {
        ssize_t n = pwritev(dev->fd, iov, cnt, off + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return EIO;
        done += static_cast<uint64_t>(n);
        for (size_t left = static_cast<size_t>(n); cnt > 0 && left >= iov->iov_len; --cnt, ++iov)
            left -= iov->iov_len, n = static_cast<ssize_t>(left);
        if (cnt > 0 && n > 0) {
            iov->iov_base = static_cast<uint8_t*>(iov->iov_base) + n;
            iov->iov_len -= static_cast<size_t>(n);
        }
    }
    ++dev->writes;
    ++dev->written;
    dev->written_bytes += bytes;
    note_written(dev, bytes);
    if (dev->dfd >= 0)
        forget_ahead(dev, off, static_cast<size_t>(bytes));
    return 0;
}

// ---- the I/O thread and its wait slots --------------------------------------------------------

namespace {

struct WaitSlot {
    std::mutex m;
    std::condition_variable cv;
    uint64_t owner = 0;
    bool has = false;
};

// Owners named by the daemon are process numbers; a thread's own key lies above every such number.
std::atomic<uint64_t> g_threadkeys{1ull << 40};
thread_local uint64_t t_threadkey = 0;
thread_local uint64_t t_owner = 0;

uint64_t current_owner() {
    if (t_owner)
        return t_owner;
    if (!t_threadkey)
        t_threadkey = ++g_threadkeys;
    return t_threadkey;
}

struct IoQueue {
    std::mutex m;
    std::condition_variable nonempty, nonfull;
    buf* ring[UKERN_QUEUE_SLOTS] = {};
    int head = 0, count = 0;
    WaitSlot slots[UKERN_QUEUE_SLOTS];
    std::thread worker;
    bool started = false;

    void run();
    void put(buf* bp);
};

IoQueue& queue() {
    static IoQueue* q = new IoQueue; // lives as long as the process: the thread may outlive statics
    return *q;
}

void IoQueue::run() {
    for (;;) {
        buf* bp;
        int slot;
        {
            std::unique_lock<std::mutex> g(m);
            nonempty.wait(g, [&] { return count > 0; });
            slot = head;
            bp = ring[head];
        }
        ukdev* dev = bp->b_dev;
        int err = rawio(dev, bp, true);
        {
            std::lock_guard<std::mutex> g(dev->lock);
            if (err && !dev->async_error)
                dev->async_error = err;
            bp->b_error = err;
            bp->b_flags &= ~B_ASYNC;
            mark_clean(dev, bp);
            if (err)
                bp->b_flags &= ~B_VALID;
            unbusy(dev, bp);
            --dev->nasync;
            wake(dev);
        }
        // The slot is cleared before its ring entry is freed: a new request may take the entry (and
        // record its own thread in the slot) only afterwards.
        {
            std::lock_guard<std::mutex> g(slots[slot].m);
            slots[slot].has = false;
            slots[slot].cv.notify_all();
        }
        {
            std::lock_guard<std::mutex> g(m);
            ring[slot] = nullptr;
            head = (head + 1) % UKERN_QUEUE_SLOTS;
            --count;
            nonfull.notify_all();
        }
    }
}

void IoQueue::put(buf* bp) {
    std::unique_lock<std::mutex> g(m);
    if (!started) {
        worker = std::thread([this] { run(); });
        worker.detach();
        started = true;
    }
    nonfull.wait(g, [&] { return count < UKERN_QUEUE_SLOTS; });
    int slot = (head + count) % UKERN_QUEUE_SLOTS;
    {
        std::lock_guard<std::mutex> s(slots[slot].m);
        slots[slot].owner = current_owner();
        slots[slot].has = true;
    }
    ring[slot] = bp;
    ++count;
    nonempty.notify_one();
}

} // namespace

void ukern_write_wait() {
    IoQueue& q = queue();
    uint64_t self = current_owner();
    for (auto& s : q.slots) {
        std::unique_lock<std::mutex> g(s.m);
        s.cv.wait(g, [&] { return !(s.has && s.owner == self); });
    }
}

void ukern_set_wait_owner(uint64_t owner) {
    t_owner = owner;
}

// ---- device ----------------------------------------------------------------------------------

int ukdev_open(const char* path, bool readonly, ukdev** out) {
    *out = nullptr;
    int fd = open(path, (readonly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int e = errno;
        close(fd);
        return e;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (S_ISBLK(st.st_mode)) {
        if (ioctl(fd, BLKGETSIZE64, &size) != 0) {
            int e = errno;
            close(fd);
            return e;
        }
    } else if (!S_ISREG(st.st_mode)) {
        close(fd);
        return ENOTBLK;
    }
    auto* dev = new ukdev;
    dev->fd = fd;
    // Read ahead through the host's cache, every byte would be read into it and copied out again.
    dev->dfd = open(path, O_RDONLY | O_DIRECT | O_CLOEXEC);
    if (dev->dfd >= 0 && size % kAheadAlign == 0 && size > 0)
        dev->map = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    dev->ronly = readonly;
    dev->size = size;
    *out = dev;
    return 0;
}

bool ukdev_readonly(const ukdev* dev) { return dev->ronly; }
uint64_t ukdev_size(const ukdev* dev) { return dev->size; }
int ukdev_fd(const ukdev* dev) { return dev->fd; }
uint64_t ukdev_writes(const ukdev* dev) { return dev->writes; }
uint64_t ukdev_flushes(const ukdev* dev) {
    return dev->flushes;
}
uint64_t ukdev_reads(const ukdev* dev) {
    return dev->reads;
}
uint64_t ukdev_written_bytes(const ukdev* dev) {
    return dev->written_bytes;
}
uint64_t ukdev_read_bytes(const ukdev* dev) {
    return dev->read_bytes;
}
uint64_t ukdev_hinted_bytes(const ukdev* dev) {
    return dev->hinted_bytes;
}
uint64_t ukdev_visits(const ukdev* dev) {
    std::lock_guard<std::mutex> g(const_cast<ukdev*>(dev)->lock);
    return dev->visits;
}
uint64_t ukdev_cachesyncs(const ukdev* dev) {
    return dev->cachesyncs;
}
uint64_t ukdev_getblks(const ukdev* dev) {
    std::lock_guard<std::mutex> g(const_cast<ukdev*>(dev)->lock);
    return dev->getblks;
}

static void freebuf(ukdev* dev, buf* bp) {
    if (dev->last == bp)
        dev->last = nullptr;
    lru_remove(dev, bp);
    mark_clean(dev, bp);
    dev->bytes -= bp->b_bcount;
    std::vector<uint8_t*>& spare = dev->spares[bp->b_bcount];
    if (spare.size() < kSpareBuffers)
        spare.push_back(bp->b_data);
    else
        delete[] bp->b_data;
    delete bp;
}

// Takes a buffer out of the cache and frees it.
static std::map<int64_t, buf*>::iterator dropbuf(ukdev* dev, std::map<int64_t, buf*>::iterator it) {
    buf* bp = it->second;
    it = dev->cache.erase(it);
    freebuf(dev, bp);
    return it;
}

// Writes a delayed buffer found in the cache (the caller holds dev->lock and the buffer is not busy).
static int flush_locked(ukdev* dev, buf* bp) {
    if (!(bp->b_flags & B_DELWRI))
        return 0;
    if (dev->ronly)
        return EROFS;
    int err = rawio(dev, bp, true);
    if (!err)
        mark_clean(dev, bp);
    return err;
}

// Writes delayed buffers that lie next to each other on the medium as one transfer each, of at most
// kWritePiece (the caller holds dev->lock; none of them is busy). A run that fails is written buffer by
// buffer, so that each buffer keeps its own error. Returns the first error.
static int flush_run_locked(ukdev* dev, std::vector<buf*>& bufs) {
    if (dev->ronly)
        return bufs.empty() ? 0 : EROFS;
    std::sort(bufs.begin(), bufs.end(), [](const buf* a, const buf* b) { return a->b_blkno < b->b_blkno; });
    int first = 0;
    std::vector<iovec> iov;
    for (size_t i = 0; i < bufs.size();) {
        size_t j = i + 1;
        uint64_t bytes = bufs[i]->b_bcount;
        while (j < bufs.size() && bytes + bufs[j]->b_bcount <= kWritePiece &&
               bufs[j]->b_blkno == endblk(bufs[j - 1]) && bufs[j - 1]->b_bcount % 512 == 0) {
            bytes += bufs[j]->b_bcount;
            ++j;
        }
        int err = 0;
        if (j - i > 1) {
            iov.clear();
            for (size_t k = i; k < j; ++k)
                iov.push_back({bufs[k]->b_data, bufs[k]->b_bcount});
            err = rawio_vec(dev, bufs[i]->b_blkno, iov.data(), static_cast<int>(iov.size()), bytes);
            if (!err)
                for (size_t k = i; k < j; ++k)
                    mark_clean(dev, bufs[k]);
        }
        if (j - i == 1 || err) {
            for (size_t k = i; k < j; ++k) {
                int e = flush_locked(dev, bufs[k]);
                if (e && !first)
                    first = e;
            }
        }
        i = j;
    }
    return first;
}

static void evict_locked(ukdev* dev) {
    while (dev->bytes > kCacheBytes && dev->lru_head) {
        buf* victim = dev->lru_head;
        ++dev->visits;
        if (flush_locked(dev, victim) != 0)
            return; // keep a buffer that cannot be written; sync reports it
        dev->cache.erase(victim->b_blkno);
        freebuf(dev, victim);
    }
}

buf* getblk(ukdev* dev, int64_t blkno, uint32_t size) {
    std::unique_lock<std::mutex> g(dev->lock);
    int64_t end = blkno + (size + 511) / 512;
    std::map<int64_t, buf*>::iterator hint; // where a new buffer goes: the first one past it
    ++dev->getblks;
    for (;;) {
        if (buf* bp = dev->last; bp && bp->b_blkno == blkno && bp->b_bcount == size) {
            if (bp->b_flags & B_BUSY) {
                wait_buf(dev, g);
                continue;
            }
            bp->b_flags |= B_BUSY;
            lru_remove(dev, bp);
            return bp;
        }
        bool again = false;
        // Buffers of another size over the same blocks are written and dropped first, so the medium
        // never has two cached images of one block.
        buf* same = nullptr;
        auto it = first_over(dev, blkno);
        while (it != dev->cache.end() && it->first < end) {
            buf* o = it->second;
            if (o->b_blkno == blkno && o->b_bcount == size) {
                same = o;
                ++it;
                continue;
            }
            if (o->b_flags & B_BUSY) {
                wait_buf(dev, g);
                again = true;
                break;
            }
            flush_locked(dev, o);
            it = dropbuf(dev, it);
        }
        if (again)
            continue;
        if (!same) {
            hint = it;
            break;
        }
        {
            buf* bp = same;
            if (bp->b_flags & B_BUSY) {
                wait_buf(dev, g);
                continue;
            }
            bp->b_flags |= B_BUSY;
            lru_remove(dev, bp);
            dev->last = bp;
            return bp;
        }
    }
    auto* bp = new buf;
    bp->b_dev = dev;
    bp->b_blkno = blkno;
    bp->b_bcount = size;
    // What a new buffer holds is not the medium's until the caller reads or fills it (B_VALID).
    std::vector<uint8_t*>& spare = dev->spares[size];
    if (!spare.empty()) {
        bp->b_data = spare.back();
        spare.pop_back();
    } else {
        bp->b_data = new uint8_t[size];
    }
    bp->b_flags = B_BUSY;
    bp->b_cached = true;
    dev->cache.emplace_hint(hint, blkno, bp);
    dev->bytes += size;
    evict_locked(dev);
    dev->last = bp;
    return bp;
}

int bread(ukdev* dev, int64_t blkno, uint32_t size, buf** bpp) {
    *bpp = nullptr;
    if (blkno < 0 || static_cast<uint64_t>(blkno) * 512 + size > dev->size)
        return EIO; // never past the end of the medium
    buf* bp = getblk(dev, blkno, size);
    if (!(bp->b_flags & B_VALID)) {
        int err = rawio(dev, bp, false);
        if (err) {
            brelse(bp, BC_INVAL);
            return err;
        }
        bp->b_flags |= B_VALID;
    }
    *bpp = bp;
    return 0;
}

void brelse(buf* bp, int flags) {
    ukdev* dev = bp->b_dev;
    std::lock_guard<std::mutex> g(dev->lock);
    // A dropped buffer loses its data unless it still has to reach the medium.
    if ((flags & BC_INVAL) && !(bp->b_flags & B_DELWRI) && bp->b_cached) {
        dev->cache.erase(bp->b_blkno);
        freebuf(dev, bp);
    } else {
        unbusy(dev, bp);
    }
    wake(dev);
}

int bwrite(buf* bp) {
    ukdev* dev = bp->b_dev;
    if (dev->ronly) {
        brelse(bp, 0);
        return EROFS;
    }
    int err = rawio(dev, bp, true);
    {
        std::lock_guard<std::mutex> g(dev->lock);
        bp->b_flags |= B_VALID;
        if (!err)
            mark_clean(dev, bp);
        else
            mark_dirty(dev, bp);
        unbusy(dev, bp);
        wake(dev);
    }
    return err;
}

void bdwrite(buf* bp) {
    ukdev* dev = bp->b_dev;
    std::lock_guard<std::mutex> g(dev->lock);
    bp->b_flags |= B_VALID;
    mark_dirty(dev, bp);
    unbusy(dev, bp);
    wake(dev);
}

void bawrite(buf* bp) {
    if (bp->b_dev->ronly) {
        brelse(bp, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> g(bp->b_dev->lock);
        bp->b_flags |= B_ASYNC | B_VALID;
        mark_dirty(bp->b_dev, bp);
        ++bp->b_dev->nasync;
    }
    queue().put(bp); // stays busy until the I/O thread wrote it
}

int bwriteout(ukdev* dev, int64_t blkno, uint32_t size, bool wait) {
    buf* bp;
    {
        std::unique_lock<std::mutex> g(dev->lock);
        auto f = dev->cache.find(blkno);
        if (f == dev->cache.end() || f->second->b_bcount != size)
            return 0;
        bp = f->second;
        if (bp->b_flags & B_ASYNC) {
            if (wait)
                wait_buf(dev, g, [&] { return !(bp->b_flags & B_ASYNC); });
            return wait ? bp->b_error : 0;
        }
        if ((bp->b_flags & B_BUSY) || !(bp->b_flags & B_DELWRI))
            return 0;
        bp->b_flags |= B_BUSY;
        lru_remove(dev, bp);
    }
    if (wait)
        return bwrite(bp);
    bawrite(bp);
    return 0;
}

int bwriteout_blocks(ukdev* dev, int64_t blkno, int64_t blocks, bool wait) {
    const int64_t end = blkno + blocks;
    std::unique_lock<std::mutex> g(dev->lock);
    auto queued = [&] {
        for (auto it = first_over(dev, blkno); it != dev->cache.end() && it->first < end; ++it)
            if (it->second->b_flags & B_ASYNC)
                return true;
        return false;
    };
    if (wait)
        wait_buf(dev, g, [&] { return !queued(); });
    std::vector<buf*> run;
    for (auto it = first_over(dev, blkno); it != dev->cache.end() && it->first < end; ++it) {
        buf* bp = it->second;
        if (bp->b_blkno >= blkno && endblk(bp) <= end &&
            (bp->b_flags & (B_DELWRI | B_BUSY | B_ASYNC)) == B_DELWRI)
            run.push_back(bp);
    }
    // Written under the cache's lock, as a sync writes: no one can take a buffer in between.
    int err = flush_run_locked(dev, run);
    // A write nobody waits for reports its failure at the next sync, as a queued one does (the buffer
    // stays delayed, so that sync tries it again).
    if (err && !wait && !dev->async_error)
        dev->async_error = err;
    return err;
}

int ukdev_strategy(ukdev* dev, buf* bp) {
    bool read = (bp->b_flags & B_READ) != 0;
    if (!read && dev->ronly) {
        bp->b_error = EROFS;
        return EROFS;
    }
    if (bp->b_blkno < 0 || static_cast<uint64_t>(bp->b_blkno) * 512 + bp->b_bcount > dev->size) {
        bp->b_error = EIO;
        return EIO;
    }
    const int64_t end = endblk(bp);
    {
        // Cached buffers over the blocks being written: those the write covers whole are dropped,
        // their data being written over; one that reaches beyond it is written first. A buffer being
        // written by the I/O thread is waited for, so that its write cannot land after this one.
        // A read leaves the cache alone (it copies the cache's newer data over what it read).
        std::unique_lock<std::mutex> g(dev->lock);
        for (;;) {
            bool again = false;
            auto it = first_over(dev, bp->b_blkno);
            while (it != dev->cache.end() && it->first < end) {
                buf* o = it->second;
                if ((o->b_flags & B_BUSY) && !(read && (o->b_flags & B_ASYNC))) {
                    wait_buf(dev, g);
                    again = true;
                    break;
                }
                if (read) {
                    ++it;
                    continue;
                }
                if (o->b_blkno < bp->b_blkno || endblk(o) > end) {
                    int err = flush_locked(dev, o);
                    if (err) {
                        bp->b_error = err;
                        return err;
                    }
                }
                it = dropbuf(dev, it);
            }
            if (!again)
                break;
        }
    }
    int err = rawio(dev, bp, !read);
    if (read && !err) {
        // What the cache holds of these blocks is newer than the medium, or the same.
        std::lock_guard<std::mutex> g(dev->lock);
        for (auto it = first_over(dev, bp->b_blkno); it != dev->cache.end() && it->first < end; ++it) {
            buf* o = it->second;
            if (!(o->b_flags & B_VALID))
                continue;
            int64_t from = std::max(o->b_blkno, bp->b_blkno);
            int64_t to = std::min(endblk(o), end);
            uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(to - from) * 512,
                                            std::min<uint64_t>(o->b_bcount - (from - o->b_blkno) * 512,
                                                               bp->b_bcount - (from - bp->b_blkno) * 512));
            std::memcpy(bp->b_data + (from - bp->b_blkno) * 512, o->b_data + (from - o->b_blkno) * 512, n);
        }
    }
    bp->b_error = err;
    bp->b_resid = err ? bp->b_bcount : 0;
    return err;
}

void ukdev_readahead(ukdev* dev, int64_t blkno, uint64_t bytes) {
    if (blkno < 0)
        return;
    if (static_cast<uint64_t>(blkno) * 512 >= dev->size)
        return;
    off_t off = static_cast<off_t>(blkno) * 512;
    off_t len = static_cast<off_t>(std::min<uint64_t>(bytes, dev->size - static_cast<uint64_t>(off)));
    dev->hinted_bytes += static_cast<uint64_t>(len);
    std::lock_guard<std::mutex> g(dev->ra_lock);
    if (dev->ra_stop)
        return;
    if (dev->ra_threads.empty()) {
        try {
            for (int i = 0; i < kAheadThreads; ++i)
                dev->ra_threads.emplace_back(readahead_loop, dev);
        } catch (const std::system_error&) {
            return; // only advice: without a thread the reads fetch for themselves
        }
    }
    if (!dev->ra_queue.empty() && dev->ra_queue.back().first + dev->ra_queue.back().second == off)
        dev->ra_queue.back().second += len;
    else if (dev->ra_queue.size() < kReadAheadQueue)
        dev->ra_queue.emplace_back(off, len);
    dev->ra_cv.notify_one();
}

void ukdev_readahead_wait(ukdev* dev) {
    std::unique_lock<std::mutex> g(dev->ra_lock);
    dev->ahead_cv.wait(g, [dev] { return dev->ra_stop || (dev->ra_queue.empty() && dev->ra_busy == 0); });
}

int ukdev_sync(ukdev* dev, bool wait) {
    std::unique_lock<std::mutex> g(dev->lock);
    // Queued writes finish first, so that every delayed buffer is unheld or held by a caller.
    wait_buf(dev, g, [dev] { return dev->nasync == 0; });
    std::vector<buf*> dirty;
    dirty.reserve(dev->ndirty);
    for (buf* bp = dev->dirty_head; bp; bp = bp->b_dirtynext) {
        ++dev->visits;
        if (!(bp->b_flags & B_BUSY))
            dirty.push_back(bp);
    }
    int first = flush_run_locked(dev, dirty);
    if (dev->async_error && !first)
        first = dev->async_error;
    dev->async_error = 0;
    g.unlock();
    // The host writes out what it holds within moments, not after its own delay of half a minute: a
    // stick pulled a little after a close finds the close's data on it. Waiting for the medium is a
    // cache sync's (a sync at each close of 20,000 small files waited for it 20,000 times and took
    // four times as long as the files' writes).
    if (wait && !dev->ronly && dev->written.load() != dev->started.load())
        ask_writeout(dev);
    return first;
}

int ukdev_cachesync(ukdev* dev) {
    int first = ukdev_sync(dev, true);
    if (!dev->ronly && !sync_medium(dev, false) && !first)
        first = EIO;
    return first;
}

int ukdev_invalidate(ukdev* dev) {
    int err = ukdev_sync(dev, false);
    std::lock_guard<std::mutex> g(dev->lock);
    for (buf* bp = dev->lru_head; bp;) {
        buf* next = bp->b_lrunext;
        if (!(bp->b_flags & B_DELWRI)) {
            dev->cache.erase(bp->b_blkno);
            freebuf(dev, bp);
        }
        bp = next;
    }
    return err;
}

int ukdev_close(ukdev* dev) {
    if (!dev)
        return 0;
    {
        std::lock_guard<std::mutex> g(dev->ra_lock);
        dev->ra_stop = true;
        dev->ra_cv.notify_all();
        dev->ahead_cv.notify_all();
    }
    for (auto& t : dev->ra_threads)
        t.join();
    {
        std::lock_guard<std::mutex> g(dev->fl_lock);
        dev->fl_stop = true;
        dev->fl_cv.notify_all();
    }
    if (dev->fl_thread.joinable())
        dev->fl_thread.join();
    int err = ukdev_cachesync(dev);
    {
        std::lock_guard<std::mutex> g(dev->lock);
        for (auto& kv : dev->cache)
            freebuf(dev, kv.second);
        dev->cache.clear();
    }
    for (Ahead* a : dev->ahead) {
        std::free(a->data);
        delete a;
    }
    for (uint8_t* b : dev->spare)
        std::free(b);
    for (auto& kv : dev->spares)
        for (uint8_t* b : kv.second)
            delete[] b;
    if (dev->dfd >= 0)
        close(dev->dfd);
    if (dev->map != MAP_FAILED)
        munmap(dev->map, static_cast<size_t>(dev->size));
    close(dev->fd);
    delete dev;
    return err;
}
