// The volume's up-case table: found in the root directory, loaded with its ASCII and checksum
// checks, and kept with its identity ranges for exfatfsToUpcase().
#include <exfat/exfatfs.h>

#include <cstdio>

namespace {

constexpr uint64_t kMaxUpcaseBytes = 128 * 1024; // 65536 characters of 2 bytes

struct Found {
    bool found = false;
    bool end = false;
    uint32_t checksum = 0, cluster = 0;
    uint64_t length = 0;
};

// Only copies the entry's fields; readupcasetable() checks the length, and copyupcasetable()
// checks the cluster and checksum.
int visit(void* ctx, uint8_t* slot, buf*, uint32_t, uint32_t) {
    auto* f = static_cast<Found*>(ctx);
    if (slot[0] == EXFAT_ENTRY_EOD) {
        f->end = true;
        return 1;
    }
    if (slot[0] == EXFAT_ENTRY_UPCASE) {
        f->found = true;
        f->checksum = le32(slot + 4);
        f->cluster = le32(slot + 20);
        f->length = le64(slot + 24);
        return 1;
    }
    return 0;
}

} // namespace

// Rotates the sum right by one bit, then adds the byte: sum 1 and byte 0x41 give 0x80000041.
uint32_t upcasetable_checksum(uint32_t sum, uint8_t byte) {
    return ((sum & 1) ? 0x80000000u : 0) + (sum >> 1) + byte;
}

int readupcasetable(exfatfsmount* pmp) {
    Found f;
    int err = exfatfs_walkroot(pmp, visit, &f);
    if (err == -1) {
        std::printf("Root directory has an invalid cluster chain\n");
        return EINVAL;
    }
    if (err)
        return err;
    if (!f.found) {
        std::printf("NO up-case table in root.\n");
        return EINVAL;
    }
    // Checked before the copy, which sizes the table from this length and narrows it to 32 bits.
    if (f.length > kMaxUpcaseBytes) {
        std::printf("up-case table is too long (%llu bytes)\n", static_cast<unsigned long long>(f.length));
        return EINVAL;
    }
    // A failed copy can leave the table partly filled, so it is emptied here.
    err = copyupcasetable(pmp, f.cluster, f.length, f.checksum);
    if (err)
        freeupcasetable(pmp);
    return err;
}

int copyupcasetable(exfatfsmount* pmp, uint32_t cluster, uint64_t length, uint32_t checksum) {
    exfatfs_upcase& up = pmp->pm_upcase;
    up.table.assign(length / 2, 0);
    up.ranges.clear();
    up.length = static_cast<uint32_t>(length);
    uint32_t sum = 0;
    uint64_t got = 0; // bytes read
    uint32_t cn = cluster;
    uint64_t visited = 0;
    // Kept outside the loops so that a unit's low byte outlasts the buffer it came from.
    uint8_t low = 0;
    while (got < length) {
        // The cluster number is checked before it becomes a block number, and the visit count ends
        // a chain that loops.
        if (cn < CLUST_FIRST || cn > pmp->pm_maxcluster || ++visited > pmp->pm_ClusterCount) {
            std::printf("up-case table has an invalid cluster chain\n");
            return EINVAL;
        }
        for (uint64_t off = 0; off < pmp->pm_bpcluster && got < length; off += pmp->pm_iosize) {
            buf* bp;
            int err = bread(pmp->pm_devvp, cntobn(pmp, cn) + static_cast<int64_t>(off / 512),
                            static_cast<uint32_t>(pmp->pm_iosize), &bp);
            if (err)
                return err;
            uint64_t n = length - got < pmp->pm_iosize ? length - got : pmp->pm_iosize;
            for (uint64_t i = 0; i < n; ++i, ++got) {
                uint8_t byte = bp->b_data[i];
                sum = upcasetable_checksum(sum, byte);
                if (!(got & 1)) {
                    low = byte;
                    continue;
                }
                uint32_t p = static_cast<uint32_t>(got / 2);
                uint16_t v = static_cast<uint16_t>(low | byte << 8);
                // The first 128 units must be the plain ASCII mapping. Bytes 194 and 195 form unit
                // 97, 'a', which must hold 65. No range marker can therefore stand there.
                if (p < 128) {
                    uint16_t want = (p >= 'a' && p <= 'z') ? static_cast<uint16_t>(p - 32) : static_cast<uint16_t>(p);
                    if (v != want) {
                        brelse(bp, 0);
                        return EINVAL;
                    }
                }
                // The unit after 0xFFFF is a count of characters that map to themselves. With the
                // marker at index 200 and count 50, characters 200 to 249 are unchanged and
                // character 250 is read from index 202. Ranges are added in ascending position,
                // which the early break in exfatfsToUpcase() needs.
                if (p > 0 && up.table[p - 1] == 0xFFFF)
                    up.ranges.push_back({p - 1, v});
                up.table[p] = v;
            }
            brelse(bp, 0);
        }
        // The FAT is read only while bytes remain, so the last cluster's entry is never followed.
        if (got < length) {
            uint32_t next;
            int err = fatentry(FAT_GET, pmp, cn, &next, 0);
            if (err)
                return err;
            cn = next;
        }
    }
    if (sum != checksum)
        return EINVAL;
    return 0;
}

void freeupcasetable(exfatfsmount* pmp) {
    // Clearing alone keeps the vector's capacity, hence the shrink request. Repeated calls do no
    // harm.
    pmp->pm_upcase.table.clear();
    pmp->pm_upcase.table.shrink_to_fit();
    pmp->pm_upcase.ranges.clear();
    pmp->pm_upcase.length = 0;
}
