// The exFAT module: on-disk layout, the mount record, the node fields the volume layer uses, and
// the volume layer itself (boot region, names and time stamps, up-case table, FAT chains, the
// allocation bitmap and the volume-dirty flag). It reaches the medium only through the host layer.
#pragma once

#include <exfatcharset/exfatcharset.h>
#include <ukern/ukern.h>
#include <ukern/vfs.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

// ---- mount arguments -------------------------------------------------------------------------

struct exfatfs_args {
    const char* fspec;
    uint8_t export_args[128];
    uint32_t uid;
    uint32_t gid;
    uint32_t mask;
    uint32_t flags;
    uint32_t version;
    uint32_t dirmask;
    int32_t gmtoff;
    uint32_t charset;
    uint32_t fuse_umask;
    uint32_t max_bsize;  // KiB, 0 = not given
    uint32_t eraseblock; // sectors, 0 = not given
    uint32_t EB;         // KiB, 0 = not given
    uint32_t alloc_policy;
};
static_assert(sizeof(exfatfs_args) == 192, "the mount arguments record is 192 bytes");

// Record flags (mount arguments and the mount record's flags word).
enum : uint32_t {
    MSDOSFSMNT_SHORTNAME = 0x01,
    MSDOSFSMNT_LONGNAME = 0x02,
    MSDOSFSMNT_NOWIN95 = 0x04,
    MSDOSFSMNT_GEMDOSFS = 0x08, // also waives the boot-signature check
    MSDOSFSMNT_VERSIONED = 0x10,
    MSDOSFSMNT_COUNTFREE = 0x20,
    MSDOSFSMNT_CHECKROOT = 0x40,
    EXFATFSMNT_COUNTFREE_EB = 0x100,
    EXFATFSMNT_ALLOC_EB = 0x200,
    EXFATFSMNT_CHECKDIRTY = 0x400,
    EXFATFSMNT_UPDATEDIRTY = 0x800,
    MSDOSFS_WAITONFAT = 0x40000000,
    MSDOSFSMNT_RONLY = 0x80000000,
};
constexpr uint32_t MSDOSFSMNT_MNTOPT = 0x1f;

// Kernel mount flags the module reads.
enum : int {
    MNT_RDONLY = 0x01,
    MNT_SYNCHRONOUS = 0x02,
    MNT_ASYNC = 0x40,
    MNT_BATCHSYNC = 0x80,
};

// Allocation policies.
enum { EXFAT_ALLOC_FF = 0, EXFAT_ALLOC_R = 1, EXFAT_ALLOC_FF_EB = 2, EXFAT_ALLOC_R_EB = 3 };

// ---- on-disk constants -----------------------------------------------------------------------

constexpr uint32_t CLUST_FIRST = 2;
constexpr uint32_t CLUST_BAD = 0xFFFFFFF7;
constexpr uint32_t CLUST_EOFS = 0xFFFFFFF8;
constexpr uint32_t CLUST_EOFE = 0xFFFFFFFF;
constexpr uint32_t FCE_EMPTY = 0xFFFFFFFF;

enum : uint8_t {
    EXFAT_ENTRY_EOD = 0x00,
    EXFAT_ENTRY_BITMAP = 0x81,
    EXFAT_ENTRY_UPCASE = 0x82,
    EXFAT_ENTRY_LABEL = 0x83,
    EXFAT_ENTRY_FILE = 0x85,
    EXFAT_ENTRY_GUID = 0xA0,
    EXFAT_ENTRY_STREAM = 0xC0,
    EXFAT_ENTRY_NAME = 0xC1,
    EXFAT_ENTRY_VENDOR_EXT = 0xE0,
    EXFAT_ENTRY_VENDOR_ALLOC = 0xE1,
    EXFAT_ENTRY_OTHER_PRIMARY = 0x80, // what classification reports for a primary it does not know
    EXFAT_ENTRY_INUSE = 0x80,
    EXFAT_ENTRY_SECONDARY = 0x40,
    EXFAT_ENTRY_BENIGN = 0x20,
};
enum : uint16_t {
    VOLFLAG_ACTIVEFAT = 0x01,
    VOLFLAG_VOLUMEDIRTY = 0x02,
    VOLFLAG_CLEARTOZERO = 0x08,
};
enum : uint16_t { ATTR_READONLY = 0x01, ATTR_HIDDEN = 0x02, ATTR_SYSTEM = 0x04, ATTR_DIRECTORY = 0x10, ATTR_ARCHIVE = 0x20 };
enum : uint8_t { EXFAT_SEC_ALLOCPOSSIBLE = 0x01, EXFAT_SEC_NOFATCHAIN = 0x02 };

// Classifies an entry type byte: kept types as they are, unknown primaries as 0x80, free and end
// slots unchanged.
uint8_t exfatfs_classify(uint8_t type);

inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t le32(const uint8_t* p) {
    return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t le64(const uint8_t* p) { return le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32; }
inline void put16(uint8_t* p, uint16_t v) { p[0] = v & 0xff; p[1] = v >> 8; }
inline void put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xff; }
inline void put64(uint8_t* p, uint64_t v) { put32(p, static_cast<uint32_t>(v)); put32(p + 4, static_cast<uint32_t>(v >> 32)); }

// ---- up-case table ---------------------------------------------------------------------------

struct exfatfs_upcase_range {
    uint32_t pos; // position of the 0xFFFF in the stored table
    uint32_t n;   // characters that map to themselves
};
struct exfatfs_upcase {
    std::vector<uint16_t> table; // as stored
    uint32_t length = 0;         // bytes
    std::vector<exfatfs_upcase_range> ranges;
};

// ---- mount record ----------------------------------------------------------------------------

struct exfatfsmount {
    void* pm_mountp = nullptr;
    uint32_t pm_dev = 0;
    uint32_t pm_uid = 0, pm_gid = 0;
    uint32_t pm_mask = 0, pm_dirmask = 0;
    int32_t pm_gmtoff = 0;
    ukdev* pm_devvp = nullptr;
    uint16_t pm_BytesPerSec = 0;
    uint8_t pm_nfats = 0;
    uint64_t pm_VolumeLength = 0;
    uint64_t pm_FatLength = 0;
    uint64_t pm_FatOffset = 0;
    uint64_t pm_rootdirblk = 0; // root cluster
    uint64_t pm_ClusterHeapOffset = 0;
    uint64_t pm_ClusterCount = 0;
    uint64_t pm_maxcluster = 0;
    uint64_t pm_freeclustercountEB = 0;
    uint64_t pm_freeclustercount = 0xFFFFFFFF;
    uint64_t pm_cnshift = 0, pm_crbomask = 0;
    uint64_t pm_bnshift = 0;     // sector shift
    uint64_t pm_cnshiftsec = 0;  // cluster shift - sector shift
    uint64_t pm_bpcluster = 0;
    uint64_t pm_iosize = 0, pm_ioshift = 0, pm_iosecs = 0;
    uint32_t pm_EBsize = 0; // clusters
    uint64_t pm_fmod = 0;
    uint32_t pm_fatblocksize = 0, pm_fatblocksec = 0;
    uint64_t pm_fatsize = 0;
    uint64_t pm_fatmask = 0xFFFFFFFF;
    uint32_t pm_fatmult = 4, pm_fatdiv = 1;
    uint32_t pm_ActiveFat = 0;
    uint32_t pm_dirtyatmount = 0;
    uint32_t pm_flags = 0;
    uint8_t pm_revmajor = 0, pm_revminor = 0, pm_revminornz = 0, pm_spare = 0xFF;
    uint32_t pm_SectPerClust = 0;
    // allocation bitmap
    uint32_t pm_BitmapId = 0;
    uint32_t pm_BitmapCluster = 0;
    uint64_t pm_BitmapLength = 0;
    std::vector<uint32_t> pm_BitmapClusters;
    // The one bitmap sector in use: its sector number (-1 = none) and whether it holds changes not
    // yet written by the table write rule. It is looked up in the cache at each access instead of
    // being held, so no other read of the same blocks can wait on it.
    int64_t pm_allocbitmap_sec = -1;
    bool pm_allocbitmap_dirty = false;
    uint32_t pm_nxtfree = 0;
    std::mutex pm_dirtylock;
    uint32_t pm_dirtycnt[4] = {};
    uint32_t pm_volumedirty = 0; // on-disk state as last read or written
    uint32_t pm_openwritecnt = 0;
    // charset row
    const char* pm_charset_name = nullptr;
    exfat_to_utf16_fn pm_to_utf16 = nullptr;
    exfat_from_utf16_fn pm_from_utf16 = nullptr;
    exfatfs_upcase pm_upcase;
    uint32_t pm_fuse_umask = 0;
    uint32_t pm_maxbsize = 0;
    uint32_t pm_alloc_policy = 0;
    int pm_mntflag = 0; // kernel mount flags
    // volume level (mount, root, hints)
    struct exfatfs_hints* pm_hints = nullptr;
    vnode* pm_rootvp = nullptr;
    exfatfs_args pm_args{};
};

// Sector number to the host layer's 512-byte block number.
inline int64_t de_sec2blk(const exfatfsmount* pmp, uint64_t sector) {
    return static_cast<int64_t>(sector << (pmp->pm_bnshift - 9));
}
inline uint64_t cntosec(const exfatfsmount* pmp, uint64_t cn) {
    return pmp->pm_ClusterHeapOffset + ((cn - 2) << pmp->pm_cnshiftsec);
}
inline int64_t cntobn(const exfatfsmount* pmp, uint64_t cn) { return de_sec2blk(pmp, cntosec(pmp, cn)); }

// Checks the boot region and builds the mount record (bitmap found, up-case table loaded).
int msdosfs_mountfs(ukdev* devvp, int mntflag, const exfatfs_args* argp, exfatfsmount** pmpp);
// The name-mode bits of the flags word for the arguments' flags (0x08 brings 0x04, 0x04 brings 0x01,
// and 0x02 when neither 0x01 nor 0x02 results).
uint32_t exfatfs_namemode(uint32_t argflags);
// Frees a mount record (the device stays open).
void exfatfs_freemount(exfatfsmount* pmp);

int boot_checksum_ok(const uint8_t* region, uint32_t sectorsize);
uint32_t exfatfs_bootchecksum(const uint8_t* region, uint32_t sectorsize);

// ---- node fields the volume layer uses (the whole record comes with the node cache) -----------

struct fatcache {
    uint32_t fc_frcn; // file cluster index, FCE_EMPTY when empty
    uint32_t fc_fsrcn;
};
enum { FC_LASTMAP = 0, FC_LASTFC = 1, FC_OLASTFC = 2, FC_SIZE = 3 };

enum : uint32_t { DE_UPDATE = 1, DE_CREATE = 2, DE_ACCESS = 4, DE_MODIFIED = 8, DE_RENAME = 0x20 };

struct denode {
    void* de_gnode = nullptr;
    denode* de_next = nullptr;
    denode** de_prev = nullptr;
    vnode* de_vnode = nullptr;
    ukdev* de_devvp = nullptr;
    uint32_t de_flag = 0;
    uint32_t de_dev = 0;
    uint64_t de_dirclust = 0;
    uint64_t de_diroffset = 0;
    uint64_t de_fndoffset = 0;
    uint32_t de_fndcnt = 0;
    uint32_t de_fndnamecnt = 0; // name entries of the set lookup found
    uint32_t de_fndextcnt = 0;  // secondaries after the names (vendor entries) of that set
    uint64_t de_refcnt = 0;
    exfatfsmount* de_pmp = nullptr;
    void* de_lockf = nullptr;
    uint8_t de_Name[12] = {};
    uint8_t de_CHun = 0;
    uint16_t de_CTime = 0, de_CDate = 0, de_ADate = 0, de_MTime = 0, de_MDate = 0;
    uint64_t de_StartCluster = 0;
    uint64_t de_FileSize = 0;
    fatcache de_fc[FC_SIZE];
    // Beside the three cache entries, the runs of the chain that mappings have walked: the file
    // cluster index of a run's first cluster, its disk cluster and its length in clusters. A mapping
    // inside a run known needs no FAT read, so that random reads and writes of a chained file do
    // not walk its chain from the nearest cache entry each time. Emptied with the cache entries.
    struct run {
        uint32_t disk;
        uint32_t count;
    };
    std::map<uint32_t, run> de_runs;
    uint32_t de_StreamCluster = 0, de_StreamOffset = 0;
    uint8_t de_EntryType = 0;
    uint16_t de_Attributes = 0;
    uint32_t de_CreateTimestamp = 0, de_LastModifiedTimestamp = 0, de_LastAccessedTimestamp = 0;
    uint8_t de_Create10msIncrement = 0, de_LastModified10msIncrement = 0, de_LastAccessed10msIncrement = 0;
    uint8_t de_CreateUtcOffset = 0, de_LastModifiedUtcOffset = 0, de_LastAccessedUtcOffset = 0;
    uint8_t de_GeneralSecondaryFlags = 0;
    uint64_t de_ValidDataLength = 0, de_DataLength = 0;
    uint32_t de_ParentClust = 0, de_ParentOffset = 0xFFFFFFFF, de_ParentStreamClust = 0,
             de_ParentStreamOffset = 0xFFFFFFFF;
    uint32_t de_crtsec = 0; // critical-secondary mark
    uint32_t de_lookupcnt = 0;
    uint64_t de_pendingsrc = 0, de_pendingdst = 0;
    uk_rastate de_ra; // the reads that come without an open file's own state

    denode() {
        for (auto& fc : de_fc)
            fc = {FCE_EMPTY, 0};
    }
};
inline bool de_isdir(const denode* dep) { return dep->de_Attributes & ATTR_DIRECTORY; }
inline bool de_nofat(const denode* dep) { return dep->de_GeneralSecondaryFlags & EXFAT_SEC_NOFATCHAIN; }
inline void fc_setcache(denode* dep, int slot, uint32_t frcn, uint32_t fsrcn) {
    dep->de_fc[slot].fc_frcn = frcn;
    dep->de_fc[slot].fc_fsrcn = fsrcn;
}

// ---- FAT access, chains and growth ------------------------------------------------------------

enum { FAT_GET = 0x0001, FAT_SET = 0x0002 };
enum { DE_CLEAR = 0x0002 };

struct exfatfs_fatstats {
    uint64_t pcbmap_calls;
    uint64_t pcbmap_links; // FAT entries pcbmap followed
    uint64_t extend_calls;
    uint64_t extend_emptycache;
};
extern exfatfs_fatstats exfatfs_fatstat;

int fatentry(int function, exfatfsmount* pmp, uint32_t cn, uint32_t* oldcontents, uint32_t newcontents);
int fatchain(exfatfsmount* pmp, uint32_t start, uint32_t count, uint32_t fillwith);
void fatblock(exfatfsmount* pmp, uint64_t ofs, int64_t* bnp, uint32_t* sizep, uint32_t* bop);
int pcbmap(denode* dep, uint32_t findcn, int64_t* bnp, uint32_t* cnp, int* sp);
void fc_lookup(denode* dep, uint32_t findcn, uint32_t* frcnp, uint32_t* fsrcnp);
void fc_purge(denode* dep, uint32_t frcn);
// Empties every cache entry and the runs known (the chain is gone or starts elsewhere).
void fc_clear(denode* dep);
int freeclusterchain(exfatfsmount* pmp, uint32_t startcluster);
int clusterfree(exfatfsmount* pmp, uint32_t cluster, uint32_t* oldcnp);
int extendfile(denode* dep, uint32_t count, buf** bpp, uint32_t* ncp, int flags);
// The table write rule: now and waited for under waitonfat with no file open for writing, else delayed.
int updatefats(exfatfsmount* pmp, buf* bp);

// ---- allocation bitmap and the volume-dirty flag -----------------------------------------------

enum { BITMAP_TEST = 1, BITMAP_CLEAR = 2, BITMAP_SET = 4 };
enum { VOLDIRTY_OPENWRITE = 1, VOLDIRTY_MKDIR = 2, VOLDIRTY_RENAME = 4, VOLDIRTY_ENTRY = 8 };

int searchallocationbitmap(exfatfsmount* pmp, uint32_t argflags);
int readallocationbitmap(exfatfsmount* pmp);
int allocationbitmapentry(int op, exfatfsmount* pmp, uint32_t cn, uint32_t* inuse);
int flush_allocationbitmap_entry(exfatfsmount* pmp);
int flush_and_read_allocationbitmap_entry(exfatfsmount* pmp, uint64_t sector, uint32_t len);
uint32_t exfatfs_chainlength(exfatfsmount* pmp, uint32_t start, uint32_t limit);
int clusteralloc(exfatfsmount* pmp, uint32_t start, uint32_t count, uint32_t* retcluster, uint32_t* got,
                 int contiguous);
int eb_aligned_clusteralloc(exfatfsmount* pmp, uint32_t start, uint32_t count, uint32_t* retcluster,
                            uint32_t* got, int contiguous);
int chainalloc(exfatfsmount* pmp, uint32_t start, uint32_t count, uint32_t fillwith, uint32_t* retcluster,
               uint32_t* got, int nofat);
int freenofatchain(exfatfsmount* pmp, uint32_t start, uint32_t count);
int update_volumedirty(exfatfsmount* pmp, int type, int begin);
int write_volumedirty(exfatfsmount* pmp, int dirty);
uint32_t exfatfs_ebstart(const exfatfsmount* pmp, uint32_t cn);
// The random start's clock (microseconds); tests set a fixed one.
void exfatfs_set_usec_hook(long (*hook)());

// ---- names, checksums, up-case table, time stamps ----------------------------------------------

uint16_t exfatfsCalcChecksumFI(uint16_t sum, const uint8_t* entry);
uint16_t exfatfsCalcChecksum(uint16_t sum, const uint8_t* entry);
uint16_t exfatfsNameHashAll(const uint8_t* name, int len);
uint16_t exfatfsToUpcase(uint16_t c, const exfatfs_upcase* up);
int exfatfsChkName(const uint16_t* upname, int len, const uint8_t* entry, int entnum, const exfatfs_upcase* up);
int exfatfsSlotCnt(const uint16_t* name, int len);
int unicode2exfatfsfn(const uint16_t* name, int len, uint8_t* entry, int start, uint8_t flags);
void exfatfsCopyFilename(const uint8_t* entry, uint16_t* dst, int k);
int exfatfs2unixfn(const uint16_t* name, int len, uk_dirent* dp, exfat_from_utf16_fn from16);
void unix2dostime(const timespec* tsp, int gmtoff, uint16_t* ddp, uint16_t* dtp, uint8_t* dhp);
void dos2unixtime(unsigned dd, unsigned dt, unsigned dh, int gmtoff, timespec* tsp);
// The UTC offset byte for an offset in seconds east (0 with a message when out of range).
uint8_t exfatfs_utcoffset_byte(int gmtoff);

uint32_t upcasetable_checksum(uint32_t sum, uint8_t byte);
int readupcasetable(exfatfsmount* pmp);
int copyupcasetable(exfatfsmount* pmp, uint32_t cluster, uint64_t length, uint32_t checksum);
void freeupcasetable(exfatfsmount* pmp);

// Walks the root directory's clusters in I/O blocks; the visitor sees each 32-byte slot with its
// position and returns 0 to go on, 1 to stop, or an error. Ends at the end of the chain.
using exfatfs_slot_visitor = int (*)(void* ctx, uint8_t* slot, buf* bp, uint32_t cluster, uint32_t offset);
int exfatfs_walkroot(exfatfsmount* pmp, exfatfs_slot_visitor visit, void* ctx);
