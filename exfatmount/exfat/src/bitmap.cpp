// The allocation bitmap: discovery, bit access through one buffered sector, free and erase-block
// counting, the four placement policies, the erase-block allocator, and the VolumeDirty flag.
#include <exfat/exfatfs.h>

#include <sys/time.h>

#include <cstdio>
#include <cstring>

namespace {

long default_usec() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return tv.tv_usec;
}
// The clock sits behind a pointer so that exfatfs_set_usec_hook can replace it; policy_start calls
// it to seed a search that has no preferred cluster.
long (*g_usec)() = default_usec;

// Carries the request into bitmap_visit and the result back out: activefat and checkroot are set
// by the caller before the root walk, the rest is filled from the first matching entry.
struct BitmapFound {
    uint32_t activefat;
    bool checkroot;
    bool found = false;
    uint32_t id = 0, cluster = 0;
    uint64_t length = 0;
};

int bitmap_visit(void* ctx, uint8_t* slot, buf*, uint32_t, uint32_t) {
    auto* f = static_cast<BitmapFound*>(ctx);
    if (slot[0] == EXFAT_ENTRY_EOD)
        return 1;
    if (exfatfs_classify(slot[0]) == EXFAT_ENTRY_BITMAP) {
        // Bit 0 of the flags byte tells which FAT the bitmap belongs to, so a volume with two
        // bitmaps yields the one that goes with the active FAT.
        if ((slot[1] & 1) != f->activefat)
            return 0;
        // The first match wins; a later matching entry leaves the recorded values alone.
        if (!f->found) {
            f->found = true;
            f->id = slot[1] & 1;
            f->cluster = le32(slot + 20);
            f->length = le64(slot + 24);
        }
        // With checkroot set the callback returns 0 even after a match, so the visit goes on over
        // the entries behind the bitmap entry instead of ending here.
        if (!f->checkroot)
            return 1;
    }
    return 0;
}

// Device sector of the bitmap sector holding bit b, or -1 when the table does not reach it.
int64_t bitmap_sector(exfatfsmount* pmp, uint64_t b, uint32_t* byteoff) {
    // The bitmap may lie in scattered clusters, so the bit number is split into a table index, a
    // sector within that cluster and a byte within that sector. With 4096-byte clusters and
    // 512-byte sectors, bit 5000 gives index 0, sector 1 (5000 / 4096) and byte 113 (904 / 8).
    uint64_t bits_per_cluster = pmp->pm_bpcluster * 8;
    uint64_t idx = b / bits_per_cluster;
    if (idx >= pmp->pm_BitmapClusters.size())
        return -1;
    uint64_t sec = (b % bits_per_cluster) / (static_cast<uint64_t>(pmp->pm_BytesPerSec) * 8);
    *byteoff = static_cast<uint32_t>((b % (static_cast<uint64_t>(pmp->pm_BytesPerSec) * 8)) / 8);
    return static_cast<int64_t>(cntosec(pmp, pmp->pm_BitmapClusters[idx]) + sec);
}

// Reads the 32-bit bitmap word w (clusters 2 + 32w ...); bits past the highest cluster read as used.
int bitmap_word(exfatfsmount* pmp, uint64_t w, uint32_t* word) {
    // The bitmap found at mount is tied to one FAT. If the active FAT is another one, its bits
    // describe the wrong allocation state, so the access is refused.
    if (pmp->pm_BitmapId != pmp->pm_ActiveFat) {
        std::printf("BitmapIdentifier does NOT match ActiveFat.\n");
        return EINVAL;
    }
    uint32_t byteoff;
    int64_t sec = bitmap_sector(pmp, w * 32, &byteoff);
    if (sec < 0)
        return EINVAL;
    // pm_allocbitmap_sec names the one sector that may hold unflushed changes. Moving to another
    // sector goes through the flush first, or the dirty flag would end up describing the wrong
    // sector.
    if (pmp->pm_allocbitmap_sec != sec) {
        int err = flush_and_read_allocationbitmap_entry(pmp, static_cast<uint64_t>(sec), pmp->pm_BytesPerSec);
        if (err)
            return err;
    }
    buf* bp;
    int err = bread(pmp->pm_devvp, de_sec2blk(pmp, static_cast<uint64_t>(sec)), pmp->pm_BytesPerSec, &bp);
    if (err)
        return err;
    uint32_t v = le32(bp->b_data + byteoff);
    brelse(bp, 0);
    uint64_t first = 2 + w * 32;
    if (first + 31 > pmp->pm_maxcluster) {
        // The result is the number of bits in this word that stand for real clusters. With
        // pm_maxcluster 41 and w 1, first is 34 and valid is 8, so bits 8 to 31 are forced to
        // used; a word wholly past the end gets valid 0 and reads as all ones.
        uint64_t valid = pmp->pm_maxcluster >= first ? pmp->pm_maxcluster - first + 1 : 0;
        v |= valid >= 32 ? 0 : ~((1u << valid) - 1);
    }
    *word = v;
    return 0;
}

// Rounds a cluster count up to whole erase blocks: 100 with an erase block of 64 becomes 128, and
// 0 stays 0. The sum is done in 64 bits and capped, so a huge request becomes an unreachable run
// length rather than wrapping to a small one.
uint32_t roundup_eb(const exfatfsmount* pmp, uint64_t n) {
    uint64_t e = pmp->pm_EBsize;
    uint64_t r = (n + e - 1) / e * e;
    return r > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(r);
}

// Scrambles the seed with one step of a linear congruential generator and folds it into the range
// 2 to pm_maxcluster - count, so that a run of count clusters fits behind the start. With
// pm_maxcluster 1001, count 1 and seed 0, the modulus is 999, 12345 % 999 is 357 and the start is
// 359.
uint32_t random_start(const exfatfsmount* pmp, uint32_t seed, uint32_t count) {
    // The modulus is at least 1: a request for the whole volume or more starts at cluster 2.
    int64_t mod = static_cast<int64_t>(pmp->pm_maxcluster) - 1 - static_cast<int64_t>(count);
    if (mod < 1)
        mod = 1;
    // The product is taken in 64 bits, so it does not wrap for a 32-bit seed.
    uint64_t v = (static_cast<uint64_t>(seed) * 1103515245ull + 12345ull) % static_cast<uint64_t>(mod);
    return static_cast<uint32_t>(v + 2);
}

// Picks the cluster where a search begins. ebscan tells clusteralloc whether to step by erase
// blocks or by clusters; eb_aligned_clusteralloc ignores it, since its search is aligned in either
// case.
uint32_t policy_start(exfatfsmount* pmp, uint32_t pref, uint32_t count, bool* ebscan) {
    // A preferred cluster doubles as the seed, so under the random policies the same preference
    // and count lead to the same start. The clock is read just for requests without a preference.
    uint32_t seed = pref;
    if (!pref) {
        uint32_t s = static_cast<uint32_t>(g_usec());
        seed = s | (s >> 10);
    }
    *ebscan = false;
    switch (pmp->pm_alloc_policy) {
    case EXFAT_ALLOC_R:
        return random_start(pmp, seed, count);
    case EXFAT_ALLOC_FF_EB:
        // Once an allocation has left a next-free position, the search resumes there cluster by
        // cluster. The erase-block scan is used while that position is still 0.
        if (pmp->pm_nxtfree)
            return pmp->pm_nxtfree;
        *ebscan = true;
        // This is the first cluster of the second erase block. The first block is left to the
        // second pass of clusteralloc, which starts again at cluster 2.
        return pmp->pm_EBsize + 2;
    case EXFAT_ALLOC_R_EB:
        *ebscan = true;
        return exfatfs_ebstart(pmp, random_start(pmp, seed, count));
    case EXFAT_ALLOC_FF:
    default:
        return pmp->pm_nxtfree ? pmp->pm_nxtfree : 2;
    }
}

// State shared by the passes of one clusteralloc call. seen separates a volume with some free
// cluster from a full one, best_c and best_n keep the longest run that was too short, and taken
// with take_c marks a run that covers the request.
struct Search {
    uint32_t count;
    bool seen = false;
    uint32_t best_c = 0, best_n = 0;
    bool taken = false;
    uint32_t take_c = 0;
};

// Cluster-granular scan of [from, to): whole used words are skipped; a run covering the count is
// taken at once, else the longest (strictly longer replaces) is remembered.
int scan_clusters(exfatfsmount* pmp, uint64_t from, uint64_t to, Search* s) {
    uint64_t pos = from;
    while (pos < to && pos <= pmp->pm_maxcluster) {
        // Bit 0 of word 0 stands for cluster 2, hence the subtraction; from must therefore be at
        // least 2.
        uint64_t w = (pos - 2) / 32;
        uint32_t word;
        int err = bitmap_word(pmp, w, &word);
        if (err)
            return err;
        // Clusters before pos in the same word were already looked at or lie outside the range, so
        // they are masked as used. At pos 37 the word is 1 and below is 3, which hides clusters 34
        // to 36.
        uint32_t below = static_cast<uint32_t>((pos - 2) % 32);
        if (below)
            word |= (1u << below) - 1;
        if (word == 0xFFFFFFFFu) {
            pos = 2 + (w + 1) * 32;
            continue;
        }
        // The lowest zero bit is the next free cluster. The all-ones case has been skipped above,
        // which matters because __builtin_ctz is undefined for 0.
        uint64_t c = 2 + w * 32 + static_cast<uint64_t>(__builtin_ctz(~word));
        if (c >= to)
            break;
        s->seen = true;
        // The run is measured up to the requested count and may reach past to; that bound limits
        // where a run starts, not where it ends.
        uint32_t run = exfatfs_chainlength(pmp, static_cast<uint32_t>(c), s->count);
        if (run >= s->count) {
            s->taken = true;
            s->take_c = static_cast<uint32_t>(c);
            return 0;
        }
        if (run > s->best_n) {
            s->best_n = run;
            s->best_c = static_cast<uint32_t>(c);
        }
        // A run of 0 comes back when the bit test inside exfatfs_chainlength fails. Stepping by 1
        // then keeps the loop moving.
        pos = c + (run ? run : 1);
    }
    return 0;
}

} // namespace

// A null hook restores the system clock. A fixed hook makes the random placement policies
// repeatable.
void exfatfs_set_usec_hook(long (*hook)()) { g_usec = hook ? hook : default_usec; }

// Rounds a cluster down to the first cluster of its erase block. Blocks are counted from cluster
// 2, so with a size of 64 they begin at 2, 66, 130, and cluster 100 maps to 66. cn must be at
// least 2, because the subtraction is unsigned.
uint32_t exfatfs_ebstart(const exfatfsmount* pmp, uint32_t cn) {
    uint32_t e = pmp->pm_EBsize;
    return e * ((cn - 2) / e) + 2;
}

// Finds the bitmap entry for the active FAT by walking the root directory, checks it, stores its
// position and length in the mount, and for a writable mount builds the table of bitmap clusters
// that bitmap_sector looks up. It has to run before the bit access functions can reach a sector.
int searchallocationbitmap(exfatfsmount* pmp, uint32_t argflags) {
    BitmapFound f;
    f.activefat = pmp->pm_ActiveFat;
    f.checkroot = argflags & MSDOSFSMNT_CHECKROOT;
    int err = exfatfs_walkroot(pmp, bitmap_visit, &f);
    // A broken root chain is an error here just when the bitmap had not been found before the
    // break.
    if (err == -1 && !f.found) {
        std::printf("Root directory has an invalid cluster chain\n");
        return EINVAL;
    }
    if (err > 0)
        return err;
    if (!f.found) {
        std::printf("NO allocation bitmapin root.\n");
        return EINVAL;
    }
    // The bitmap must hold a bit for every cluster and start inside the cluster heap.
    if (f.cluster < CLUST_FIRST || f.cluster > pmp->pm_maxcluster || f.length < (pmp->pm_ClusterCount + 7) / 8) {
        std::printf("allocation bitmap entry is invalid.\n");
        return EINVAL;
    }
    pmp->pm_BitmapId = f.id;
    pmp->pm_BitmapCluster = f.cluster;
    pmp->pm_BitmapLength = f.length;
    // A read-only mount stops before the table is built. Counting in readallocationbitmap still
    // works, as it follows the FAT from pm_BitmapCluster and does not use the table.
    if (pmp->pm_flags & MSDOSFSMNT_RONLY)
        return 0;
    // One table slot per bitmap cluster. With 4096-byte clusters a slot covers 32768 bits;
    // pm_maxcluster 100001 gives 99999 / 32768 = 3, plus 1 makes 4 slots.
    uint64_t n = ((pmp->pm_maxcluster - 2) / (pmp->pm_bpcluster * 8)) + 1;
    pmp->pm_BitmapClusters.assign(n, 0);
    pmp->pm_BitmapClusters[0] = f.cluster;
    for (uint64_t i = 1; i < n; ++i) {
        uint32_t next;
        err = fatentry(FAT_GET, pmp, pmp->pm_BitmapClusters[i - 1], &next, 0);
        if (err || next < CLUST_FIRST || next > pmp->pm_maxcluster) {
            std::printf("allocation bitmap's fat cluster chain is invalid.\n");
            // A half-filled table would send bit accesses to cluster 0. Emptied, it makes
            // bitmap_sector return -1 and the callers fail with EINVAL.
            pmp->pm_BitmapClusters.clear();
            return EINVAL;
        }
        pmp->pm_BitmapClusters[i] = next;
    }
    return 0;
}

// Writes out the buffered bitmap sector if it holds changes. Bit changes gather in this one
// sector, so a caller that alters bits must end with this call, as chainalloc and freenofatchain
// do.
int flush_allocationbitmap_entry(exfatfsmount* pmp) {
    if (!pmp->pm_allocbitmap_dirty)
        return 0;
    if (pmp->pm_allocbitmap_sec < 0) {
        std::printf("updateallocbitmaps: allocbitmap_bp is NULL.\n");
        return EINVAL;
    }
    buf* bp;
    int err = bread(pmp->pm_devvp, de_sec2blk(pmp, static_cast<uint64_t>(pmp->pm_allocbitmap_sec)),
                    pmp->pm_BytesPerSec, &bp);
    if (err)
        return err;
    err = updatefats(pmp, bp);
    // The sector is forgotten even when updatefats fails: the error is reported once, and the next
    // bit access selects its sector anew.
    pmp->pm_allocbitmap_dirty = false;
    pmp->pm_allocbitmap_sec = -1;
    return err;
}

// Makes the given sector the current one after flushing the previous one. If the flush fails the
// new sector is not selected.
int flush_and_read_allocationbitmap_entry(exfatfsmount* pmp, uint64_t sector, uint32_t len) {
    int err = flush_allocationbitmap_entry(pmp);
    if (err)
        return err;
    buf* bp;
    err = bread(pmp->pm_devvp, de_sec2blk(pmp, sector), len, &bp);
    if (err) {
        pmp->pm_allocbitmap_sec = -1;
        return err;
    }
    // The buffer is released at once: the read proves that the sector is readable, and the callers
    // fetch it again through bread when they need its bytes.
    brelse(bp, 0);
    pmp->pm_allocbitmap_sec = static_cast<int64_t>(sector);
    return 0;
}

// Tests, sets or clears the bit of one cluster. BITMAP_TEST takes precedence over the other two
// and changes nothing, and BITMAP_CLEAR comes before BITMAP_SET. The free-cluster counters are
// left to the callers, and a change is not written through until the sector is flushed.
int allocationbitmapentry(int op, exfatfsmount* pmp, uint32_t cn, uint32_t* inuse) {
    if (cn < CLUST_FIRST || cn > pmp->pm_maxcluster)
        return EINVAL;
    if (pmp->pm_BitmapId != pmp->pm_ActiveFat) {
        std::printf("BitmapIdentifier does NOT match ActiveFat.\n");
        return EINVAL;
    }
    uint64_t b = cn - 2;
    uint32_t byteoff;
    int64_t sec = bitmap_sector(pmp, b, &byteoff);
    if (sec < 0)
        return EINVAL;
    if (pmp->pm_allocbitmap_sec != sec) {
        int err = flush_and_read_allocationbitmap_entry(pmp, static_cast<uint64_t>(sec), pmp->pm_BytesPerSec);
        if (err)
            return err;
        if (pmp->pm_allocbitmap_sec < 0) {
            std::printf("allocationbitmapentry: allocbitmap_bp is NULL !\n");
            return EINVAL;
        }
    }
    buf* bp;
    int err = bread(pmp->pm_devvp, de_sec2blk(pmp, static_cast<uint64_t>(sec)), pmp->pm_BytesPerSec, &bp);
    if (err)
        return err;
    // Bits run from the low end of each byte. Cluster 13 is bit 11, so it sits in byte 1 with mask
    // 0x08.
    uint8_t mask = static_cast<uint8_t>(1u << (b % 8));
    if (op & BITMAP_TEST) {
        if (inuse)
            *inuse = (bp->b_data[byteoff] & mask) ? 1 : 0;
        brelse(bp, 0);
        return 0;
    }
    if (op & BITMAP_CLEAR)
        bp->b_data[byteoff] &= static_cast<uint8_t>(~mask);
    else if (op & BITMAP_SET)
        bp->b_data[byteoff] |= mask;
    bdwrite(bp); // stays in the cache; the flush applies the table write rule
    pmp->pm_allocbitmap_dirty = true;
    pmp->pm_fmod = 1;
    return 0;
}

// Recounts the free clusters, and with EXFATFSMNT_COUNTFREE_EB also the clusters in wholly free
// erase blocks, by reading the entire bitmap in blocks of up to pm_iosize. The counters in the
// mount are replaced at the end, so an error return leaves the old values.
int readallocationbitmap(exfatfsmount* pmp) {
    if (pmp->pm_BitmapId != pmp->pm_ActiveFat) {
        std::printf("BitmapIdentifier does NOT match ActiveFat.\n");
        return EINVAL;
    }
    // Pending bit changes go out first, so that the count works from a flushed bitmap.
    int err = flush_allocationbitmap_entry(pmp);
    if (err)
        return err;
    const bool eb = pmp->pm_flags & EXFATFSMNT_COUNTFREE_EB;
    const uint32_t E = pmp->pm_EBsize;
    uint64_t freecnt = 0, freeeb = 0;
    uint64_t readlen = pmp->pm_iosize;
    // A bitmap shorter than one I/O block is read in whole sectors: 1000 bytes with 512-byte
    // sectors become 1024.
    if (pmp->pm_BitmapLength < readlen)
        readlen = (pmp->pm_BitmapLength + pmp->pm_BytesPerSec - 1) / pmp->pm_BytesPerSec * pmp->pm_BytesPerSec;
    if (readlen == 0)
        readlen = pmp->pm_BytesPerSec;
    uint32_t cn = pmp->pm_BitmapCluster;
    uint64_t processed = 0, visited = 0;
    uint64_t ebbits = 0;
    bool ebany = false;
    while (processed < pmp->pm_ClusterCount) {
        if (cn < CLUST_FIRST || cn > pmp->pm_maxcluster || ++visited > pmp->pm_ClusterCount) {
            if (visited <= 1)
                break; // an invalid first cluster: nothing to count
            return EIO;
        }
        for (uint64_t off = 0; off < pmp->pm_bpcluster && processed < pmp->pm_ClusterCount; off += readlen) {
            buf* bp;
            err = bread(pmp->pm_devvp, cntobn(pmp, cn) + static_cast<int64_t>(off / 512), static_cast<uint32_t>(readlen),
                        &bp);
            if (err)
                return err;
            for (uint64_t i = 0; i + 4 <= readlen && processed < pmp->pm_ClusterCount; i += 4) {
                uint32_t word = le32(bp->b_data + i);
                // The last word may be partly used. Bits past the cluster count are masked out of
                // both the popcount and the erase-block test, so padding does not count as free.
                uint64_t nbits = pmp->pm_ClusterCount - processed;
                if (nbits > 32)
                    nbits = 32;
                uint32_t valid = nbits == 32 ? 0xFFFFFFFFu : ((1u << nbits) - 1);
                uint32_t used = word & valid;
                freecnt += nbits - static_cast<uint64_t>(__builtin_popcount(used));
                if (eb) {
                    // A large erase block spans several words, so its state is gathered across
                    // them and judged when ebbits reaches E. This relies on E being a multiple of
                    // 32. A shorter block at the end of the volume does not reach E and is not
                    // counted.
                    if (E >= 32) {
                        ebbits += nbits;
                        ebany |= used != 0;
                        // The counter is kept in clusters, so a free block adds E and not 1.
                        if (ebbits == E) {
                            if (!ebany)
                                freeeb += E;
                            ebbits = 0;
                            ebany = false;
                        }
                    } else {
                        // Small erase blocks fit inside one word, given that E divides 32. With E
                        // 8 and used 0x0000FF00, groups 0, 2 and 3 are free and add 24.
                        uint32_t gmask = (1u << E) - 1;
                        for (uint64_t g = 0; g + E <= nbits; g += E)
                            if (((used >> g) & gmask) == 0)
                                freeeb += E;
                    }
                }
                processed += nbits;
            }
            brelse(bp, 0);
        }
        if (processed < pmp->pm_ClusterCount) {
            uint32_t next;
            err = fatentry(FAT_GET, pmp, cn, &next, 0);
            if (err)
                return err;
            cn = next;
        }
    }
    pmp->pm_freeclustercount = freecnt;
    if (eb)
        pmp->pm_freeclustercountEB = freeeb;
    return 0;
}

// Counts free clusters from start, stopping at limit, at the end of the volume or at the first
// used cluster. A failed bit test counts as used, so callers see a shorter run and no error code.
// The cluster number is kept in 64 bits so that it cannot wrap past the end check.
uint32_t exfatfs_chainlength(exfatfsmount* pmp, uint32_t start, uint32_t limit) {
    uint32_t n = 0;
    while (n < limit) {
        uint64_t cn = static_cast<uint64_t>(start) + n;
        if (cn > pmp->pm_maxcluster)
            break;
        uint32_t inuse = 1;
        if (allocationbitmapentry(BITMAP_TEST, pmp, static_cast<uint32_t>(cn), &inuse) != 0 || inuse)
            break;
        ++n;
    }
    return n;
}

// Commits a run that the caller has already found to be free: sets the bits, flushes them, writes
// the FAT chain unless nofat is set, then updates the counters and the next-free hint. fillwith
// goes to fatchain with the run, and the allocators pass CLUST_EOFE for it.
int chainalloc(exfatfsmount* pmp, uint32_t start, uint32_t count, uint32_t fillwith, uint32_t* retcluster,
               uint32_t* got, int nofat) {
    const bool eb = pmp->pm_flags & EXFATFSMNT_COUNTFREE_EB;
    const uint32_t E = pmp->pm_EBsize;
    // Erase blocks the run takes out of the free erase-block count: those entirely free before it.
    uint64_t freeebs = 0;
    // This has to be counted before the bits are set, since afterwards no touched block is
    // entirely free. With E 64, a run from 100 to 149 touches the blocks at 66 and 130; if both
    // were free, 128 clusters leave the erase-block count although 50 are allocated.
    if (eb && count > 0) {
        for (uint64_t s = exfatfs_ebstart(pmp, start); s <= static_cast<uint64_t>(start) + count - 1; s += E)
            if (exfatfs_chainlength(pmp, static_cast<uint32_t>(s), E) == E)
                ++freeebs;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int err = allocationbitmapentry(BITMAP_SET, pmp, start + i, nullptr);
        if (err) {
            // Undoes the bits and counter steps made so far, so a failed run does not keep part of
            // its clusters marked.
            for (uint32_t j = 0; j < i; ++j) {
                allocationbitmapentry(BITMAP_CLEAR, pmp, start + j, nullptr);
                // The value 0xFFFFFFFF means that the free count is not known; it is left as it
                // is, not stepped.
                if (pmp->pm_freeclustercount != 0xFFFFFFFF)
                    ++pmp->pm_freeclustercount;
            }
            flush_allocationbitmap_entry(pmp);
            return err;
        }
        if (pmp->pm_freeclustercount != 0xFFFFFFFF)
            --pmp->pm_freeclustercount;
    }
    int err = flush_allocationbitmap_entry(pmp);
    if (err)
        return err;
    // A file kept as one contiguous run is described by its start and length, so it needs no FAT
    // entries.
    if (!nofat) {
        err = fatchain(pmp, start, count, fillwith);
        if (err)
            return err;
    }
    if (eb) {
        uint64_t sub = freeebs * E;
        pmp->pm_freeclustercountEB = pmp->pm_freeclustercountEB > sub ? pmp->pm_freeclustercountEB - sub : 0;
    }
    if (retcluster)
        *retcluster = start;
    if (got)
        *got = count;
    // The hint may become pm_maxcluster + 1 after a run at the very end. The searches cope with
    // that: the first pass finds nothing to scan and the second covers the volume from cluster 2.
    if (pmp->pm_alloc_policy == EXFAT_ALLOC_FF || pmp->pm_alloc_policy == EXFAT_ALLOC_FF_EB)
        pmp->pm_nxtfree = start + count;
    return 0;
}

// Allocates up to count clusters in one run. It tries the run at start, then searches from the
// policy's position, then searches the rest. If no run covers the request it settles for a shorter
// one, so callers must read got and ask again for the remainder.
int clusteralloc(exfatfsmount* pmp, uint32_t start, uint32_t count, uint32_t* retcluster, uint32_t* got,
                 int contiguous) {
    if (count == 0)
        return EINVAL;
    uint32_t prefrun = 0;
    if (start) {
        prefrun = exfatfs_chainlength(pmp, start, count);
        if (prefrun >= count)
            return chainalloc(pmp, start, count, CLUST_EOFE, retcluster, got, contiguous);
    }
    // A run found elsewhere than at a given start cannot extend a contiguous file, so it is linked
    // in the FAT. Without a start the run stands alone and can go without a chain.
    const int searchnofat = start ? 0 : 1;
    bool ebscan;
    uint32_t pos0 = policy_start(pmp, start, count, &ebscan);
    Search s;
    s.count = count;
    s.seen = prefrun > 0;
    int err;
    if (!ebscan) {
        err = scan_clusters(pmp, pos0, static_cast<uint64_t>(pmp->pm_maxcluster) + 1, &s);
        if (err)
            return err;
    } else {
        const uint32_t E = pmp->pm_EBsize;
        // A candidate must offer whole erase blocks: a request for 100 with E 64 needs 128 free
        // clusters from a block start, though 100 are then taken.
        const uint32_t n = roundup_eb(pmp, count);
        for (uint64_t pos = pos0; pos <= pmp->pm_maxcluster && !s.taken;) {
            uint32_t inuse = 1;
            err = allocationbitmapentry(BITMAP_TEST, pmp, static_cast<uint32_t>(pos), &inuse);
            if (err)
                return err;
            // A block whose first cluster is used is passed over whole. Free space further inside
            // it is found later by the cluster scan.
            if (inuse) {
                pos += E;
                continue;
            }
            s.seen = true;
            uint32_t run = exfatfs_chainlength(pmp, static_cast<uint32_t>(pos), n);
            if (run >= n) {
                s.taken = true;
                s.take_c = static_cast<uint32_t>(pos);
                break;
            }
            // Moves to the next block start behind the run. A run of 70 with E 64 advances by 128,
            // past the block holding the used cluster.
            pos += roundup_eb(pmp, run);
        }
    }
    if (s.taken)
        return chainalloc(pmp, s.take_c, count, CLUST_EOFE, retcluster, got, searchnofat);
    // After a cluster scan just the part before pos0 is left. After an erase-block scan the whole
    // volume is scanned again, because that scan skipped blocks that were partly free.
    uint64_t end2 = ebscan ? static_cast<uint64_t>(pmp->pm_maxcluster) + 1 : pos0;
    err = scan_clusters(pmp, 2, end2, &s);
    if (err)
        return err;
    if (s.taken)
        return chainalloc(pmp, s.take_c, count, CLUST_EOFE, retcluster, got, searchnofat);
    if (!s.seen)
        return ENOSPC;
    // Among runs that are too short, the one at start is preferred even over a longer one, since
    // it keeps the file's clusters adjacent.
    if (prefrun > 0)
        return chainalloc(pmp, start, prefrun, CLUST_EOFE, retcluster, got, contiguous);
    if (s.best_n == 0)
        return ENOSPC;
    return chainalloc(pmp, s.best_c, s.best_n, CLUST_EOFE, retcluster, got, searchnofat);
}

// Variant of clusteralloc that keeps new data on erase-block boundaries. It may finish the block
// that start lies in, but beyond that it hands out space from wholly free blocks, so it can return
// ENOSPC while scattered clusters are still free.
int eb_aligned_clusteralloc(exfatfsmount* pmp, uint32_t start, uint32_t count, uint32_t* retcluster,
                            uint32_t* got, int contiguous) {
    if (count == 0)
        return EINVAL;
    const uint32_t E = pmp->pm_EBsize;
    // L is the first cluster of the last erase block, and partial tells that the volume ends
    // inside that block.
    const uint32_t L = exfatfs_ebstart(pmp, static_cast<uint32_t>(pmp->pm_maxcluster));
    const bool partial = pmp->pm_ClusterCount % E != 0;
    if (start && start >= CLUST_FIRST && start <= pmp->pm_maxcluster) {
        uint32_t p = start;
        uint32_t s = exfatfs_ebstart(pmp, p);
        // r is the number of clusters from p to the end of its erase block. With E 64 and p 100, s
        // is 66 and r is 30.
        uint32_t r = s + E - p;
        if (!(partial && p == L)) {
            uint32_t run = exfatfs_chainlength(pmp, p, r);
            if (run == 0) {
                if (p != s)
                    std::printf("Warning: Allocated cluster is found in erase block.\n");
            } else if (count <= r) {
                if (run >= count)
                    return chainalloc(pmp, p, count, CLUST_EOFE, retcluster, got, contiguous);
                std::printf("Warning: Allocated cluster is found in erase block.\n");
                return chainalloc(pmp, p, run, CLUST_EOFE, retcluster, got, contiguous);
            } else {
                if (run < r) {
                    std::printf("Warning: Allocated cluster is found in erase block.\n");
                    return chainalloc(pmp, p, run, CLUST_EOFE, retcluster, got, contiguous);
                }
                // The request runs beyond the current block, so what follows must be whole free
                // blocks. For count 100 and r 30, the remaining 70 round up to 128 clusters from s
                // + E.
                uint32_t n2 = roundup_eb(pmp, count - r);
                uint32_t run2 = static_cast<uint64_t>(s) + E <= pmp->pm_maxcluster
                                    ? exfatfs_chainlength(pmp, s + E, n2)
                                    : 0;
                if (run2 >= n2)
                    return chainalloc(pmp, p, count, CLUST_EOFE, retcluster, got, contiguous);
                // Takes the rest of this block and the whole free blocks behind it. With r 30 and
                // run2 70 that is 30 + 64 = 94 of 100; because run2 is below n2, the sum stays
                // below count.
                return chainalloc(pmp, p, r + run2 / E * E, CLUST_EOFE, retcluster, got, contiguous);
            }
        }
    }
    const int searchnofat = start ? 0 : 1;
    bool ebscan;
    uint32_t pos0 = policy_start(pmp, start, count, &ebscan);
    // The start is rounded down to a block boundary. A position past the end becomes the boundary
    // behind the last block, so the first pass is empty and the second covers the blocks before
    // it.
    pos0 = pos0 <= pmp->pm_maxcluster ? exfatfs_ebstart(pmp, pos0) : exfatfs_ebstart(pmp, static_cast<uint32_t>(pmp->pm_maxcluster)) + E;
    const uint32_t n = roundup_eb(pmp, count);
    // The first pass leaves out a partial last block, since it cannot supply E clusters. The value
    // 0 says that no full block exists, and the pass is skipped.
    uint64_t last1 = partial ? (L >= 2 + E ? L - E : 0) : L;
    uint32_t best_c = 0, best_n = 0;
    // Walks block starts and looks for n free clusters in a row. The two passes share best_c and
    // best_n, so the fallback is chosen over both ranges.
    auto visit = [&](uint64_t from, uint64_t to, bool inclusive, bool* taken, uint32_t* take) -> int {
        for (uint64_t pos = from; inclusive ? pos <= to : pos < to;) {
            if (pos > pmp->pm_maxcluster)
                break;
            uint32_t inuse = 1;
            int err = allocationbitmapentry(BITMAP_TEST, pmp, static_cast<uint32_t>(pos), &inuse);
            if (err)
                return err;
            if (inuse) {
                pos += E;
                continue;
            }
            uint32_t run = exfatfs_chainlength(pmp, static_cast<uint32_t>(pos), n);
            if (run >= n) {
                *taken = true;
                *take = static_cast<uint32_t>(pos);
                return 0;
            }
            // A short run counts by its whole blocks: 150 free clusters with E 64 are worth 128.
            // On a tie the later run replaces the earlier one, unlike in scan_clusters.
            uint32_t cand = run / E * E;
            if (cand >= best_n) {
                best_n = cand;
                best_c = static_cast<uint32_t>(pos);
            }
            pos += roundup_eb(pmp, run);
        }
        return 0;
    };
    bool taken = false;
    uint32_t take = 0;
    int err = 0;
    if (last1 >= 2)
        err = visit(pos0, last1, true, &taken, &take);
    if (!err && !taken)
        err = visit(2, pos0, false, &taken, &take);
    if (err)
        return err;
    if (taken)
        return chainalloc(pmp, take, count, CLUST_EOFE, retcluster, got, searchnofat);
    // Candidates worth no whole block leave best_n at 0, which ends here as a full volume.
    if (best_n == 0)
        return ENOSPC;
    return chainalloc(pmp, best_c, best_n, CLUST_EOFE, retcluster, got, searchnofat);
}

// Frees count consecutive clusters of a file that has no FAT chain. Nothing in the FAT is read or
// changed; the range comes entirely from the caller.
int freenofatchain(exfatfsmount* pmp, uint32_t start, uint32_t count) {
    const bool eb = pmp->pm_flags & EXFATFSMNT_COUNTFREE_EB;
    const uint32_t E = pmp->pm_EBsize;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t c = static_cast<uint64_t>(start) + i;
        if (c < CLUST_FIRST || c > pmp->pm_maxcluster) {
            // Bits cleared before the bad cluster number stay cleared, so they are flushed before
            // the error goes back.
            flush_allocationbitmap_entry(pmp);
            std::printf("%s: fatchain is broken.\n", "freenofatchain");
            return EINVAL;
        }
        int err = allocationbitmapentry(BITMAP_CLEAR, pmp, static_cast<uint32_t>(c), nullptr);
        if (err) {
            flush_allocationbitmap_entry(pmp);
            return err;
        }
        if (pmp->pm_freeclustercount != 0xFFFFFFFF)
            ++pmp->pm_freeclustercount;
        // A block is examined once, after its last cluster within the range is cleared. Freeing
        // 100 to 140 with E 64 checks block 66 at cluster 129 and block 130 at cluster 140, and
        // adds E where the whole block is now free.
        if (eb && ((c - 2) % E == E - 1 || i == count - 1)) {
            uint32_t s = exfatfs_ebstart(pmp, static_cast<uint32_t>(c));
            if (exfatfs_chainlength(pmp, s, E) == E)
                pmp->pm_freeclustercountEB += E;
        }
    }
    return flush_allocationbitmap_entry(pmp);
}

// Sets or clears the VolumeDirty bit in the boot sector. dirty must be 0 or 1, because it is
// compared with the state kept in the mount to save a write that changes nothing.
int write_volumedirty(exfatfsmount* pmp, int dirty) {
    if (pmp->pm_flags & MSDOSFSMNT_RONLY)
        return EROFS;
    if (pmp->pm_volumedirty == static_cast<uint32_t>(dirty))
        return 0;
    buf* bp;
    int err = bread(pmp->pm_devvp, 0, 12u * pmp->pm_BytesPerSec, &bp);
    if (err)
        return err;
    // The flags are a 16-bit little-endian field at byte 106. Only the dirty bit is altered; the
    // other bits are written back as read.
    uint16_t flags = le16(bp->b_data + 106);
    if (dirty)
        flags |= VOLFLAG_VOLUMEDIRTY;
    else
        flags &= static_cast<uint16_t>(~VOLFLAG_VOLUMEDIRTY);
    put16(bp->b_data + 106, flags);
    pmp->pm_volumedirty = static_cast<uint32_t>(dirty);
    if (pmp->pm_mntflag & MNT_ASYNC) {
        bdwrite(bp);
        return 0;
    }
    return bwrite(bp);
}

// Keeps the volume marked dirty while counted operations are under way. An open for writing that
// begins takes the sum to 1 and sets the flag; a mkdir beginning meanwhile makes it 2 and writes
// nothing; the flag is cleared when both have ended.
int update_volumedirty(exfatfsmount* pmp, int type, int begin) {
    if ((type & 0x1f) == 0 || begin < 0 || begin > 1)
        return EINVAL;
    if (!(pmp->pm_flags & EXFATFSMNT_UPDATEDIRTY))
        return 0;
    uint32_t sum;
    {
        // The lock is held across the flag write as well. Otherwise one thread could clear the
        // flag on the medium just after another had counted a new operation.
        std::lock_guard<std::mutex> g(pmp->pm_dirtylock);
        int idx = type == VOLDIRTY_OPENWRITE ? 0 : type == VOLDIRTY_MKDIR ? 1 : type == VOLDIRTY_RENAME ? 2
                  : type == VOLDIRTY_ENTRY  ? 3
                                            : -1;
        if (idx >= 0) {
            if (begin)
                ++pmp->pm_dirtycnt[idx];
            else if (pmp->pm_dirtycnt[idx] > 0)
                --pmp->pm_dirtycnt[idx];
        }
        sum = pmp->pm_dirtycnt[0] + pmp->pm_dirtycnt[1] + pmp->pm_dirtycnt[2] + pmp->pm_dirtycnt[3];
        if (idx < 0) {
            // A combination only evaluates the sum: the flag is cleaned when nothing is counted.
            return sum == 0 ? write_volumedirty(pmp, 0) : 0;
        }
        if (begin && sum == 1)
            return write_volumedirty(pmp, 1);
        if (!begin && sum == 0)
            return write_volumedirty(pmp, 0);
    }
    return 0;
}
