// File data: read with the ValidDataLength zero fill, write with growth by whole clusters, open
// and close bookkeeping, fsync, block mapping and the small operations. Data moves through the host
// layer's buffer cache one page at a time, or straight between the caller and the medium for whole
// pages and windows.
#include <exfat/exfatfs_vnops.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t kDirectRun = 1 << 20; // the most one transfer of the direct path moves

// What a direct write of zeros writes from.
const uint8_t* zeros() {
    static const auto* z = new uint8_t[kDirectRun]();
    return z;
}

// File data is cached in pages of 4 KiB (a cluster, where clusters are smaller): a write of part of
// a file reads and writes back only the pages it touches, not a whole I/O block of 64 KiB.
uint64_t pagesize(const exfatfsmount* pmp) {
    return std::min<uint64_t>(pmp->pm_iosize, 4096);
}

// The direct path: whole pages moved between mem and the medium without the cache, in runs of
// physically consecutive clusters (off and n are multiples of the page size). A write with no mem
// writes zeros.
int move_direct(denode* dep, uint64_t off, uint8_t* mem, size_t n, bool write) {
    exfatfsmount* pmp = dep->de_pmp;
    while (n > 0) {
        int64_t start = -1;
        size_t run = 0;
        const size_t most = static_cast<size_t>(std::min<uint64_t>(n, kDirectRun));
        while (run < most) {
            int64_t bn;
            uint64_t at = off + run;
            int err = pcbmap(dep, static_cast<uint32_t>(at >> pmp->pm_cnshift), &bn, nullptr, nullptr);
            if (err)
                return err == E2BIG ? EIO : err;
            uint64_t within = at & pmp->pm_crbomask;
            int64_t blkno = bn + static_cast<int64_t>(within / 512);
            if (start >= 0 && blkno != start + static_cast<int64_t>(run / 512))
                break;
            if (start < 0)
                start = blkno;
            // The rest of the cluster lies next to where it starts.
            run += static_cast<size_t>(std::min<uint64_t>(most - run, pmp->pm_bpcluster - within));
        }
        buf b;
        b.b_dev = pmp->pm_devvp;
        b.b_blkno = b.b_lblkno = start;
        b.b_bcount = static_cast<uint32_t>(run);
        b.b_data = mem ? mem : const_cast<uint8_t*>(zeros());
        b.b_flags = write ? 0 : static_cast<uint32_t>(B_READ);
        int err = ukdev_strategy(pmp->pm_devvp, &b);
        if (err)
            return err;
        off += run;
        if (mem)
            mem += run;
        n -= run;
    }
    return 0;
}

// The largest window read ahead of a stream. It is asked for as the stream enters the window before
// it, so at most twice this is read ahead of the reader.
constexpr uint64_t kReadAheadMax = 2 << 20;

uint64_t roundup_pow2(uint64_t n) {
    uint64_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// The first window of a stream: a few times the request, so that a small reader does not have a
// large range read for it on a guess.
uint64_t first_window(uint64_t req) {
    uint64_t size = roundup_pow2(req);
    if (size <= kReadAheadMax / 32)
        return size * 4;
    if (size <= kReadAheadMax / 4)
        return size * 2;
    return kReadAheadMax;
}

// Each window of a stream that keeps going larger than the one before, up to the largest.
uint64_t next_window(uint64_t size) {
    if (size < kReadAheadMax / 16)
        return size * 4;
    if (size <= kReadAheadMax / 2)
        return size * 2;
    return kReadAheadMax;
}

// Starts the host reading the file's bytes [off, end) from the medium, run by run.
void read_ahead(denode* dep, uint64_t off, uint64_t end) {
    exfatfsmount* pmp = dep->de_pmp;
    // The walk ahead leaves the node's last mapping where the reads left it: moved to the window's
    // end, it could serve none of the reads behind it, and each of their mappings walked the chain
    // again from further back (millions of FAT links for a 1 GiB read).
    struct KeepLastMap {
        denode* dep;
        fatcache kept;
        ~KeepLastMap() { dep->de_fc[FC_LASTMAP] = kept; }
    } keep{dep, dep->de_fc[FC_LASTMAP]};
    const uint64_t page = pagesize(pmp);
    off = off / page * page;
    int64_t start = -1;
    uint64_t run = 0;
    while (off < end) {
        int64_t bn;
        if (pcbmap(dep, static_cast<uint32_t>(off >> pmp->pm_cnshift), &bn, nullptr, nullptr) != 0)
            break;
        uint64_t within = off & pmp->pm_crbomask;
        int64_t blkno = bn + static_cast<int64_t>(within / 512);
        if (start >= 0 && blkno != start + static_cast<int64_t>(run / 512)) {
            ukdev_readahead(pmp->pm_devvp, start, run);
            start = -1;
            run = 0;
        }
        if (start < 0)
            start = blkno;
        uint64_t n = std::min(end - off, pmp->pm_bpcluster - within);
        n = (n + page - 1) / page * page;
        run += n;
        off += n;
    }
    if (start >= 0)
        ukdev_readahead(pmp->pm_devvp, start, run);
}

// Read-ahead as a kernel does it: only a read that follows the one before (or starts the file)
// opens a stream, with a small first window; each time the stream enters the window asked last,
// the next one is asked, larger, up to the largest. A read anywhere else asks nothing ahead, so that
// random reads cost the medium what they read.
void follow_stream(denode* dep, uk_rastate& ra, uint64_t off, uint64_t end, uint64_t valid) {
    const bool seq = (ra.any && off == ra.prev) || off == 0;
    ra.any = true;
    ra.prev = end;
    const bool inwindow = ra.size && off < ra.start + ra.size && (seq || off >= ra.start);
    uint64_t from, size;
    if (inwindow && end > ra.mark) {
        from = std::max(ra.start + ra.size, end);
        size = next_window(ra.size);
    } else if (seq && !inwindow) {
        from = end;
        size = first_window(end - off);
    } else {
        return;
    }
    ra.start = from;
    ra.size = size;
    ra.mark = from;
    if (from < valid)
        read_ahead(dep, from, std::min(valid, from + size));
}

// Copies between the file's bytes [off, off + n) and mem; reading or writing (with no mem: zeros).
// With direct, whole pages of a read bypass the cache.
int move_blocks(denode* dep, uint64_t off, uint8_t* mem, size_t n, bool write, bool sync,
                bool direct = false) {
    exfatfsmount* pmp = dep->de_pmp;
    const uint64_t page = pagesize(pmp);
    while (n > 0) {
        if (direct && mem && off % page == 0 && n >= page) {
            size_t whole = static_cast<size_t>(n / page * page);
            int err = move_direct(dep, off, mem, whole, write);
            if (err)
                return err;
            off += whole;
            mem += whole;
            n -= whole;
            continue;
        }
        int64_t bn;
        uint32_t cn;
        int err = pcbmap(dep, static_cast<uint32_t>(off >> pmp->pm_cnshift), &bn, &cn, nullptr);
        if (err)
            return err == E2BIG ? EIO : err;
        uint64_t within = off & pmp->pm_crbomask;
        uint64_t blk = within / page * page;
        uint64_t inblk = within - blk;
        size_t chunk = static_cast<size_t>(std::min<uint64_t>(n, page - inblk));
        int64_t blkno = bn + static_cast<int64_t>(blk / 512);
        buf* bp;
        // A page written whole, or from its start where nothing valid follows, needs nothing of the
        // medium: what it held there reads as zeros (the new buffer's).
        if (write && inblk == 0 && (chunk == page || off >= dep->de_ValidDataLength)) {
            bp = getblk(pmp->pm_devvp, blkno, static_cast<uint32_t>(page));
            if (!(bp->b_flags & B_VALID))
                std::memset(bp->b_data + chunk, 0, page - chunk);
        } else {
            err = bread(pmp->pm_devvp, blkno, static_cast<uint32_t>(page), &bp);
            if (err)
                return err;
        }
        if (write) {
            if (mem)
                std::memcpy(bp->b_data + inblk, mem, chunk);
            else
                std::memset(bp->b_data + inblk, 0, chunk);
            bp->b_flags |= B_VALID;
            if (sync) {
                err = bwrite(bp);
                if (err)
                    return err;
            } else {
                bdwrite(bp);
            }
        } else {
            std::memcpy(mem, bp->b_data + inblk, chunk);
            brelse(bp, 0);
        }
        off += chunk;
        if (mem)
            mem += chunk;
        n -= chunk;
    }
    return 0;
}

constexpr uint64_t kWriteWindow = 65536; // streaming writes go out in these steps
constexpr uint64_t kSyncAlign = 32768;   // a synchronous write goes out in these units

// Writes mem (none: zeros) over the file's bytes [off, off + n), inside its clusters. Whole windows of
// 64 KiB go to the medium at once, as their write-out would send them, and so do whole pages over
// data the file holds already: a write costs the medium what it writes, and nothing piles up in the
// cache while a write streams or rewrites a file at random. The other pages (the part pages, and
// the pages a write adds to the file short of a window) are cached, and each window the write
// leaves behind is written out by the writer, its pages in runs; a small file's pages go out
// together at its sync. On an asynchronous mount everything waits in the cache for the sync.
int write_range(denode* dep, uint64_t off, const uint8_t* mem, uint64_t n) {
    exfatfsmount* pmp = dep->de_pmp;
    const bool async = (pmp->pm_mntflag & MNT_ASYNC) != 0;
    const uint64_t page = pagesize(pmp);
    const uint64_t valid = dep->de_ValidDataLength;
    const uint64_t end = off + n;
    uint64_t pos = off;
    auto at = [&](uint64_t p) { return mem ? const_cast<uint8_t*>(mem) + (p - off) : nullptr; };
    while (pos < end) {
        uint64_t span = 0;
        if (!async && pos % kWriteWindow == 0 && end - pos >= kWriteWindow)
            span = (end - pos) / kWriteWindow * kWriteWindow;
        else if (!async && pos % page == 0 && pos < valid)
            span = std::min((end - pos) / page, (valid - pos + page - 1) / page) * page;
        if (span > 0) {
            int err = move_direct(dep, pos, at(pos), static_cast<size_t>(span), true);
            if (err)
                return err;
            pos += span;
            continue;
        }
        uint64_t next = async ? end : std::min(end, (pos / page + 1) * page);
        int err = move_blocks(dep, pos, at(pos), static_cast<size_t>(next - pos), true, false);
        if (err)
            return err;
        pos = next;
    }
    if (!async && off / kWriteWindow != end / kWriteWindow)
        exfatfs_putpages(dep, off / kWriteWindow * kWriteWindow, end / kWriteWindow * kWriteWindow, false);
    return 0;
}

} // namespace

int exfatfs_putpages(denode* dep, uint64_t from, uint64_t to, bool wait) {
    exfatfsmount* pmp = dep->de_pmp;
    const uint64_t page = pagesize(pmp);
    to = std::min(to, (dep->de_DataLength + pmp->pm_crbomask) & ~pmp->pm_crbomask);
    int first = 0;
    // The range's blocks on the medium, a run of neighbouring clusters at a time, written by the
    // calling thread: a window left behind by a stream is two transfers of the writer's own. Its
    // pages queued one by one to the I/O thread were sixteen hand-offs to it, and on a loaded machine
    // each waited for a turn of that thread and the writer for room in its queue.
    int64_t runStart = -1, runEnd = -1;
    auto writeRun = [&] {
        if (runStart < 0)
            return;
        int err = bwriteout_blocks(pmp->pm_devvp, runStart, runEnd - runStart, wait);
        if (err && !first)
            first = err;
        runStart = -1;
    };
    for (uint64_t off = from / page * page; off < to;) {
        int64_t bn;
        if (pcbmap(dep, static_cast<uint32_t>(off >> pmp->pm_cnshift), &bn, nullptr, nullptr) != 0)
            break; // past the chain: nothing cached there
        // The pages of this cluster in the range.
        const uint64_t cend = std::min(to, (off | pmp->pm_crbomask) + 1);
        const uint64_t pagesEnd = (cend + page - 1) / page * page;
        const int64_t firstBlock = bn + static_cast<int64_t>((off & pmp->pm_crbomask) / 512);
        const int64_t endBlock = firstBlock + static_cast<int64_t>((pagesEnd - off) / 512);
        if (runStart >= 0 && firstBlock == runEnd) {
            runEnd = endBlock;
        } else {
            writeRun();
            runStart = firstBlock;
            runEnd = endBlock;
        }
        off = pagesEnd;
    }
    writeRun();
    if (wait) {
        // Windows queued by this owner before the synchronous part are waited for too.
        ukern_write_wait();
    }
    return first;
}

int exfatfs_zerorange(denode* dep, uint64_t from, uint64_t to) {
    if (to <= from)
        return 0;
    return write_range(dep, from, nullptr, to - from);
}

int exfatfs_read(vnode* vp, uk_uio* uio, int ioflag) {
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    if (uio->resid == 0)
        return 0;
    if (uio->offset < 0)
        return EINVAL;
    uint64_t off = static_cast<uint64_t>(uio->offset);
    if (off >= dep->de_DataLength)
        return 0;
    uint64_t end = std::min<uint64_t>(off + uio->resid, dep->de_DataLength);
    // Past ValidDataLength the file reads as zeros, and the medium is not read there.
    uint64_t valid = std::min(dep->de_ValidDataLength, dep->de_DataLength);
    uint64_t readend = std::min(end, std::max(off, valid));
    if (end > readend && !uio->buf)
        return EINVAL;
    int err = 0;
    if (readend > off)
        err = move_blocks(dep, off, uio->buf, static_cast<size_t>(readend - off), false, false,
                          vp->v_type == VREG);
    if (err)
        return err;
    if (end > readend)
        std::memset(uio->buf + (readend - off), 0, static_cast<size_t>(end - readend));
    // A file read that streams on: the host fetches what comes next while this request goes back.
    if (vp->v_type == VREG && readend == end && end < valid)
        follow_stream(dep, uio->ra ? *uio->ra : dep->de_ra, off, end, valid);
    uio->buf += end - off;
    uio->resid -= static_cast<size_t>(end - off);
    uio->offset = static_cast<int64_t>(end);
    if (vp->v_type == VREG && !(pmp->pm_mntflag & MNT_NOATIME))
        dep->de_flag |= DE_ACCESS;
    if ((ioflag & IO_SYNC) && (ioflag & IO_DSYNC))
        err = deupdat(dep, 1);
    return err;
}

int exfatfs_write(vnode* vp, uk_uio* uio, int ioflag) {
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    if (vp->v_type == VDIR)
        return EISDIR;
    if (vp->v_type != VREG)
        return EIO; // never a stop of the whole daemon
    if (ioflag & IO_APPEND)
        uio->offset = static_cast<int64_t>(dep->de_DataLength);
    if (uio->offset < 0)
        return EINVAL;
    if (uio->resid == 0)
        return 0;
    const uint64_t off = static_cast<uint64_t>(uio->offset);
    uint64_t end = off + uio->resid;
    rlimit lim;
    if (getrlimit(RLIMIT_FSIZE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY && end > lim.rlim_cur) {
        std::raise(SIGXFSZ);
        return EFBIG;
    }
    if (end > 0xFFFFFFFFull * pmp->pm_bpcluster)
        return EFBIG;
    const uint64_t osize = dep->de_DataLength;
    const int64_t ooffset = uio->offset;
    const size_t oresid = uio->resid;
    int err = 0;
    if (off > dep->de_DataLength) {
        err = deextend(dep, off, nullptr);
        if (err)
            return err;
    }
    // Bytes between ValidDataLength and the write become valid: they read as zeros.
    if (off > dep->de_ValidDataLength && dep->de_ValidDataLength < dep->de_DataLength) {
        err = exfatfs_zerorange(dep, dep->de_ValidDataLength, std::min(off, dep->de_DataLength));
        if (err)
            goto fail;
        dep->de_ValidDataLength = std::min(off, dep->de_DataLength);
    }
    if (end > dep->de_DataLength) {
        uint64_t have = (dep->de_DataLength + pmp->pm_crbomask) >> pmp->pm_cnshift;
        uint64_t need = (end + pmp->pm_crbomask) >> pmp->pm_cnshift;
        if (need > have) {
            err = extendfile(dep, static_cast<uint32_t>(need - have), nullptr, nullptr, 0);
            if (err == ENOSPC) {
                // A write larger than the free space writes what fits and says how much; the next
                // write gets ENOSPC. The count of free clusters is made when the mount has none.
                if (pmp->pm_freeclustercount == 0xFFFFFFFF)
                    readallocationbitmap(pmp);
                const uint64_t room = pmp->pm_freeclustercount;
                const uint64_t fits = (have + room) << pmp->pm_cnshift;
                if (room != 0xFFFFFFFF && room < need - have && fits > off) {
                    end = fits;
                    err = room ? extendfile(dep, static_cast<uint32_t>(room), nullptr, nullptr, 0) : 0;
                }
            }
            if (err)
                goto fail;
        }
        dep->de_DataLength = end;
        vp->v_size = end;
    }
    err = write_range(dep, off, uio->buf, end - off);
    if (err)
        goto fail;
    // A synchronous write returns with its bytes on the medium: the whole request, in 32 KiB units,
    // written and waited for.
    if (ioflag & IO_SYNC) {
        err = exfatfs_putpages(dep, off / kSyncAlign * kSyncAlign,
                               (end + kSyncAlign - 1) / kSyncAlign * kSyncAlign, true);
        if (err)
            goto fail;
    }
    if (end > dep->de_ValidDataLength)
        dep->de_ValidDataLength = end;
    dep->de_flag |= DE_UPDATE | DE_MODIFIED;
    uio->buf += end - off;
    uio->offset = static_cast<int64_t>(end);
    uio->resid -= static_cast<size_t>(end - off);
    if ((ioflag & IO_SYNC) && (ioflag & IO_DSYNC))
        err = deupdat(dep, 1);
    return err;
fail:
    // The file goes back to its size before the write, and the request to where it was.
    detrunc(dep, osize, 0, nullptr);
    uio->offset = ooffset;
    uio->resid = oresid;
    return err;
}

int exfatfs_open(vnode* vp, int mode) {
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    if (dep->de_crtsec && vp->v_type != VDIR)
        return EPERM;
    if ((mode & FWRITE) && !(mode & O_CREAT_K) && (dep->de_Attributes & ATTR_READONLY))
        return EPERM;
    if (!(mode & FWRITE))
        return 0;
    if (dep->de_ValidDataLength < dep->de_DataLength) {
        int err = exfatfs_zerorange(dep, dep->de_ValidDataLength, dep->de_DataLength);
        if (err)
            return err;
        dep->de_ValidDataLength = dep->de_DataLength;
        dep->de_flag |= DE_UPDATE | DE_MODIFIED;
        vp->v_size = dep->de_DataLength;
        err = deupdat(dep, 1);
        if (err)
            return err;
    }
    if ((pmp->pm_flags & MSDOSFS_WAITONFAT) && !(pmp->pm_mntflag & MNT_SYNCHRONOUS)) {
        std::lock_guard<std::mutex> g(pmp->pm_dirtylock);
        ++pmp->pm_openwritecnt;
    }
    update_volumedirty(pmp, VOLDIRTY_OPENWRITE, 1);
    return 0;
}

int exfatfs_close(vnode* vp, int mode) {
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    if (vp->v_usecount.load() > 1)
        msdosfs_detimes(dep, nullptr, nullptr, nullptr, pmp->pm_gmtoff);
    if (mode & FWRITE) {
        if ((pmp->pm_flags & MSDOSFS_WAITONFAT) && !(pmp->pm_mntflag & MNT_SYNCHRONOUS)) {
            std::lock_guard<std::mutex> g(pmp->pm_dirtylock);
            if (pmp->pm_openwritecnt)
                --pmp->pm_openwritecnt;
        }
        update_volumedirty(pmp, VOLDIRTY_OPENWRITE, 0);
    }
    return 0;
}

int exfatfs_fsync(vnode* vp, int flags) {
    denode* dep = VTODE(vp);
    int err = ukdev_sync(dep->de_pmp->pm_devvp, (flags & FSYNC_WAIT) != 0);
    if (!(flags & FSYNC_DATAONLY)) {
        int e = deupdat(dep, (flags & FSYNC_WAIT) ? 1 : 0);
        if (e)
            return e;
    }
    if (flags & FSYNC_CACHE) {
        int e = ukdev_cachesync(dep->de_pmp->pm_devvp);
        if (!err)
            err = e;
    }
    return err;
}

int exfatfs_bmap(vnode* vp, uint64_t bn, ukdev** devp, int64_t* bnp, int* runp) {
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    if (devp)
        *devp = pmp->pm_devvp;
    if (!bnp)
        return 0;
    uint32_t cn;
    int err = pcbmap(dep, static_cast<uint32_t>(bn), bnp, &cn, nullptr);
    if (err)
        return err;
    if (!runp)
        return 0;
    if (de_nofat(dep)) {
        uint64_t last = (dep->de_DataLength - 1) >> pmp->pm_cnshift;
        *runp = static_cast<int>(last > bn ? last - bn : 0);
        return 0;
    }
    *runp = 0;
    if (pmp->pm_bpcluster > 65535)
        return 0;
    fatcache saved[FC_SIZE];
    std::memcpy(saved, dep->de_fc, sizeof saved);
    uint64_t limit = std::min<uint64_t>(pmp->pm_maxcluster - bn, 65536 / pmp->pm_bpcluster - 1);
    for (uint64_t k = 1; k <= limit; ++k) {
        uint32_t next;
        if (pcbmap(dep, static_cast<uint32_t>(bn + k), nullptr, &next, nullptr) != 0 || next != cn + k)
            break;
        ++*runp;
    }
    std::memcpy(dep->de_fc, saved, sizeof saved);
    return 0;
}

int exfatfs_strategy(vnode* vp, buf* bp) {
    if (vp->v_type == VBLK) {
        // The module makes no device nodes: a call on one is a fault of the caller.
        std::fprintf(stderr, "exfatfs_strategy: spec\n");
        std::abort();
    }
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    if (bp->b_blkno == bp->b_lblkno) {
        uint64_t off = static_cast<uint64_t>(bp->b_lblkno) * 512;
        int64_t bn = -1;
        int err = pcbmap(dep, static_cast<uint32_t>(off >> pmp->pm_cnshift), &bn, nullptr, nullptr);
        bp->b_blkno = err ? -1 : bn + static_cast<int64_t>((off & pmp->pm_crbomask) / 512);
        if (bp->b_blkno == -1) {
            // Nothing on the medium backs this block: it reads as zeros.
            std::memset(bp->b_data, 0, bp->b_bcount);
            bp->b_resid = 0;
            bp->b_error = err;
            return err;
        }
    }
    return ukdev_strategy(pmp->pm_devvp, bp);
}

int exfatfs_advlock(vnode* vp, const void* owner, int op, uk_flock* fl, int flags) {
    denode* dep = VTODE(vp);
    (void)flags;
    return lf_advlock(reinterpret_cast<uk_lockf**>(&dep->de_lockf), dep->de_DataLength, op, fl, owner,
                      fl->l_pid);
}

int exfatfs_pathconf(vnode*, int name, long* retval) {
    switch (name) {
    case PC_LINK_MAX: *retval = 1; return 0;
    case PC_NAME_MAX: *retval = 255; return 0;
    case PC_PATH_MAX: *retval = 1024; return 0;
    case PC_CHOWN_RESTRICTED: *retval = 1; return 0;
    case PC_NO_TRUNC: *retval = 0; return 0;
    case PC_SYNC_IO: *retval = 1; return 0;
    case PC_FILESIZEBITS: *retval = 32; return 0;
    default: return EINVAL;
    }
}

std::string exfatfs_print(vnode* vp) {
    denode* dep = VTODE(vp);
    char line[160];
    std::snprintf(line, sizeof line, "tag VT_MSDOSFS, startcluster %ld, dircluster %ld, diroffset %ld  dev %d, %d \n",
                  static_cast<long>(dep->de_StartCluster), static_cast<long>(dep->de_dirclust),
                  static_cast<long>(dep->de_diroffset), static_cast<int>(dep->de_dev >> 8),
                  static_cast<int>(dep->de_dev & 0xff));
    return line;
}

int exfatfs_readlink(vnode*) { return EINVAL; }
int exfatfs_symlink(vnode*) { return UK_EOPNOTSUPP; }
int exfatfs_link(vnode*) { return UK_EOPNOTSUPP; }
int exfatfs_mknod(vnode*) { return EINVAL; }
