// Nodes of the exFAT module: the hash table keyed by the position of a node's File entry, node
// creation from the entries, shrinking and growing, the entry write-back and the end of a node's
// life.
#include <exfat/exfatfs_vnops.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The vnodes the kernel library is meant to hold (its node table is made for half of them): a stick
// with tens of thousands of stills, titles and clips keeps that many nodes, and a lookup walked a
// chain of 40 in each bucket of a table made for 1,024.
constexpr size_t kDesiredVnodes = 16384;

// Guards dehashtbl and the de_next and de_prev links. Where both locks are needed,
// msdosfs_hashlock is taken first, as in reinsert and exfatfs_deget.
std::mutex msdosfs_ihash_lock; // the buckets
std::mutex msdosfs_hashlock;   // look up, then create and insert, as one step
// Its size must be a power of two, because bucket masks with size - 1. Nodes hold pointers into
// its storage through de_prev, so it must not be reallocated without relinking them.
std::vector<denode*> dehashtbl;

// Call with msdosfs_ihash_lock held and a table that is not empty. Directory entries are 32 bytes
// long, so dividing the offset by 32 lets neighbouring entries fall into neighbouring buckets.
size_t bucket(uint32_t dev, uint64_t dirclust, uint64_t diroffset) {
    return static_cast<size_t>(dev + dirclust + diroffset / 32) & (dehashtbl.size() - 1);
}

// Largest power of two not above n, for n of at least 1: 8192 stays 8192 and 10000 becomes 8192.
size_t pow2_at_most(size_t n) {
    size_t p = 1;
    while (p * 2 <= n)
        p *= 2;
    return p;
}

} // namespace

void exfatfs_init() {
    std::lock_guard<std::mutex> g(msdosfs_ihash_lock);
    // A repeated call keeps the existing table and the nodes linked in it.
    if (dehashtbl.empty())
        dehashtbl.assign(pow2_at_most(kDesiredVnodes / 2), nullptr);
}

// Moves the nodes into a table of another size while lookups are held off by the table lock.
static void rehash(size_t newsize) {
    std::lock_guard<std::mutex> g(msdosfs_ihash_lock);
    std::vector<denode*> nt(newsize, nullptr);
    std::vector<denode*> old;
    old.swap(dehashtbl);
    // The new table has to be in place before the loop, because bucket takes its mask from the
    // size of dehashtbl.
    dehashtbl.swap(nt);
    for (denode* head : old) {
        denode* dep = head;
        while (dep) {
            // The link is saved first, since relinking dep overwrites de_next.
            denode* next = dep->de_next;
            size_t b = bucket(dep->de_dev, dep->de_dirclust, dep->de_diroffset);
            dep->de_next = dehashtbl[b];
            if (dep->de_next)
                dep->de_next->de_prev = &dep->de_next;
            // de_prev pointed into the old vector or at a neighbour that has moved, so it is set
            // afresh for each node before the old storage goes away.
            dep->de_prev = &dehashtbl[b];
            dehashtbl[b] = dep;
            dep = next;
        }
    }
}

void exfatfs_reinit() { rehash(pow2_at_most(kDesiredVnodes)); }

// Nodes should be out of the table by now: their de_prev may point into the storage freed here.
// Afterwards msdosfs_hashget finds an empty table and returns null.
void exfatfs_done() {
    std::lock_guard<std::mutex> g(msdosfs_ihash_lock);
    dehashtbl.clear();
    dehashtbl.shrink_to_fit();
}

size_t exfatfs_hashsize() {
    std::lock_guard<std::mutex> g(msdosfs_ihash_lock);
    return dehashtbl.size();
}

// Looks a node up by device, directory cluster and entry offset. With lockflags 0 it merely
// reports whether the node is there, without a reference or lock, so that result is not to be used
// once the table may change. Otherwise the node comes back referenced and locked.
denode* msdosfs_hashget(uint32_t dev, uint64_t dirclust, uint64_t diroffset, int lockflags) {
    for (;;) {
        denode* found = nullptr;
        {
            std::lock_guard<std::mutex> g(msdosfs_ihash_lock);
            if (dehashtbl.empty())
                return nullptr;
            for (denode* dep = dehashtbl[bucket(dev, dirclust, diroffset)]; dep; dep = dep->de_next) {
                // A node with de_refcnt 0 belongs to a removed file. It is skipped because its
                // entry position may be reused by a new file while the old node still awaits its
                // last release.
                if (dep->de_dev == dev && dep->de_dirclust == dirclust && dep->de_diroffset == diroffset &&
                    dep->de_refcnt != 0) {
                    found = dep;
                    break;
                }
            }
            if (!found || lockflags == 0)
                return found;
            // The reference is taken before the table lock goes, so the node cannot vanish between.
            if (vget(DETOV(found), false) != 0)
                continue; // being recycled: look again
        }
        // The wait for the node lock happens outside the table lock. Its holder may itself need
        // the table, for instance in msdosfs_hashrem, and other lookups would stall meanwhile.
        vn_lock(DETOV(found));
        return found;
    }
}

// Links the node at the head of its bucket. The three key fields must be set beforehand, and the
// node must not be linked already. de_prev holds the address of the pointer that leads to the
// node, be it the bucket slot or the previous node's de_next.
void msdosfs_hashins(denode* dep) {
    std::lock_guard<std::mutex> g(msdosfs_ihash_lock);
    size_t b = bucket(dep->de_dev, dep->de_dirclust, dep->de_diroffset);
    dep->de_next = dehashtbl[b];
    if (dep->de_next)
        dep->de_next->de_prev = &dep->de_next;
    dep->de_prev = &dehashtbl[b];
    dehashtbl[b] = dep;
}

void msdosfs_hashrem(denode* dep) {
    std::lock_guard<std::mutex> g(msdosfs_ihash_lock);
    // A null de_prev means that the node is not in the table, which makes a second removal
    // harmless.
    if (!dep->de_prev)
        return;
    // Unlinking goes through the stored pointers and does not compute a bucket, so it still works
    // after the key fields have been changed.
    if (dep->de_next)
        dep->de_next->de_prev = dep->de_prev;
    *dep->de_prev = dep->de_next;
    dep->de_next = nullptr;
    dep->de_prev = nullptr;
}

void reinsert(denode* dep) {
    // Directories are re-hashed as files are: a moved directory keyed by its old position would be
    // given a second node when its new entry is looked up.
    std::lock_guard<std::mutex> g(msdosfs_hashlock);
    // Called after the key fields got their new values: the removal does not depend on them and
    // the insertion files the node under the new ones. With msdosfs_hashlock held, exfatfs_deget
    // cannot create a second node while this one is out of the table.
    msdosfs_hashrem(dep);
    msdosfs_hashins(dep);
}

// Reads the I/O block that holds a directory entry and points epp at it. On success the caller
// owns the buffer and must release or write it. Of offset just the part within the cluster is
// used, so a directory offset may be passed with the cluster that belongs to it.
int readep(exfatfsmount* pmp, uint64_t cluster, uint64_t offset, buf** bpp, uint8_t** epp) {
    *bpp = nullptr;
    if (cluster < CLUST_FIRST || cluster > pmp->pm_maxcluster)
        return EINVAL;
    // With 32768-byte clusters and 4096-byte blocks, offset 40000 gives within 7232 and blk 4096;
    // the entry is at byte 3136 of the buffer.
    uint64_t within = offset & pmp->pm_crbomask;
    uint64_t blk = within / pmp->pm_iosize * pmp->pm_iosize;
    int err = bread(pmp->pm_devvp, cntobn(pmp, cluster) + static_cast<int64_t>(blk / 512),
                    static_cast<uint32_t>(pmp->pm_iosize), bpp);
    if (err)
        return err;
    *epp = (*bpp)->b_data + (within - blk);
    return 0;
}

// Like readep, but the cluster is found by mapping a byte offset in the directory through pcbmap.
// clusterp may be null.
int readde_clust(denode* ddep, uint64_t offset, buf** bpp, uint8_t** epp, uint32_t* clusterp) {
    exfatfsmount* pmp = ddep->de_pmp;
    *bpp = nullptr;
    uint32_t cn;
    int err = pcbmap(ddep, static_cast<uint32_t>(offset >> pmp->pm_cnshift), nullptr, &cn, nullptr);
    if (err)
        return err;
    if (clusterp)
        *clusterp = cn;
    return readep(pmp, cn, offset, bpp, epp);
}

// Passes the buffer on to the cache or the device. A delayed write returns 0 here, so an error at
// the time of the real write does not reach this caller.
int exfatfs_dirwrite(exfatfsmount* pmp, buf* bp, bool delayed) {
    if (delayed) {
        bdwrite(bp);
        return 0;
    }
    return bwrite(bp);
}

// Returns the locked node for a File entry, from the table if it is there, else newly built from
// the File and Stream Extension entries. The root has no such entries and is put together from the
// mount data.
int exfatfs_deget(exfatfsmount* pmp, uint64_t dirclust, uint64_t diroffset, uint32_t strclust,
                  uint32_t stroffset, denode** depp) {
    *depp = nullptr;
    // 0 is accepted as another way to name the root. It is replaced before the lookup so that both
    // spellings share one key and one node.
    if (dirclust == 0)
        dirclust = pmp->pm_rootdirblk;
    const bool isroot = dirclust == pmp->pm_rootdirblk && diroffset == EXFAT_ROOT_OFFSET;
    uk_mount* mp = static_cast<uk_mount*>(pmp->pm_mountp);
    for (;;) {
        denode* dep = msdosfs_hashget(pmp->pm_dev, dirclust, diroffset, 1);
        if (dep) {
            *depp = dep;
            return 0;
        }
        if (!isroot && strclust == 0) {
            std::printf("deget() Need stream cluster and stream offset whithout ROOT\n");
            return EINVAL;
        }
        vnode* vp = getnewvnode(mp, &exfatfs_vnodeops);
        auto* ldep = new denode;
        std::unique_lock<std::mutex> creation(msdosfs_hashlock);
        // Another thread may have created the node since the first lookup. The check and the
        // insertion happen under one hold of msdosfs_hashlock, so two nodes for one entry cannot
        // arise; the loser discards its unused vnode and denode and starts over to pick up the
        // winner's.
        if (msdosfs_hashget(pmp->pm_dev, dirclust, diroffset, 0)) {
            creation.unlock();
            vp->v_usecount = 0;
            vp->v_op = nullptr;
            vrecycle(vp);
            delete ldep;
            continue;
        }
        ldep->de_dev = pmp->pm_dev;
        ldep->de_dirclust = dirclust;
        ldep->de_diroffset = diroffset;
        ldep->de_vnode = vp;
        ldep->de_devvp = pmp->pm_devvp;
        ldep->de_refcnt = 1;
        ldep->de_pmp = pmp;
        if (isroot) {
            ldep->de_StreamCluster = static_cast<uint32_t>(dirclust);
            ldep->de_StreamOffset = static_cast<uint32_t>(diroffset);
        } else {
            ldep->de_StreamCluster = strclust;
            ldep->de_StreamOffset = stroffset;
        }
        vp->v_data = ldep;
        // The vnode is locked before the node becomes visible in the table. A thread that finds it
        // early then waits in msdosfs_hashget until the fields below are filled.
        vn_lock(vp);
        msdosfs_hashins(ldep);
        creation.unlock();

        if (isroot) {
            vp->v_vflag |= VV_ROOT;
            ldep->de_EntryType = EXFAT_ENTRY_FILE;
            ldep->de_Attributes = ATTR_DIRECTORY;
            ldep->de_StartCluster = pmp->pm_rootdirblk;
            ldep->de_CreateTimestamp = ldep->de_LastModifiedTimestamp = ldep->de_LastAccessedTimestamp = 0x00210000;
            ldep->de_CDate = ldep->de_MDate = ldep->de_ADate = 0x0021;
            // The root has no entry set; its offsets carry the mount's offset like every entry written.
            uint8_t utc = exfatfs_utcoffset_byte(pmp->pm_gmtoff);
            ldep->de_CreateUtcOffset = ldep->de_LastModifiedUtcOffset = ldep->de_LastAccessedUtcOffset = utc;
            ldep->de_ParentClust = 0;
            ldep->de_ParentOffset = 0xFFFFFFFF;
            ldep->de_ParentStreamClust = 0;
            ldep->de_ParentStreamOffset = 0xFFFFFFFF;
            uint32_t n;
            // The root's size is not recorded in an entry, so an impossible cluster index is
            // mapped on purpose. The walk runs off the end with E2BIG and leaves the chain length
            // in n: 3 clusters of 32768 bytes make 98304.
            int e = pcbmap(ldep, 0xFFFFFFFF, nullptr, &n, nullptr);
            if (e == E2BIG) {
                ldep->de_DataLength = ldep->de_ValidDataLength = static_cast<uint64_t>(n) * pmp->pm_bpcluster;
            } else {
                std::printf("deget(): pcbmap returned %d\n", e);
            }
        } else {
            buf* bp;
            uint8_t* fe;
            int err = readep(pmp, dirclust, diroffset, &bp, &fe);
            // Both entries are copied out, so the first buffer is released before the second is
            // read; the two may lie in the same block.
            uint8_t file[32], stream[32];
            if (!err) {
                std::memcpy(file, fe, 32);
                brelse(bp, 0);
                uint8_t* se;
                err = readep(pmp, strclust, stroffset, &bp, &se);
                if (!err) {
                    std::memcpy(stream, se, 32);
                    brelse(bp, 0);
                }
            }
            // A position that does not hold a File and a Stream Extension entry is refused (file
            // handles and parent positions come from outside).
            if (!err && ((file[0] & 0x7F) != (EXFAT_ENTRY_FILE & 0x7F) || (stream[0] & 0x7F) != (EXFAT_ENTRY_STREAM & 0x7F)))
                err = EINVAL;
            if (err) {
                // The node is already in the table. With de_refcnt 0 further lookups pass over it,
                // and without the in-use bit exfatfs_inactive asks for recycling at once and
                // writes nothing back.
                ldep->de_EntryType &= static_cast<uint8_t>(~EXFAT_ENTRY_INUSE);
                ldep->de_refcnt = 0;
                VOP_UNLOCK(vp);
                vrele(vp);
                return err;
            }
            ldep->de_EntryType = file[0];
            ldep->de_Attributes = le16(file + 4);
            ldep->de_CreateTimestamp = le32(file + 8);
            ldep->de_LastModifiedTimestamp = le32(file + 12);
            ldep->de_LastAccessedTimestamp = le32(file + 16);
            ldep->de_Create10msIncrement = file[20];
            ldep->de_LastModified10msIncrement = file[21];
            ldep->de_CreateUtcOffset = file[22];
            ldep->de_LastModifiedUtcOffset = file[23];
            ldep->de_LastAccessedUtcOffset = file[24];
            // The 32-bit timestamp holds the time in its low half and the date in its high half;
            // the separate fields mirror the two halves.
            ldep->de_CTime = static_cast<uint16_t>(ldep->de_CreateTimestamp);
            ldep->de_CDate = static_cast<uint16_t>(ldep->de_CreateTimestamp >> 16);
            ldep->de_MTime = static_cast<uint16_t>(ldep->de_LastModifiedTimestamp);
            ldep->de_MDate = static_cast<uint16_t>(ldep->de_LastModifiedTimestamp >> 16);
            ldep->de_ADate = static_cast<uint16_t>(ldep->de_LastAccessedTimestamp >> 16);
            ldep->de_GeneralSecondaryFlags = stream[1];
            ldep->de_ValidDataLength = le64(stream + 8);
            ldep->de_StartCluster = le32(stream + 20);
            ldep->de_DataLength = le64(stream + 24);
        }
        vp->v_type = (ldep->de_Attributes & ATTR_DIRECTORY) ? VDIR : VREG;
        vp->v_size = ldep->de_DataLength;
        *depp = ldep;
        return 0;
    }
}

int deupdat(denode* dep, int waitfor) { return msdosfs_update(DETOV(dep), nullptr, nullptr, waitfor != 0); }

// ---- length changes -------------------------------------------------------------------------------------

int detrunc(denode* dep, uint64_t length, int ioflags, const ucred* cred) {
    exfatfsmount* pmp = dep->de_pmp;
    if (dep->de_Attributes & ATTR_READONLY)
        return EPERM;
    if (DETOV(dep))
        DETOV(dep)->v_size = length;
    if (length > dep->de_DataLength)
        return deextend(dep, length, cred);

    const bool dir = de_isdir(dep);
    // These values describe the old allocation and are taken before the length and start cluster
    // are overwritten below.
    const bool contiguous = de_nofat(dep);
    uint64_t oldclusters = (dep->de_DataLength + pmp->pm_crbomask) >> pmp->pm_cnshift;
    uint32_t chaintofree = 0;
    uint64_t freecount = 0;
    uint32_t lastcn = 0;
    bool haslast = false;
    int err;
    if (length == 0) {
        chaintofree = static_cast<uint32_t>(dep->de_StartCluster);
        freecount = oldclusters;
        dep->de_StartCluster = 0;
        fc_clear(dep);
        dep->de_DataLength = dep->de_ValidDataLength = 0;
        if (!dir)
            dep->de_flag |= DE_UPDATE | DE_MODIFIED;
    } else {
        // k is the index of the last cluster to keep. For length 70000 and 32768-byte clusters it
        // is 2, so clusters 0 to 2 stay.
        uint32_t k = static_cast<uint32_t>((length + pmp->pm_bpcluster - 1) / pmp->pm_bpcluster - 1);
        int64_t bn;
        err = pcbmap(dep, k, &bn, &lastcn, nullptr);
        if (err)
            return err;
        haslast = true;
        // Cached mappings from the first dropped cluster on must go, or a later lookup could
        // return a freed cluster.
        fc_purge(dep, k + 1);
        if (length & pmp->pm_crbomask) {
            if (dir) {
                // The rest of the directory's last cluster is cleared on the medium.
                uint64_t within = length & pmp->pm_crbomask;
                for (uint64_t blk = within / pmp->pm_iosize * pmp->pm_iosize; blk < pmp->pm_bpcluster;
                     blk += pmp->pm_iosize) {
                    buf* bp;
                    err = bread(pmp->pm_devvp, cntobn(pmp, lastcn) + static_cast<int64_t>(blk / 512),
                                static_cast<uint32_t>(pmp->pm_iosize), &bp);
                    if (err)
                        return err;
                    // Only the first block is cleared from its middle. With within 4464 and
                    // 4096-byte blocks, the loop starts at blk 4096 and clears from byte 368;
                    // later blocks are cleared whole.
                    uint64_t from = within > blk ? within - blk : 0;
                    std::memset(bp->b_data + from, 0, pmp->pm_iosize - from);
                    if (ioflags & (IO_SYNC | IO_DSYNC)) {
                        err = bwrite(bp);
                        if (err)
                            return err;
                    } else {
                        bdwrite(bp);
                    }
                }
            } else {
                dep->de_flag |= DE_UPDATE | DE_MODIFIED;
            }
        }
        dep->de_DataLength = dep->de_ValidDataLength = length;
        if (!dir)
            dep->de_flag |= DE_UPDATE | DE_MODIFIED;
    }
    // A failure here is remembered but does not stop the release of the clusters. It is what the
    // function finally returns, ahead of a later error from freeing.
    int allerror = deupdat(dep, 1);

    if (haslast) {
        uint32_t old;
        // Reads the old link and writes the end mark in one step; old is then the first cluster of
        // the tail to free.
        err = fatentry(FAT_GET | FAT_SET, pmp, lastcn, &old, CLUST_EOFE);
        if (err)
            return err;
        uint64_t newclusters = (length + pmp->pm_crbomask) >> pmp->pm_cnshift;
        if (contiguous) {
            // Without a chain the tail is found by arithmetic: with 5 old clusters, 3 kept and the
            // last of them at 102, clusters 103 and 104 are freed.
            chaintofree = lastcn + 1;
            freecount = oldclusters - newclusters;
        } else {
            chaintofree = old;
        }
        fc_setcache(dep, FC_LASTFC, static_cast<uint32_t>(newclusters - 1), lastcn);
    }
    // An end-of-chain value means that the last kept cluster was already the last one, and 0 means
    // that the node had no cluster. In both cases nothing is freed.
    if (chaintofree >= CLUST_FIRST && chaintofree < CLUST_EOFS) {
        if (contiguous) {
            if (freecount)
                err = freenofatchain(pmp, chaintofree, static_cast<uint32_t>(freecount));
            else
                err = 0;
        } else {
            // When part of the file remains, the device is synced first, so the shortened entry
            // and the new end mark go out before the tail's clusters are released.
            if ((pmp->pm_mntflag & MNT_BATCHSYNC) && dep->de_DataLength != 0)
                ukdev_sync(pmp->pm_devvp, true);
            err = freeclusterchain(pmp, chaintofree);
        }
        if (err && !allerror)
            allerror = err;
    }
    return allerror;
}

// Grows a file to length: allocates the missing clusters, zeroes the gained bytes and writes the
// entry. Directories are refused with EISDIR.
int deextend(denode* dep, uint64_t length, const ucred* cred) {
    exfatfsmount* pmp = dep->de_pmp;
    if (de_isdir(dep))
        return EISDIR;
    uint64_t have = (dep->de_DataLength + pmp->pm_crbomask) >> pmp->pm_cnshift;
    uint64_t need = (length + pmp->pm_crbomask) >> pmp->pm_cnshift;
    // Growth within the last cluster needs no allocation. With 32768-byte clusters, going from
    // 1000 to 30000 bytes gives have 1 and need 1.
    if (need > have) {
        uint64_t count = need - have;
        // The early refusal avoids a partial allocation that must be undone. It is skipped while
        // the free count is unknown, and extendfile then decides.
        if (pmp->pm_freeclustercount != 0xFFFFFFFF && pmp->pm_freeclustercount < count)
            return ENOSPC;
        if (count > 0xFFFFFFFFull)
            return ENOSPC;
        int err = extendfile(dep, static_cast<uint32_t>(count), nullptr, nullptr, DE_CLEAR);
        if (err) {
            detrunc(dep, dep->de_DataLength, 0, cred);
            return err;
        }
    }
    // What the file gains reads as zeros: the new clusters may hold old data.
    uint64_t oldlen = dep->de_DataLength;
    dep->de_DataLength = length;
    // Zeroing starts at the valid length if that is below the old size, because the whole file is
    // declared valid afterwards. With size 5000, valid length 3000 and new length 9000, bytes 3000
    // to 8999 are cleared.
    int zerr = exfatfs_zerorange(dep, std::min(oldlen, dep->de_ValidDataLength), length);
    if (zerr) {
        dep->de_DataLength = oldlen;
        detrunc(dep, oldlen, 0, cred);
        return zerr;
    }
    dep->de_ValidDataLength = length;
    dep->de_flag |= DE_UPDATE | DE_MODIFIED;
    if (DETOV(dep))
        DETOV(dep)->v_size = length;
    return deupdat(dep, 1);
}

// ---- end of life ------------------------------------------------------------------------------------------

int exfatfs_inactive(vnode* vp, bool* recycle) {
    denode* dep = VTODE(vp);
    *recycle = false;
    if (!dep)
        return 0;
    // 0xE5 in the first name byte is the mark set below once a removed node has been dealt with,
    // so its clusters are not freed a second time.
    if (dep->de_Name[0] == 0xE5) {
        *recycle = true;
        return 0;
    }
    if (!(dep->de_EntryType & EXFAT_ENTRY_INUSE)) {
        *recycle = true;
        return 0;
    }
    int err = 0;
    exfatfsmount* pmp = dep->de_pmp;
    if (dep->de_refcnt == 0 && !(pmp->pm_flags & MSDOSFSMNT_RONLY)) {
        // A removed node gives its clusters back at its last use.
        if (dep->de_DataLength || (dep->de_StartCluster && !de_nofat(dep)))
            err = detrunc(dep, 0, 0, nullptr);
        dep->de_Name[0] = 0xE5;
        dep->de_EntryType &= static_cast<uint8_t>(~EXFAT_ENTRY_INUSE);
    }
    deupdat(dep, 0);
    *recycle = !(dep->de_EntryType & EXFAT_ENTRY_INUSE) || dep->de_Name[0] == 0xE5;
    return err;
}

// Takes the node apart when its vnode is reused. It leaves the hash table first, so no lookup can
// reach it while its caches and locks are dropped and its memory is freed.
int exfatfs_reclaim(vnode* vp) {
    denode* dep = VTODE(vp);
    if (!dep)
        return 0;
    msdosfs_hashrem(dep);
    cache_purge(vp);
    lf_purge(reinterpret_cast<uk_lockf**>(&dep->de_lockf));
    dep->de_devvp = nullptr;
    vp->v_data = nullptr;
    delete dep;
    return 0;
}

// Allocates nothing and reports success; in this code a file's clusters are obtained in deextend,
// through extendfile.
int msdosfs_gop_alloc(vnode*, uint64_t, uint64_t, int, const ucred*) { return 0; }

// Just records in de_flag that times are due for an update; no entry is written here.
void msdosfs_gop_markupdate(vnode* vp, int flags) {
    denode* dep = VTODE(vp);
    if (flags & GOP_UPDATE_ACCESSED)
        dep->de_flag |= DE_ACCESS;
    if (flags & GOP_UPDATE_MODIFIED)
        dep->de_flag |= DE_UPDATE;
}
