// FAT access in 64 KiB blocks, cluster mapping with the per-node cache, chain freeing and file
// growth (contiguous files without FAT entries, switched to a chain when growth cannot stay
// contiguous).
#include <exfat/exfatfs.h>

#include <cstdio>
#include <cstring>
#include <vector>

// Maps a file's cluster indexes to disk clusters and keeps FAT, allocation bitmap and free counts
// in step as files grow or shrink. FAT reads and writes find their block through fatblock, and
// changed blocks leave through updatefats. The node carries the shared state: the de_fc slots, the
// known runs in de_runs and at most one pending link that is not in the FAT yet. pcbmap fills the
// first two as it walks, and extendfile needs the FC_LASTFC slot filled before it appends. Code
// that shortens or undoes a chain has to purge both caches, or pcbmap would go on returning
// clusters already given back.
exfatfs_fatstats exfatfs_fatstat;

// Takes the buffer over from the caller, which must not touch it afterwards. The write is
// synchronous only with MSDOSFS_WAITONFAT set and pm_openwritecnt at zero; otherwise it is
// delayed, and 0 then says nothing about the medium.
int updatefats(exfatfsmount* pmp, buf* bp) {
    if ((pmp->pm_flags & MSDOSFS_WAITONFAT) && pmp->pm_openwritecnt == 0)
        return bwrite(bp);
    bdwrite(bp);
    return 0;
}

// Turns a byte offset in the active FAT into the block to read, its size and the offset inside it.
// With 64 KiB blocks, cluster 20000 has offset 80000, so it lies in block 1 at byte 14464. Each
// output pointer may be null.
void fatblock(exfatfsmount* pmp, uint64_t ofs, int64_t* bnp, uint32_t* sizep, uint32_t* bop) {
    uint64_t k = ofs / pmp->pm_fatblocksize;
    uint64_t startsec = k * pmp->pm_fatblocksec;
    // The last block of the FAT may be short: with 200 FAT sectors and 128 per block, block 1
    // holds 72. Reading a full block there would run past the FAT.
    uint64_t secs = pmp->pm_FatLength - startsec;
    if (secs > pmp->pm_fatblocksec)
        secs = pmp->pm_fatblocksec;
    uint64_t sector = pmp->pm_FatOffset + pmp->pm_ActiveFat * pmp->pm_FatLength + startsec;
    if (bnp)
        *bnp = de_sec2blk(pmp, sector);
    if (sizep)
        *sizep = static_cast<uint32_t>(secs * pmp->pm_BytesPerSec);
    if (bop)
        *bop = static_cast<uint32_t>(ofs % pmp->pm_fatblocksize);
}

// Reads, sets or swaps one entry, depending on function. It sees just what the FAT holds, so a
// link still pending in a node does not show up here.
int fatentry(int function, exfatfsmount* pmp, uint32_t cn, uint32_t* oldcontents, uint32_t newcontents) {
    if (cn < CLUST_FIRST || cn > pmp->pm_maxcluster)
        return EINVAL;
    int64_t bn;
    uint32_t size, bo;
    fatblock(pmp, static_cast<uint64_t>(cn) * 4, &bn, &size, &bo);
    if (bo + 4 > size)
        return EIO;
    buf* bp;
    int err = bread(pmp->pm_devvp, bn, size, &bp);
    if (err)
        return err;
    if (function & FAT_GET)
        *oldcontents = le32(bp->b_data + bo);
    // The old value was copied out above, so FAT_GET with FAT_SET swaps the entry in one read.
    // updatefats releases the buffer on this path, hence the return before brelse.
    if (function & FAT_SET) {
        put32(bp->b_data + bo, newcontents);
        pmp->pm_fmod = 1;
        return updatefats(pmp, bp);
    }
    brelse(bp, 0);
    return 0;
}

// Links count consecutive clusters and puts fillwith in the last one. Start 10, count 3 and
// CLUST_EOFE give 10 to 11, 11 to 12, and 12 the end mark.
int fatchain(exfatfsmount* pmp, uint32_t start, uint32_t count, uint32_t fillwith) {
    // The sum is made in 64 bits so that a large count cannot wrap around and pass the range
    // check.
    if (start < CLUST_FIRST || static_cast<uint64_t>(start) + count - 1 > pmp->pm_maxcluster)
        return EINVAL;
    pmp->pm_fmod = 1;
    while (count > 0) {
        int64_t bn;
        uint32_t size, bo;
        fatblock(pmp, static_cast<uint64_t>(start) * 4, &bn, &size, &bo);
        buf* bp;
        int err = bread(pmp->pm_devvp, bn, size, &bp);
        if (err)
            return err;
        // Fills as many entries as this block holds before it is written once; the outer loop goes
        // on with the next block from the advanced start.
        while (count > 0 && bo + 4 <= size) {
            uint32_t next = count == 1 ? fillwith : start + 1;
            put32(bp->b_data + bo, next);
            bo += 4;
            ++start;
            --count;
        }
        err = updatefats(pmp, bp);
        if (err)
            return err;
    }
    return 0;
}

// Finds the cached slot with the highest file index not above findcn, the nearest place to start a
// walk. With no such slot the outputs stay untouched, so the caller presets them to the start of
// the file.
void fc_lookup(denode* dep, uint32_t findcn, uint32_t* frcnp, uint32_t* fsrcnp) {
    uint32_t best = FCE_EMPTY;
    int slot = -1;
    for (int i = 0; i < FC_SIZE; ++i) {
        uint32_t c = dep->de_fc[i].fc_frcn;
        if (c != FCE_EMPTY && c <= findcn && (best == FCE_EMPTY || c > best)) {
            best = c;
            slot = i;
        }
    }
    if (slot >= 0) {
        *frcnp = dep->de_fc[slot].fc_frcn;
        *fsrcnp = dep->de_fc[slot].fc_fsrcn;
    }
}

// Forgets each mapping at file index frcn and beyond; those below stay usable.
void fc_purge(denode* dep, uint32_t frcn) {
    for (auto& fc : dep->de_fc)
        if (fc.fc_frcn != FCE_EMPTY && fc.fc_frcn >= frcn)
            fc.fc_frcn = FCE_EMPTY;
    // Runs from frcn on go; a run across it is cut there.
    auto it = dep->de_runs.lower_bound(frcn);
    // The run before it starts below frcn, so the cut leaves at least one cluster. A run of 10
    // from index 0, purged from 4, keeps 4.
    if (it != dep->de_runs.begin()) {
        auto prev = std::prev(it);
        if (prev->first + prev->second.count > frcn)
            prev->second.count = frcn - prev->first;
    }
    dep->de_runs.erase(it, dep->de_runs.end());
}

void fc_clear(denode* dep) {
    for (auto& fc : dep->de_fc)
        fc.fc_frcn = FCE_EMPTY;
    dep->de_runs.clear();
}

namespace {

// The most runs a node keeps: a badly scattered file maps as before once they are taken.
constexpr size_t kMaxRuns = 4096;

// The run known that holds file cluster index findcn, or none.
const denode::run* run_at(const denode* dep, uint32_t findcn, uint32_t* first) {
    // upper_bound gives the first run that starts after findcn, so the one before it is the only
    // candidate. It may still end short of findcn, which the count test catches.
    auto it = dep->de_runs.upper_bound(findcn);
    if (it == dep->de_runs.begin())
        return nullptr;
    --it;
    if (findcn - it->first >= it->second.count)
        return nullptr;
    *first = it->first;
    return &it->second;
}

// Notes a run the walk went along (index idx at disk cluster disk, count clusters), joined to a run
// it continues.
void note_run(denode* dep, uint32_t idx, uint32_t disk, uint32_t count) {
    if (count == 0)
        return;
    auto& runs = dep->de_runs;
    auto it = runs.upper_bound(idx);
    if (it != runs.begin()) {
        auto prev = std::prev(it);
        const uint32_t pend = prev->first + prev->second.count;
        // The disk clusters must line up as well as the indexes. With 4 clusters known from index
        // 0 at disk 100, a note of index 2, disk 102, count 6 matches (100 + 2) and extends the
        // count to 8.
        if (pend >= idx && prev->second.disk + (idx - prev->first) == disk) {
            // Within or right after a known run on the same clusters: it grows.
            if (idx + count > pend)
                prev->second.count = idx + count - prev->first;
            return;
        }
    }
    // Runs the new one covers are the same clusters (one chain): they go.
    while (it != runs.end() && it->first < idx + count)
        it = runs.erase(it);
    // At the limit a new run is dropped without an error. Lookups stay correct, since pcbmap walks
    // the FAT for what no run covers.
    if (runs.size() < kMaxRuns)
        runs.emplace(idx, denode::run{disk, count});
}

} // namespace

// Maps file cluster findcn to its disk block (bnp) and cluster (cnp). Past the end it returns
// E2BIG and cnp receives the file's cluster count instead. An index of 0xFFFFFFFF asks for that on
// purpose, which also leaves the last cluster in FC_LASTFC.
int pcbmap(denode* dep, uint32_t findcn, int64_t* bnp, uint32_t* cnp, int* sp) {
    exfatfsmount* pmp = dep->de_pmp;
    ++exfatfs_fatstat.pcbmap_calls;
    if (sp)
        *sp = static_cast<int>(pmp->pm_iosize);

    if (de_nofat(dep)) {
        if (dep->de_DataLength == 0) {
            std::printf("pcbmap(): EINVAL NoFatChain=1 && DataLength=0\n");
            return EINVAL;
        }
        // Without a FAT chain the length alone tells where the file ends. 100000 bytes in 32 KiB
        // clusters give 99999 >> 15 = 3, so indexes 0 to 3 exist and the count is 4.
        uint64_t lastcn = (dep->de_DataLength - 1) >> pmp->pm_cnshift;
        if (findcn == 0xFFFFFFFF || lastcn < findcn) {
            fc_setcache(dep, FC_LASTFC, static_cast<uint32_t>(lastcn), static_cast<uint32_t>(dep->de_StartCluster + lastcn));
            if (cnp)
                *cnp = static_cast<uint32_t>(lastcn + 1);
            return E2BIG;
        }
        uint64_t cn = dep->de_StartCluster + findcn;
        if (dep->de_StartCluster < CLUST_FIRST || cn > pmp->pm_maxcluster)
            return EIO; // a run the volume cannot hold is never read
        if (bnp)
            *bnp = cntobn(pmp, cn);
        if (cnp)
            *cnp = static_cast<uint32_t>(cn);
        fc_setcache(dep, FC_LASTMAP, findcn, static_cast<uint32_t>(cn));
        return 0;
    }

    // A file with no clusters has no last one to cache, so FC_LASTFC is left as it was.
    if (dep->de_StartCluster == 0) {
        if (cnp)
            *cnp = 0;
        return E2BIG;
    }
    uint32_t i = 0;
    uint32_t cn = static_cast<uint32_t>(dep->de_StartCluster);
    uint32_t first;
    if (const denode::run* r = run_at(dep, findcn, &first)) {
        cn = r->disk + (findcn - first);
        if (cn < CLUST_FIRST || cn > pmp->pm_maxcluster)
            return EIO;
        if (bnp)
            *bnp = cntobn(pmp, cn);
        if (cnp)
            *cnp = cn;
        fc_setcache(dep, FC_LASTMAP, findcn, cn);
        return 0;
    }
    fc_lookup(dep, findcn, &i, &cn);
    // The end of the run known last before findcn is a place to start from too.
    auto below = dep->de_runs.upper_bound(findcn);
    if (below != dep->de_runs.begin()) {
        --below;
        // run_at missed, so this run ends before findcn and the walk cannot start beyond its
        // target. A run of 8 from index 0 at disk 20 gives index 7 at cluster 27.
        uint32_t lastidx = below->first + below->second.count - 1;
        if (lastidx >= i || i == 0) {
            i = lastidx;
            cn = below->second.disk + below->second.count - 1;
        }
    }
    // The run the walk is on (from index runidx at disk cluster runcn), and the runs it passed,
    // noted once the walk did not find the chain broken.
    uint32_t runidx = i, runcn = cn;
    struct Passed {
        uint32_t idx, disk, count;
    };
    std::vector<Passed> passed;
    uint32_t prevcn = 0;
    int64_t lastbn = -1;
    buf* bp = nullptr;
    while (i < findcn) {
        uint32_t next;
        // The pending link comes before the FAT, because the entry on the medium does not hold it
        // yet and following that would lose the clusters behind it.
        if (dep->de_pendingsrc != 0 && dep->de_pendingsrc == cn) {
            next = static_cast<uint32_t>(dep->de_pendingdst);
        } else {
            // End marks and the bad cluster mark both stop the walk here; the checks after the
            // loop tell them apart.
            if (cn >= CLUST_BAD)
                break;
            // A link outside the volume, or a chain longer than the volume (a loop), is broken.
            if (cn < CLUST_FIRST || cn > pmp->pm_maxcluster || i > pmp->pm_ClusterCount) {
                if (bp)
                    brelse(bp, 0);
                return EIO;
            }
            int64_t bn;
            uint32_t size, bo;
            fatblock(pmp, static_cast<uint64_t>(cn) * 4, &bn, &size, &bo);
            // The buffer is kept from link to link and changed only when the chain moves to
            // another FAT block, so neighbouring clusters cost a single read.
            if (bn != lastbn) {
                if (bp)
                    brelse(bp, 0);
                bp = nullptr;
                int err = bread(pmp->pm_devvp, bn, size, &bp);
                if (err)
                    return err;
                lastbn = bn;
            }
            if (bo + 4 > bp->b_bcount) {
                brelse(bp, 0);
                return EIO;
            }
            next = le32(bp->b_data + bo);
        }
        prevcn = cn;
        cn = next;
        ++i;
        ++exfatfs_fatstat.pcbmap_links;
        // A jump closes the current run. For the chain 20, 21, 22, 40 from index 0, the step to 40
        // has i = 3 and records index 0, disk 20, count 3. An end mark is not a jump; the last run
        // is noted after the loop.
        if (cn != prevcn + 1 && cn >= CLUST_FIRST && cn <= pmp->pm_maxcluster) {
            passed.push_back({runidx, runcn, i - runidx});
            runidx = i;
            runcn = cn;
        }
    }
    if (bp)
        brelse(bp, 0);
    // The run the walk ended on: up to i where i maps to a cluster, else up to the one before.
    const bool landed = cn >= CLUST_FIRST && cn <= pmp->pm_maxcluster;
    // Runs from a walk that met a bad mark or an invalid link are thrown away, so de_runs does not
    // learn from a broken chain.
    if (landed || cn >= CLUST_EOFS) {
        for (const Passed& p : passed)
            note_run(dep, p.idx, p.disk, p.count);
        if (runcn >= CLUST_FIRST && runcn <= pmp->pm_maxcluster && (landed || i > runidx))
            note_run(dep, runidx, runcn, i - runidx + (landed ? 1 : 0));
    }
    if (cn >= CLUST_EOFS) {
        // i is now one past the last cluster. For the chain 5, 9, end, the walk stops with i = 2
        // and prevcn = 9, so index 1 at cluster 9 is cached and the count is 2.
        fc_setcache(dep, FC_LASTFC, i - 1, prevcn);
        if (cnp)
            *cnp = i;
        return E2BIG;
    }
    if (cn < CLUST_FIRST || cn > pmp->pm_maxcluster)
        return EIO;
    if (bnp)
        *bnp = cntobn(pmp, cn);
    if (cnp)
        *cnp = cn;
    fc_setcache(dep, FC_LASTMAP, i, cn);
    return 0;
}

// Frees a file's FAT chain from startcluster on. The bitmap pass needs the links to find its way,
// so the entries are zeroed in a second pass; when the first one fails, the FAT is still as it
// was.
int freeclusterchain(exfatfsmount* pmp, uint32_t startcluster) {
    bool eb = pmp->pm_flags & EXFATFSMNT_COUNTFREE_EB;
    uint32_t cn = startcluster;
    uint64_t steps = 0;
    int err = 0;
    // First pass: the bitmap and the counts.
    while (cn >= CLUST_FIRST && cn <= pmp->pm_maxcluster) {
        if (++steps > pmp->pm_ClusterCount) {
            err = EINVAL; // a loop
            break;
        }
        err = allocationbitmapentry(BITMAP_CLEAR, pmp, cn, nullptr);
        if (err)
            break;
        // 0xFFFFFFFF means the free clusters have not been counted, and adding to it would wrap to
        // 0 and look like a real count.
        if (pmp->pm_freeclustercount != 0xFFFFFFFF)
            ++pmp->pm_freeclustercount;
        uint32_t next;
        err = fatentry(FAT_GET, pmp, cn, &next, 0);
        if (err)
            break;
        if (eb) {
            uint32_t s = exfatfs_ebstart(pmp, cn);
            // The erase block is tested when the chain leaves it or ends, not at each cluster. The
            // EB count is kept in clusters, so it rises by pm_EBsize.
            bool other = next < CLUST_FIRST || next > pmp->pm_maxcluster || exfatfs_ebstart(pmp, next) != s;
            if (other && exfatfs_chainlength(pmp, s, pmp->pm_EBsize) == pmp->pm_EBsize)
                pmp->pm_freeclustercountEB += pmp->pm_EBsize;
        }
        cn = next;
    }
    // Flushed even after an error, so that the bits cleared so far are handed on; the earlier
    // error is still the one returned.
    int ferr = flush_allocationbitmap_entry(pmp);
    if (err)
        return err;
    if (ferr)
        return ferr;
    // A chain that ends in a value below CLUST_FIRST has no end mark. A startcluster of 0 ends up
    // here too.
    if (cn < CLUST_FIRST) {
        std::printf("%s: fatchain is broken.\n", "freeclusterchain");
        return EINVAL;
    }
    // Second pass: the FAT entries, each 64 KiB block read once and written when the walk leaves it.
    cn = startcluster;
    buf* bp = nullptr;
    int64_t lastbn = -1;
    steps = 0;
    while (cn >= CLUST_FIRST && cn <= pmp->pm_maxcluster && ++steps <= pmp->pm_ClusterCount) {
        int64_t bn;
        uint32_t size, bo;
        fatblock(pmp, static_cast<uint64_t>(cn) * 4, &bn, &size, &bo);
        if (bn != lastbn) {
            if (bp && (err = updatefats(pmp, bp)) != 0)
                return err;
            bp = nullptr;
            err = bread(pmp->pm_devvp, bn, size, &bp);
            if (err)
                return err;
            lastbn = bn;
        }
        // The link has to be read before the entry is zeroed, as it is the only way on to the next
        // cluster.
        uint32_t next = le32(bp->b_data + bo);
        put32(bp->b_data + bo, 0);
        cn = next;
    }
    pmp->pm_fmod = 1;
    if (bp)
        return updatefats(pmp, bp);
    return 0;
}

// Frees a single cluster in FAT and bitmap. oldcnp receives the link it held, so a caller can
// carry on along the chain; it is set only on success.
int clusterfree(exfatfsmount* pmp, uint32_t cluster, uint32_t* oldcnp) {
    uint32_t oldcn;
    int err = fatentry(FAT_GET | FAT_SET, pmp, cluster, &oldcn, 0);
    if (err)
        return err;
    err = allocationbitmapentry(BITMAP_CLEAR, pmp, cluster, nullptr);
    if (err)
        return err;
    if (pmp->pm_freeclustercount != 0xFFFFFFFF)
        ++pmp->pm_freeclustercount;
    if (pmp->pm_flags & EXFATFSMNT_COUNTFREE_EB) {
        uint32_t s = exfatfs_ebstart(pmp, cluster);
        if (exfatfs_chainlength(pmp, s, pmp->pm_EBsize) == pmp->pm_EBsize)
            pmp->pm_freeclustercountEB += pmp->pm_EBsize;
    }
    err = flush_allocationbitmap_entry(pmp);
    if (err)
        return err;
    if (oldcnp)
        *oldcnp = oldcn;
    return 0;
}

// Appends count clusters, one allocated run at a time, and undoes the whole call if a step fails.
// ncp receives the first new cluster. de_DataLength is not changed here: the caller sets it.
int extendfile(denode* dep, uint32_t count, buf** bpp, uint32_t* ncp, int flags) {
    exfatfsmount* pmp = dep->de_pmp;
    if (de_isdir(dep) && dep->de_StartCluster == 0) {
        std::printf("extendfile(): attempt to extend root directory\n");
        return ENOSPC;
    }
    ++exfatfs_fatstat.extend_calls;
    // The loop below reads the file's end from FC_LASTFC. Asking for index 0xFFFFFFFF fills it,
    // and E2BIG is the expected answer, so any other result stops the call.
    if (dep->de_fc[FC_LASTFC].fc_frcn == FCE_EMPTY && dep->de_StartCluster != 0) {
        ++exfatfs_fatstat.extend_emptycache;
        uint32_t n;
        int err = pcbmap(dep, 0xFFFFFFFF, nullptr, &n, nullptr);
        if (err != E2BIG)
            return err;
    }
    const bool had = dep->de_StartCluster != 0;
    // The old end is kept by value, since the loop moves FC_LASTFC with each run and the rollback
    // has to return to it.
    const uint32_t prev_idx = had ? dep->de_fc[FC_LASTFC].fc_frcn : 0;
    const uint32_t prev_cn = had ? dep->de_fc[FC_LASTFC].fc_fsrcn : 0;
    dep->de_fc[FC_OLASTFC] = dep->de_fc[FC_LASTFC];
    const bool batch = pmp->pm_mntflag & MNT_BATCHSYNC;
    const bool two_or_more = had && prev_idx >= 1;

    bool nofat_cleared = false;
    bool gave_first = false;
    uint32_t allocated = 0;
    // Every run this call takes, for the rollback: with batch_sync the link into one of them may be
    // the node's pending one, which no walk of the FAT from the first run follows.
    std::vector<std::pair<uint32_t, uint32_t>> taken;
    int err = 0;
    bool given_bp = false;
    while (count > 0) {
        bool has = dep->de_StartCluster != 0;
        // The cluster right after the file's last one; getting it keeps a contiguous file
        // contiguous.
        uint32_t pref = has ? dep->de_fc[FC_LASTFC].fc_fsrcn + 1 : 0;
        uint32_t got_cn = 0, got = 0;
        int contiguous = (!has || de_nofat(dep)) ? 1 : 0;
        if (pmp->pm_flags & EXFATFSMNT_ALLOC_EB)
            err = eb_aligned_clusteralloc(pmp, pref, count, &got_cn, &got, contiguous);
        else
            err = clusteralloc(pmp, pref, count, &got_cn, &got, contiguous);
        if (err)
            break;
        if (!has) {
            dep->de_GeneralSecondaryFlags |= EXFAT_SEC_NOFATCHAIN;
        } else if (de_nofat(dep) && got_cn != pref) {
            // Growth that cannot stay contiguous: the file's clusters become a FAT chain.
            uint32_t n = pref - static_cast<uint32_t>(dep->de_StartCluster);
            // Start 100 with its last cluster at 103 gives pref 104 and n = 4. The old clusters
            // are chained up to an end mark, and the link from 103 to the new run follows below
            // once the flag is cleared.
            err = fatchain(pmp, static_cast<uint32_t>(dep->de_StartCluster), n, CLUST_EOFE);
            if (!err) {
                dep->de_GeneralSecondaryFlags &= ~EXFAT_SEC_NOFATCHAIN;
                nofat_cleared = true;
            }
        }
        // Recorded before err is looked at: if fatchain failed, the new run is allocated already
        // and the rollback must find it.
        allocated += got;
        taken.emplace_back(got_cn, got);
        if (err)
            break;
        if (ncp && !gave_first) {
            *ncp = got_cn;
            gave_first = true;
        }
        uint32_t lastidx;
        if (has) {
            if (!de_nofat(dep)) {
                uint32_t lastcn = dep->de_fc[FC_LASTFC].fc_fsrcn;
                // The node has room for one pending link, so a second jump in the file goes
                // straight into the FAT. Files that had fewer than two clusters before the call
                // get theirs written at once too.
                if (batch && dep->de_pendingsrc == 0 && two_or_more) {
                    dep->de_pendingsrc = lastcn;
                    dep->de_pendingdst = got_cn;
                } else {
                    err = fatentry(FAT_SET, pmp, lastcn, nullptr, got_cn);
                    if (err)
                        break;
                }
            }
            lastidx = dep->de_fc[FC_LASTFC].fc_frcn + got;
        } else {
            dep->de_StartCluster = got_cn;
            lastidx = got - 1;
        }
        // The next round takes both its preferred cluster and the source of its link from this
        // slot. Last index 3 plus a run of 2 gives index 5.
        fc_setcache(dep, FC_LASTFC, lastidx, got_cn + got - 1);
        // New directory clusters are zeroed because stale bytes in them would be read as directory
        // entries.
        if ((flags & DE_CLEAR) && de_isdir(dep)) {
            for (uint32_t c = got_cn; c < got_cn + got; ++c) {
                for (uint64_t off = 0; off < pmp->pm_bpcluster; off += pmp->pm_iosize) {
                    buf* bp = getblk(pmp->pm_devvp, cntobn(pmp, c) + static_cast<int64_t>(off / 512),
                                     static_cast<uint32_t>(pmp->pm_iosize));
                    std::memset(bp->b_data, 0, bp->b_bcount);
                    // The first zeroed buffer goes to the caller unwritten and still held, so the
                    // caller has to write or release it.
                    if (bpp && !given_bp) {
                        bp->b_flags |= B_VALID;
                        *bpp = bp;
                        given_bp = true;
                    } else {
                        bdwrite(bp);
                    }
                }
            }
        }
        count -= got;
    }

    if (!err) {
        // The root directory's pending link does not wait: buffered data is sent out first, then
        // the link is set, and the second sync waits for the medium.
        if (batch && dep->de_pendingsrc != 0 && dep->de_StartCluster == pmp->pm_rootdirblk &&
            de_isdir(dep)) {
            ukdev_sync(pmp->pm_devvp, false);
            err = fatentry(FAT_SET, pmp, static_cast<uint32_t>(dep->de_pendingsrc), nullptr,
                           static_cast<uint32_t>(dep->de_pendingdst));
            ukdev_sync(pmp->pm_devvp, true);
            dep->de_pendingsrc = dep->de_pendingdst = 0;
        }
        return err;
    }

    // Roll back what this call allocated.
    if (allocated > 0) {
        // The buffer belongs to a cluster about to be freed, so the caller must not get it back.
        if (given_bp && bpp && *bpp) {
            brelse(*bpp, 0);
            *bpp = nullptr;
        }
        // Each run taken goes back, however the runs were linked: freed from the first one along the
        // FAT, the runs behind a pending link stayed allocated and belonged to no file (a write that
        // ran out of room at a full stick lost them until a repair).
        const bool chained = !de_nofat(dep);
        // The old last cluster gets its end mark before the new clusters go, so the file's chain
        // does not lead into freed ones. Results in this rollback are not checked, and err keeps
        // the first failure.
        if (chained && had)
            fatentry(FAT_SET, pmp, prev_cn, nullptr, CLUST_EOFE);
        for (const auto& [start, n] : taken) {
            if (chained)
                for (uint32_t c = start; c < start + n; ++c)
                    fatentry(FAT_SET, pmp, c, nullptr, 0);
            freenofatchain(pmp, start, n);
            // A pending link into a run taken goes with it.
            if (dep->de_pendingsrc && dep->de_pendingdst >= start && dep->de_pendingdst < start + n)
                dep->de_pendingsrc = dep->de_pendingdst = 0;
        }
    }
    // The old clusters have not moved and are still consecutive, so the file can do without its
    // FAT entries again.
    if (nofat_cleared) {
        dep->de_GeneralSecondaryFlags |= EXFAT_SEC_NOFATCHAIN;
    }
    if (had) {
        // The purge also empties FC_LASTFC if it had moved past the old end, so the slot is set
        // again afterwards.
        fc_purge(dep, prev_idx + 1);
        fc_setcache(dep, FC_LASTFC, prev_idx, prev_cn);
    } else {
        dep->de_StartCluster = 0;
        dep->de_GeneralSecondaryFlags &= ~EXFAT_SEC_NOFATCHAIN;
        fc_clear(dep);
    }
    return err;
}

// ---- the root directory walk shared by the mount-time scans -------------------------------------

int exfatfs_walkroot(exfatfsmount* pmp, exfatfs_slot_visitor visit, void* ctx) {
    uint32_t cn = static_cast<uint32_t>(pmp->pm_rootdirblk);
    uint64_t visited = 0;
    for (;;) {
        // The end mark lies above pm_maxcluster, so the normal end leaves here as well; the
        // visited count stops a chain that loops.
        if (cn < CLUST_FIRST || cn > pmp->pm_maxcluster || ++visited > pmp->pm_ClusterCount)
            return -1;
        for (uint64_t off = 0; off < pmp->pm_bpcluster; off += pmp->pm_iosize) {
            buf* bp;
            int err = bread(pmp->pm_devvp, cntobn(pmp, cn) + static_cast<int64_t>(off / 512),
                            static_cast<uint32_t>(pmp->pm_iosize), &bp);
            if (err)
                return err;
            for (uint32_t i = 0; i < bp->b_bcount; i += 32) {
                // The slot's position is given as a byte offset in its cluster. The walk releases
                // the buffer itself, so a visitor must not release it or keep pointers into it.
                int r = visit(ctx, bp->b_data + i, bp, cn, static_cast<uint32_t>(off + i));
                if (r != 0) {
                    brelse(bp, 0);
                    return r == 1 ? 0 : r;
                }
            }
            brelse(bp, 0);
        }
        uint32_t next;
        int err = fatentry(FAT_GET, pmp, cn, &next, 0);
        if (err)
            return err;
        cn = next;
    }
}
