// Name lookup in a directory: the name converted and up-cased, its hash, the scan from the lookup
// hint over the entry sets (checked against SetChecksum), the free run for a new set, and the
// per-mount hint table.
#include <exfat/exfatfs_vnops.h>

#include <array>

#include <cstdio>
#include <cstring>
#include <vector>

// Keeps the list ordered by recency: a directory already listed gets its new offset and moves to
// the front, while a new one takes a free place or pushes out the entry at the back. The list owns
// one reference for each directory in it, taken on insertion and dropped on eviction, so a listed
// node can't go away and leave its pointer behind.
void lookuphint_update(exfatfs_hints* h, vnode* dvp, uint64_t offset) {
    if (!h || !dvp)
        return;
    vnode* drop = nullptr;
    {
        std::unique_lock<std::shared_mutex> g(h->lock);
        for (auto it = h->mru.begin(); it != h->mru.end(); ++it) {
            if (it->vp == dvp) {
                it->offset = offset;
                h->mru.splice(h->mru.begin(), h->mru, it);
                return;
            }
        }
        vref(dvp);
        // nfree counts the places still open. Once it reaches 0 the list stays the same length,
        // one entry leaving for each that enters.
        if (h->nfree > 0) {
            --h->nfree;
        } else {
            drop = h->mru.back().vp;
            h->mru.pop_back();
        }
        h->mru.push_front({dvp, offset});
    }
    // Released outside the table lock: the last reference may write the node.
    if (drop)
        vrele(drop);
}

// Runs under the shared lock, so lookups can search side by side; for that reason a hit doesn't
// move the entry forward, which is left to lookuphint_update. A directory without an entry yields
// 0, which simply means a scan from the start.
uint64_t lookuphint_search(exfatfs_hints* h, vnode* dvp) {
    if (!h || !dvp)
        return 0;
    std::shared_lock<std::shared_mutex> g(h->lock);
    for (const auto& e : h->mru)
        if (e.vp == dvp)
            return e.offset;
    return 0;
}

int exfatfs_access(vnode* vp, int mode, const ucred* cred) {
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    // Tested before the superuser shortcut, so a read-only mount refuses writes to everyone.
    if ((mode & VWRITE) && (pmp->pm_flags & MSDOSFSMNT_RONLY))
        return EROFS;
    // The mode is made up from the mount's masks, as the volume holds no owners. With pm_mask 0755
    // a read-only file gets 0555 & 0755 = 0555; its owner is granted 5, and a write wants 2, which
    // 5 lacks, hence EACCES. The read-only attribute doesn't count for directories.
    uint32_t perms;
    if (de_isdir(dep))
        perms = 0777 & pmp->pm_dirmask;
    else
        perms = ((dep->de_Attributes & ATTR_READONLY) ? 0555 : 0777) & pmp->pm_mask;
    if (uk_superuser(cred))
        return 0;
    // One class decides: an owner whose bits are too few isn't tried again as group or other.
    uint32_t granted;
    if (cred->cr_uid == pmp->pm_uid)
        granted = (perms >> 6) & 7;
    else if (cred->cr_gid == pmp->pm_gid)
        granted = (perms >> 3) & 7;
    else
        granted = perms & 7;
    uint32_t want = ((mode & VREAD) ? 4 : 0) | ((mode & VWRITE) ? 2 : 0) | ((mode & VEXEC) ? 1 : 0);
    return (want & ~granted) ? EACCES : 0;
}

namespace {

// The directory's slots one after another, from the I/O block that holds them: the block is held
// from one slot to the next while they lie in it, so that a scan asks the cache for each block once
// and not for each of its slots (a lookup in a folder of 100 files read 300 slots, each a look-up in
// the cache and two of its locks). Let go before anything else of the lookup asks for a buffer.
class SlotReader {
public:
    explicit SlotReader(denode* dp) : dp_(dp) {}
    ~SlotReader() { release(); }
    SlotReader(const SlotReader&) = delete;
    SlotReader& operator=(const SlotReader&) = delete;
    void release() {
        if (bp_)
            brelse(bp_, 0);
        bp_ = nullptr;
    }
    // Reads the slot at off into out; E2BIG past the chain.
    int read(uint64_t off, uint8_t* out, uint32_t* cluster) {
        const exfatfsmount* pmp = dp_->de_pmp;
        const uint64_t block = off / pmp->pm_iosize;
        // block_ and cluster_ mean something only while bp_ is set. The old buffer goes back
        // before the next is asked for, so the reader holds one at most.
        if (!bp_ || block != block_) {
            release();
            uint8_t* ep;
            int err = readde_clust(dp_, off, &bp_, &ep, &cluster_);
            if (err) {
                // Cleared so that release(), which the destructor also calls, won't hand back a
                // buffer after a failed read.
                bp_ = nullptr;
                return err;
            }
            block_ = block;
        }
        // The offset is cut to its place in the cluster, then in the I/O block. With 32768-byte
        // clusters and 4096-byte blocks, 36896 becomes 4128 and then 32.
        std::memcpy(out, bp_->b_data + (off & pmp->pm_crbomask) % pmp->pm_iosize, 32);
        if (cluster)
            *cluster = cluster_;
        return 0;
    }

private:
    denode* dp_;
    buf* bp_ = nullptr;
    uint64_t block_ = 0;
    uint32_t cluster_ = 0;
};

// What the scan learned about the matching set, copied out so that the directory buffer can be let
// go before the node is fetched. It is filled only after the set has passed its checksum.
struct Found {
    bool found = false;
    uint64_t offset = 0;
    uint32_t filecluster = 0, streamcluster = 0;
    int sc = 0, namecnt = 0, extcnt = 0;
    bool critical = false;
    uint32_t startcluster = 0;
};

enum ScanEnd { SCAN_GOON, SCAN_END, SCAN_ERROR };

} // namespace

// Expects vdp locked. Returns 0 with the node in vpp, UK_EJUSTRETURN when a name about to be
// created is absent and its place has been recorded in the directory's de_fnd fields, ENOENT when
// it is plainly absent, or another error. vpp stays null unless 0 is returned.
int exfatfs_lookup(vnode* vdp, vnode** vpp, componentname* cnp) {
    *vpp = nullptr;
    denode* dp = VTODE(vdp);
    exfatfsmount* pmp = dp->de_pmp;
    const int op = cnp->cn_nameiop;
    const bool last = cnp->cn_flags & ISLASTCN;
    const bool rdonly = pmp->pm_flags & MSDOSFSMNT_RONLY;
    const bool isdot = cnp->cn_namelen == 1 && cnp->cn_nameptr[0] == '.';
    const bool isdotdot = cnp->cn_namelen == 2 && cnp->cn_nameptr[0] == '.' && cnp->cn_nameptr[1] == '.';
    const bool isroot = DETOV(dp)->v_vflag & VV_ROOT;

    // 1. The name in UTF-16, trailing dots trimmed, up-cased, hashed.
    std::array<uint16_t, 256> name{}, upname{};
    int len = 0;
    if (!isdot && !isdotdot) {
        size_t srclen = cnp->cn_namelen, dstlen = 255;
        int r = pmp->pm_to_utf16(reinterpret_cast<const uint8_t*>(cnp->cn_nameptr), &srclen, name.data(), &dstlen);
        // A remainder in srclen means the name wasn't converted whole, for instance because it
        // needs more than 255 units; searching for the part that fitted could match another file.
        if (r != 0 || srclen != 0)
            return EINVAL;
        len = static_cast<int>(dstlen);
        while (len > 0 && name[static_cast<size_t>(len) - 1] == '.')
            --len;
    }
    std::array<uint8_t, 512> hashbytes;
    for (int i = 0; i < len; ++i) {
        upname[static_cast<size_t>(i)] = exfatfsToUpcase(name[static_cast<size_t>(i)], &pmp->pm_upcase);
        put16(hashbytes.data() + 2 * i, upname[static_cast<size_t>(i)]);
    }
    // Hashes the up-cased units, so names differing only in case share a hash. The length is
    // passed in units, though the buffer holds two bytes for each.
    uint16_t hash = exfatfsNameHashAll(hashbytes.data(), len);

    // 2, 3.
    int err = exfatfs_access(vdp, VEXEC, cnp->cn_cred);
    if (err)
        return err;
    if (last && (op == DELETE || op == RENAME) && rdonly)
        return EROFS;

    // 4. The host layer keeps no name cache. 5. "." and "..".
    if (isroot && (isdot || isdotdot)) {
        if (last && (op == DELETE || op == RENAME))
            return EROFS;
        vref(vdp);
        *vpp = vdp;
        return 0;
    }
    if (isdot) {
        vref(vdp);
        *vpp = vdp;
        return 0;
    }
    if (isdotdot) {
        if (last && (op == DELETE || op == RENAME))
            return ENOENT;
        denode* pdp;
        // The child's lock is dropped while the parent is fetched, as holding it could deadlock
        // with a lookup coming down from the parent. It is retaken before err is examined, so the
        // caller gets vdp back locked on failure too.
        VOP_UNLOCK(vdp);
        err = exfatfs_deget(pmp, dp->de_ParentClust, dp->de_ParentOffset, dp->de_ParentStreamClust,
                            dp->de_ParentStreamOffset, &pdp);
        vn_lock(vdp);
        if (err)
            return err;
        // de_crtsec is a depth: 1 on a node whose own set has an unknown critical secondary entry,
        // one more for each level below. Going up therefore subtracts one, and 0 leaves the
        // parent's value alone.
        if (dp->de_crtsec)
            pdp->de_crtsec = dp->de_crtsec - 1;
        *vpp = DETOV(pdp);
        return 0;
    }

    // 6, 7.
    if (dp->de_crtsec && last && (op == CREATE || op == RENAME))
        return EPERM;
    int names = exfatfsSlotCnt(name.data(), len);
    // One File entry, one stream entry and the name entries; a rename also reserves room for the
    // further secondary entries last counted on this directory. Fewer than 3 means that no name is
    // left, as after trimming a name made only of dots.
    int needed = 2 + names + (op == RENAME ? static_cast<int>(dp->de_fndextcnt) : 0);
    if (needed < 3)
        return EINVAL;

    // 8, 9. The scan.
    const bool creating = last && (op == CREATE || op == RENAME);
    // A create or rename target starts at 0, since a scan from the hint would miss free slots
    // before it. It also makes the search a single pass, so the run of free slots is followed in
    // order.
    const uint64_t hint = creating ? 0 : lookuphint_search(pmp->pm_hints, vdp);
    const uint64_t dlen = dp->de_DataLength;
    uint64_t runstart = 0;
    int runlen = 0;
    // Where the directory turned out to end. It serves as the place for a new set when the scan
    // ends with no free run in hand.
    uint64_t stopped = dlen;
    Found f;
    uint8_t fe[32], se[32], ent[32];
    bool ended = false;
    SlotReader slots(dp);

    // A pass that started at the hint and ended (at the end slot, the chain's end or DataLength)
    // without the name is followed by one from the start to the hint.
    for (int pass = 0; pass < 2 && !f.found; ++pass) {
        uint64_t from = pass == 0 ? hint : 0;
        uint64_t to = pass == 0 ? dlen : hint;
        if (pass == 1 && hint == 0)
            break;
        ended = false;
        uint64_t o = from;
        // The bound applies to where a set starts. In the second pass a set that begins before the
        // hint and reaches beyond it is still read whole.
        while (o + 32 <= to && !f.found && !ended) {
            uint32_t fcn;
            err = slots.read(o, fe, &fcn);
            // The cluster chain can be shorter than DataLength says; that ends the directory here
            // and isn't reported as an error.
            if (err == E2BIG) {
                ended = true;
                stopped = o;
                break;
            }
            if (err) {
                std::printf("exfat_lookup(): readde_clust() Fail error(%d), fileentry\n", err);
                return err;
            }
            uint8_t type = fe[0];
            if (!(type & EXFAT_ENTRY_INUSE)) {
                // Counting stops at needed, which freezes the first run that is long enough. The
                // end slot is counted too before the scan stops, as it can be overwritten.
                if (runlen < needed) {
                    if (runlen == 0)
                        runstart = o;
                    ++runlen;
                }
                if (type == EXFAT_ENTRY_EOD) {
                    ended = true;
                    stopped = o;
                    break;
                }
                o += 32;
                continue;
            }
            // A slot in use breaks a run that is still too short. So a run left at the end is
            // either long enough or reaches the end of the directory, where it can continue.
            if (runlen < needed)
                runlen = 0;
            if (type != EXFAT_ENTRY_FILE) {
                if (exfatfs_classify(type) == EXFAT_ENTRY_OTHER_PRIMARY)
                    return EINVAL; // a critical primary this module does not know
                o += 32;
                continue;
            }
            // A File entry: its set must lie inside the directory and hold a stream and its names.
            int sc = fe[1];
            // The set takes sc + 1 slots: at offset 64 with sc 3 it ends at 64 + 128 = 192, which
            // must not exceed DataLength.
            if (o + 32ull * (static_cast<unsigned>(sc) + 1) > dlen) {
                std::printf("exfatfs_lookup(): entry set runs past the directory end(%llu)\n",
                            static_cast<unsigned long long>(o));
                ended = true;
                stopped = dlen;
                break;
            }
            uint32_t scn;
            err = slots.read(o + 32, se, &scn);
            if (err == E2BIG) {
                ended = true;
                stopped = o;
                break;
            }
            if (err) {
                std::printf("exfatfs_lookup(): readde_clust() Fail error(%d), strentry\n", err);
                return err;
            }
            if (se[0] != EXFAT_ENTRY_STREAM) {
                std::printf("Invalid entry type found(0x%x), stentry\n", se[0]);
                // Moves on by one slot, so that the one just rejected is itself tried as the start
                // of a set.
                o += 32;
                continue;
            }
            // The cheap filter: a set with another hash is dropped after two slots. Its name
            // entries are then stepped over by the loop as slots that aren't File entries.
            if (le16(se + 4) != hash) {
                o += 64;
                continue;
            }
            int nl = se[3];
            // Fifteen units fit in a name entry, rounded up: 20 units give 34 / 15 = 2. Besides
            // those, sc must cover the stream entry, hence the comparison with sc - 1.
            int namecnt = (nl + 14) / 15;
            if (sc < 2 || sc - 1 < namecnt) {
                std::printf("exfatfs_lookup(): SecondaryCount is invalid value[%d]\n", sc);
                o += 64;
                continue;
            }
            // The sum is a running one and depends on order, so the slots are added as they lie on
            // disk: file, stream, names, then the rest.
            uint16_t sum = exfatfsCalcChecksum(exfatfsCalcChecksumFI(0, fe), se);
            uint64_t p = o + 64;
            // A differing length is noted here but acted on after the name loop, when p already
            // stands past the names.
            bool next = false, match = nl == len;
            for (int k = 0; k < namecnt; ++k, p += 32) {
                err = slots.read(p, ent, nullptr);
                if (err == E2BIG) {
                    ended = true;
                    stopped = o;
                    break;
                }
                if (err) {
                    std::printf("exfatfs_lookup(): readde_clust() Fail error(%d), nameentry\n", err);
                    return err;
                }
                if (ent[0] != EXFAT_ENTRY_NAME) {
                    std::printf("Invalid entry type found(0x%x), filename\n", ent[0]);
                    // Resumes at the unexpected slot itself, as it may be the File entry of the
                    // next set. A name that differs, below, resumes after the slot compared.
                    o = p;
                    next = true;
                    break;
                }
                if (exfatfsChkName(upname.data(), len, ent, k + 1, &pmp->pm_upcase) != 0) {
                    o = p + 32;
                    next = true;
                    break;
                }
                sum = exfatfsCalcChecksum(sum, ent);
            }
            if (ended)
                break;
            if (next)
                continue;
            if (!match) {
                o = p;
                continue;
            }
            int extcnt = sc - 1 - namecnt;
            bool critical = false;
            for (int k = 0; k < extcnt; ++k, p += 32) {
                err = slots.read(p, ent, nullptr);
                if (err == E2BIG) {
                    ended = true;
                    stopped = o;
                    break;
                }
                if (err) {
                    std::printf("exfatfs_lookup(): readde_clust() Fail error(%d), vendorentry\n", err);
                    return err;
                }
                if (!(ent[0] & EXFAT_ENTRY_SECONDARY) || !(ent[0] & EXFAT_ENTRY_INUSE)) {
                    std::printf("Invalid entry type found(0x%x), secondary dirent\n", ent[0]);
                    o = p;
                    next = true;
                    break;
                }
                // An entry without the benign bit is one that must be understood before the set
                // may be changed; it becomes de_crtsec on the node.
                if (!(ent[0] & EXFAT_ENTRY_BENIGN))
                    critical = true;
                sum = exfatfsCalcChecksum(sum, ent);
            }
            if (ended)
                break;
            if (next)
                continue;
            // A set whose sum doesn't agree is passed over even though its name matched, and the
            // scan goes on behind it.
            if (sum != le16(fe + 2)) {
                if (namecnt)
                    std::printf("exfatfs_lookup():wrong checksum(%d)\n", le16(fe + 2));
                else
                    std::printf("FILENAME ENTRY Not found\n");
                o = p;
                continue;
            }
            f.found = true;
            f.offset = o;
            f.filecluster = fcn;
            f.streamcluster = scn;
            f.sc = sc;
            f.namecnt = namecnt;
            f.extcnt = extcnt;
            f.critical = critical;
            f.startcluster = le32(se + 20);
        }
    }

    slots.release();

    if (f.found) {
        // 10.
        dp->de_fndoffset = op == RENAME && last ? f.offset + 32ull * static_cast<unsigned>(f.sc) : f.offset;
        dp->de_fndcnt = op == RENAME && last ? static_cast<uint32_t>(f.sc) : 0;
        dp->de_fndnamecnt = static_cast<uint32_t>(f.namecnt);
        dp->de_fndextcnt = static_cast<uint32_t>(f.extcnt);
        lookuphint_update(pmp->pm_hints, vdp, f.offset);
        if (last && (op == DELETE || op == RENAME)) {
            if (op == RENAME && rdonly)
                return EROFS;
            err = exfatfs_access(vdp, VWRITE, cnp->cn_cred);
            if (err)
                return err;
        }
        // The entry found is the directory's own, already held by this lookup, so it takes another
        // reference and doesn't go through exfatfs_deget.
        const bool self = f.filecluster == dp->de_dirclust && f.offset == dp->de_diroffset;
        if (self) {
            if (last && op == RENAME)
                return EISDIR;
            vref(vdp);
            *vpp = vdp;
            return 0;
        }
        denode* tdp;
        // The stream entry directly follows the File entry, but may lie in the next cluster, which
        // is why its cluster was kept separately.
        err = exfatfs_deget(pmp, f.filecluster, f.offset, f.streamcluster, static_cast<uint32_t>(f.offset + 32), &tdp);
        if (err)
            return err;
        // Leaves the parent's position on the child; the ".." branch above finds its way back with
        // these four fields.
        tdp->de_ParentClust = static_cast<uint32_t>(dp->de_dirclust);
        tdp->de_ParentOffset = static_cast<uint32_t>(dp->de_diroffset);
        tdp->de_ParentStreamClust = dp->de_StreamCluster;
        tdp->de_ParentStreamOffset = dp->de_StreamOffset;
        tdp->de_crtsec = dp->de_crtsec ? dp->de_crtsec + 1 : (f.critical ? 1 : 0);
        if (cnp->cn_flags & MAKEENTRY)
            cache_enter(vdp, DETOV(tdp), cnp);
        *vpp = DETOV(tdp);
        return 0;
    }

    // 11. Not found.
    if (creating && dp->de_refcnt != 0) {
        err = exfatfs_access(vdp, VWRITE, cnp->cn_cred);
        if (err)
            return err;
        if (runlen == 0)
            runstart = stopped;
        // Offset of the new set's last slot: needed 4 and a run from 192 give 192 + 96 = 288, with
        // 3 slots before it. The run may be shorter than needed when it touches the end, so this
        // offset can lie past DataLength.
        uint64_t end = runstart + 32ull * static_cast<unsigned>(needed - 1);
        if (end > EXFAT_DIR_MAXOFFSET)
            return ENOSPC;
        dp->de_fndoffset = end;
        dp->de_fndcnt = static_cast<uint32_t>(needed - 1);
        return UK_EJUSTRETURN;
    }
    return ENOENT;
}
