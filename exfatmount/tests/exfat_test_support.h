// Shared helpers of the exFAT tests: a temporary folder under the run's TMPDIR, images made by
// mkfs.exfat, the independent reader exfat_read.py, and a mounted volume on the host layer.
#pragma once

#include <exfat/exfatfs.h>
#include <gtest/gtest.h>

#include "test_helpers.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace exfattest {
// Rewrites the boot checksum sector of the main boot region after a change in sectors 0 to 10.
inline void fixBootChecksum(const std::string& path, uint32_t ssize = 512) {
    std::string region = readAt(path, 0, 12 * ssize);
    uint32_t sum = exfatfs_bootchecksum(reinterpret_cast<const uint8_t*>(region.data()), ssize);
    std::string sector;
    for (uint32_t i = 0; i < ssize; i += 4)
        sector += le32s(sum);
    writeAt(path, 11 * ssize, sector);
}

inline exfatfs_args defaultArgs() {
    exfatfs_args a{};
    a.flags = MSDOSFSMNT_LONGNAME;
    a.mask = a.dirmask = 0777;
    a.charset = 1;
    a.alloc_policy = EXFAT_ALLOC_FF;
    return a;
}

// A volume mounted on the host layer for the length of a test.
struct Mounted {
    ukdev* dev = nullptr;
    exfatfsmount* pmp = nullptr;
    int err = 0;
    Mounted(const std::string& path, const exfatfs_args& args, int mntflag = 0) {
        err = ukdev_open(path.c_str(), mntflag & MNT_RDONLY, &dev);
        if (err)
            return;
        err = msdosfs_mountfs(dev, mntflag, &args, &pmp);
    }
    ~Mounted() { unmount(); }
    int unmount() {
        int e = 0;
        if (pmp) {
            e = flush_allocationbitmap_entry(pmp);
            exfatfs_freemount(pmp);
            pmp = nullptr;
        }
        if (dev) {
            int c = ukdev_close(dev);
            if (!e)
                e = c;
            dev = nullptr;
        }
        return e;
    }
};

} // namespace exfattest
