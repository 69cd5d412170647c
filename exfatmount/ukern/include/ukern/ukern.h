// The host layer the exFAT module runs on: a block device over a file or device, a buffer cache
// with delayed writes, one asynchronous I/O thread with a ten-entry queue and per-thread wait slots,
// and the kernel library's error numbers. The module reaches the medium only through this layer, so
// it runs on image files without FUSE.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

// Kernel library error numbers. The low numbers equal the host's; the ones above 34 are the kernel
// library's own and are converted once for the host by ukern_errno_to_host().
enum {
    UK_EJUSTRETURN = -2,
    UK_EAGAIN = 35,
    UK_EINPROGRESS = 36,
    UK_EALREADY = 37,
    UK_EOPNOTSUPP = 45,
    UK_ENAMETOOLONG = 63,
    UK_ENOTEMPTY = 66,
    UK_EILSEQ = 85,
    UK_ENOTSUP = 86,
};
int ukern_errno_to_host(int kerr);

struct ukdev;

// Buffer flags.
enum : uint32_t {
    B_BUSY = 0x01,   // held by a caller or by the I/O thread
    B_DELWRI = 0x02, // dirty, written later (sync, eviction, overlap)
    B_VALID = 0x04,  // data read from or meant for the medium
    B_ASYNC = 0x08,  // queued to the I/O thread
    B_READ = 0x10,   // a transfer from the medium (strategy requests)
};
// brelse() flags.
enum : int { BC_INVAL = 0x01 };

struct buf {
    ukdev* b_dev = nullptr;
    int64_t b_blkno = 0;     // in 512-byte units
    uint32_t b_bcount = 0;   // bytes
    uint8_t* b_data = nullptr;
    uint32_t b_flags = 0;
    int b_error = 0;
    // The cache's own bookkeeping (the host layer's alone): whether the buffer is in the cache, its
    // links in the list of unheld buffers by last use (the oldest is the one evicted) and in the list
    // of delayed ones (what a sync writes).
    bool b_cached = false;
    bool b_inlru = false;
    bool b_indirty = false;
    buf* b_lruprev = nullptr;
    buf* b_lrunext = nullptr;
    buf* b_dirtyprev = nullptr;
    buf* b_dirtynext = nullptr;
    // A file buffer given to a strategy routine: its block in the file (512-byte units; equal to
    // b_blkno while the device block is not known yet) and the bytes not transferred.
    int64_t b_lblkno = 0;
    uint32_t b_resid = 0;
};

// A block device over a file or device. Transfers are whole 512-byte blocks; a short transfer is EIO.
int ukdev_open(const char* path, bool readonly, ukdev** out);
// Writes every delayed buffer, waits for the queue, closes. Returns the first write error.
int ukdev_close(ukdev* dev);
bool ukdev_readonly(const ukdev* dev);
uint64_t ukdev_size(const ukdev* dev); // bytes
int ukdev_fd(const ukdev* dev);

int bread(ukdev* dev, int64_t blkno, uint32_t size, buf** bpp);
// The cached buffer of these blocks, or a new one whose bytes are undefined (not B_VALID): the caller
// fills it, or reads it.
buf* getblk(ukdev* dev, int64_t blkno, uint32_t size);
int bwrite(buf* bp);  // written now, released
void bdwrite(buf* bp); // marked dirty, released
void bawrite(buf* bp); // queued to the I/O thread
void brelse(buf* bp, int flags);
// Starts the write of a delayed buffer of the cache: queued to the I/O thread, or with wait written
// now (a queued one waited for). A buffer that is not cached with that size, or is clean, is left.
int bwriteout(ukdev* dev, int64_t blkno, uint32_t size, bool wait);
// Writes the delayed buffers that lie within blocks [blkno, blkno + blocks) and nobody holds, now, in
// the calling thread: neighbours on the medium as one transfer each (of at most 32 KiB), not one
// queue entry of the I/O thread each. With wait, buffers of the range queued to the I/O thread are
// waited for first. Returns the first error; a failure nobody waits for is reported by the next
// sync as well, which writes the buffer again.
int bwriteout_blocks(ukdev* dev, int64_t blkno, int64_t blocks, bool wait);
// Moves a buffer that is not the cache's (a file buffer mapped to device blocks) to or from the
// medium, B_READ telling which. Cached images of those blocks are written first and, for a write,
// dropped, so the cache never holds older data than the medium.
int ukdev_strategy(ukdev* dev, buf* bp);
// Starts reading the medium's bytes of these blocks, so a later transfer finds them in memory. The
// device's read-ahead thread reads them past the host's cache (O_DIRECT) into pieces of 1 MiB that
// transfers of the blocks copy from, or, where the medium refuses that, asks the host to read them
// into its cache. Nothing waits for it, and a hint the thread has not reached when the device closes
// is dropped. A write to the medium drops the pieces it overlaps, so a read never sees older data.
void ukdev_readahead(ukdev* dev, int64_t blkno, uint64_t bytes);
// Waits until the read-ahead thread has dealt with every hint given so far.
void ukdev_readahead_wait(ukdev* dev);
// Writes every delayed buffer and waits for the queue. With wait, every write is done when it
// returns (the host has the data: a daemon that dies afterwards loses none of it), and the host is
// asked to start writing what it holds to the medium, without waiting for that.
int ukdev_sync(ukdev* dev, bool wait);
// ukdev_sync with wait, and then the medium's own cache: the host writes out what it holds and the
// device is asked to flush (an fsync of the medium). A close returns with its data on the medium.
int ukdev_cachesync(ukdev* dev);
// Writes what is dirty and drops every buffer that is not held.
int ukdev_invalidate(ukdev* dev);
// Counts of the medium's writes and reads (tests watch them); a read-ahead piece is one read.
uint64_t ukdev_writes(const ukdev* dev);
uint64_t ukdev_reads(const ukdev* dev);
// The bytes those moved, and the bytes read-ahead hints asked for.
uint64_t ukdev_written_bytes(const ukdev* dev);
uint64_t ukdev_read_bytes(const ukdev* dev);
uint64_t ukdev_hinted_bytes(const ukdev* dev);
// Buffers that syncs and evictions looked at, buffers asked for (getblk and bread), and the syncs
// of the medium's own cache asked of it.
uint64_t ukdev_visits(const ukdev* dev);
uint64_t ukdev_getblks(const ukdev* dev);
uint64_t ukdev_cachesyncs(const ukdev* dev);
// Syncs of the medium its flusher thread has done while writes went on (one every 32 MiB written).
uint64_t ukdev_flushes(const ukdev* dev);

// Waits until every asynchronous write queued by the calling thread's owner is done.
void ukern_write_wait();
// The owner the calling thread queues its asynchronous writes for (0: the thread itself). The daemon
// names the process that asked for the write, so a later request of that process, served by
// another thread, can wait for them.
void ukern_set_wait_owner(uint64_t owner);
// Number of queue slots of the I/O thread.
constexpr int UKERN_QUEUE_SLOTS = 10;

// The kernel library's directory entry as getdents returns it: file number, record length, name
// length, type, name.
struct uk_dirent {
    uint64_t d_fileno;
    uint16_t d_reclen;
    uint16_t d_namlen;
    uint8_t d_type;
    char d_name[1024]; // room for 255 units in any table charset (4 bytes each) and the NUL
};
